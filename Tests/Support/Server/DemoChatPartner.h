#pragma once
// The demo's chat partners, so that a chat in tools/run goes both ways. The demo server hands
// every "sendMessage" upload to relay(): like the messaging service's server it publishes the
// message on the broker to the partner of a private chat (text, picture or voice, in the
// custom kinds' formats). The partners listen on their topics through the broker and answer
// each relayed message a second and a half later with a short text, as the person of the demo
// friend list would (their nickname and avatar from Resources/Demo/replies/queryMyFollowList.json).
// Group chats are not relayed: the demo has no group members to answer.
//
// tools/run names the broker's server login in $TOVIRA_SIMULATOR_BROKER_LOGIN ("user:password"
// in a file) and the broker in $TOVIRA_BROKER_HOST, $TOVIRA_BROKER_PORT and $TOVIRA_IM_APP_KEY.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Tests/Support/Server/RecordedRequest.h"

namespace im {
class MqttConnection;
}

namespace support {

class DemoChatPartner {
public:
    static constexpr double kAnswerSeconds = 1.5;

    // Nothing when the broker login is not named or cannot be read.
    static std::unique_ptr<DemoChatPartner> fromEnvironment(const std::filesystem::path& repliesFolder);
    DemoChatPartner(const std::string& user, const std::string& password, const std::filesystem::path& repliesFolder);
    ~DemoChatPartner();

    // Any thread: the upload as the server received it.
    void relay(const RecordedRequest& upload);

    // The answer of a partner to the n-th relayed message of the kind ("0", "1", "2").
    static std::string answerTo(const std::string& msgType, int n);

private:
    struct Person {
        std::string nickname, avatar;
    };
    void heard(const std::string& topic, const std::string& payload);
    void answerLater();
    nlohmann::json sender(const std::string& userId) const;

    std::string appKey_;
    std::map<std::string, Person> people_;  // by messaging id
    std::unique_ptr<im::MqttConnection> connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    struct Answer {
        std::string partner, recipient, text;
        std::chrono::steady_clock::time_point due;
    };
    std::deque<Answer> answers_;
    bool stopping_ = false;
    int relayed_ = 0;
    std::thread answering_;
};

}  // namespace support
