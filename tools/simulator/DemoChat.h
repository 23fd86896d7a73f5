#pragma once
// The simulator's "demo chat message" key: publishes a message from a colleague of the demo
// (芳芳老师, account 1002) to the signed-in user through the local broker, as the messaging
// service's server would. The messages go round: texts, a picture (the demo's album photo on
// the image host) and a voice message of three seconds. tools/run writes the broker's server login into a file
// readable by the owner only and names it in $TOVIRA_SIMULATOR_BROKER_LOGIN ("user:password").
//
// It also plays the service's server for the demo's groups: once a user is signed in, it
// keeps that user's group list (小一班家长群 301, 阳光幼儿园教师群 302) on the broker, and the
// first time the app is connected with no conversation stored yet it greets the user with a
// private message and, a moment later, a message in the parents' group, so the messages
// tab has something to show.

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace im {
class MqttConnection;
}

class DemoChat {
public:
    static constexpr const char* kLoginVariable = "TOVIRA_SIMULATOR_BROKER_LOGIN";

    // Nothing when the variable is not set or its file cannot be read.
    static std::unique_ptr<DemoChat> fromEnvironment();
    DemoChat(const std::string& user, const std::string& password);
    ~DemoChat();

    // Sends the next demo message; answers a line for the simulator's panel.
    std::string deliver();

    // The kind ("VK:TxtMsg", "VK:ImgMsg", "VK:VcMsg") and JSON content of the n-th message.
    static std::pair<std::string, std::string> message(int n);

    // Answers whether the signed-in user should be greeted (no conversation stored yet).
    void setGreetingWanted(std::function<bool()> wanted) { greetingWanted_ = std::move(wanted); }
    // Called every turn of the simulator: the group list and the greeting, each once.
    void tick();

private:
    // Publishes one envelope to the user (private) or to a group; false when it failed.
    bool publish(const std::string& topic, const std::string& kind, const std::string& content, int conversationType,
                 const std::string& sender, const std::string& target);
    void greet(const std::string& recipient);

    std::unique_ptr<im::MqttConnection> connection_;
    int sent_ = 0;
    std::function<bool()> greetingWanted_;
    std::string groupsPublishedFor_;
    bool greeted_ = false;
};
