/*
 * Relays demo chat uploads to the broker and sends back a timed text answer from the partner.
 * relay() publishes a private-chat upload on the partner's user topic with the id
 * "demo-relay-<kind>-<n>". Because the same connection subscribes to every user topic, heard()
 * receives that publication, recognises the prefix and queues an answer due kAnswerSeconds later.
 * answerLater() runs on its own thread, waits on that queue under the shared mutex and publishes
 * each due answer to the original sender, using the partner's nickname and avatar from the follow
 * list read at construction.
 */
#include "Tests/Support/Server/DemoChatPartner.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Settings.h"
#include "Platform/Messaging/Envelope.h"
#include "Platform/Messaging/MqttConnection.h"
#include "Platform/Messaging/Topics.h"

namespace support {

namespace {

constexpr const char* kRelayPrefix = "demo-relay-";
constexpr const char* kLoginVariable = "TOVIRA_SIMULATOR_BROKER_LOGIN";

const char* const kTextAnswers[] = {"好的，收到！😊", "谢谢老师，我知道了。", "明白，放学见～👋", "辛苦了，有事再联系您。"};

int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string objectNameOf(const std::string& msgType) {
    if (msgType == "1") return "VK:ImgMsg";
    if (msgType == "2") return "VK:VcMsg";
    return "VK:TxtMsg";
}

}  // namespace

// Only the first line is read, and it is split at the first colon, so the password may contain
// colons. An unset or empty variable, a missing colon or an empty user gives nullptr.
std::unique_ptr<DemoChatPartner> DemoChatPartner::fromEnvironment(const std::filesystem::path& repliesFolder) {
    const char* path = std::getenv(kLoginVariable);
    if (!path || !*path) return nullptr;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return nullptr;
    const auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return nullptr;
    return std::make_unique<DemoChatPartner>(line.substr(0, colon), line.substr(colon + 1), repliesFolder);
}

DemoChatPartner::DemoChatPartner(const std::string& user, const std::string& password,
                                 const std::filesystem::path& repliesFolder)
    : appKey_(fnd::Settings::imAppKey()) {
    // A missing or unparsable follow list leaves people_ empty, and sender() then answers with an
    // empty nickname and avatar. Entries are keyed by aUnionCode because heard() takes the
    // partner's id from the topic.
    std::ifstream follow(repliesFolder / "queryMyFollowList.json");
    const auto list = fnd::json::parseObject(std::string(std::istreambuf_iterator<char>(follow), {})).value_or(
        nlohmann::json::object());
    if (list.contains("returnResult") && list["returnResult"].is_array())
        for (const auto& person : list["returnResult"])
            if (person.is_object() && person.value("aUnionCode", "") != "")
                people_[person.value("aUnionCode", "")] = {person.value("aNickname", ""),
                                                           person.value("ahImgNormal", "")};

    const std::string topics = im::Topics::user(appKey_, "+");
    std::random_device random;
    im::MqttConnection::Handlers handlers;
    // Subscribes only once the broker accepts the connection with reason code 0.
    handlers.connected = [this, topics](int reasonCode) {
        if (reasonCode == 0) connection_->subscribe({topics}, 1);
    };
    handlers.message = [this](const std::string& topic, const std::string& payload) { heard(topic, payload); };
    connection_ = std::make_unique<im::MqttConnection>("tovira-demo-partners-" + std::to_string(random() % 100000),
                                                       std::move(handlers));
    connection_->start(fnd::Settings::brokerHost(), fnd::Settings::brokerPort(), user, password,
                       {fnd::Settings::brokerUsesTLS(), fnd::Settings::brokerCAFile()});
    // Started last because answerLater() publishes through connection_.
    answering_ = std::thread([this] { answerLater(); });
}

// The answering thread is joined before the connection stops, since it may still be publishing
// through connection_.
DemoChatPartner::~DemoChatPartner() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    answering_.join();
    connection_->stop();
}

std::string DemoChatPartner::answerTo(const std::string& msgType, int n) {
    if (msgType == "1") return "照片收到了，拍得真好！";
    if (msgType == "2") return "语音收到了，我一会儿听。";
    // Text answers rotate with n: n 0 gives the first answer and n 5 the second of the four.
    return kTextAnswers[n % std::size(kTextAnswers)];
}

nlohmann::json DemoChatPartner::sender(const std::string& userId) const {
    auto found = people_.find(userId);
    const std::string nickname = found != people_.end() ? found->second.nickname : "";
    const std::string avatar = found != people_.end() ? found->second.avatar : "";
    return {{"userNickname", nickname}, {"userImgSmall", avatar}, {"userImgNormal", avatar}, {"userImgLarge", avatar}};
}

void DemoChatPartner::relay(const RecordedRequest& upload) {
    if (!upload.form.contains("targetId") || !upload.form.contains("accountId")) return;
    // Uploads with classify "1" are not relayed. msgType defaults to "0", a text, and a voice
    // message ("2") also carries its duration.
    if (upload.form.contains("classify") && upload.form.at("classify") == "1") return;
    const std::string from = upload.form.at("accountId"), to = upload.form.at("targetId");
    const std::string msgType = upload.form.contains("msgType") ? upload.form.at("msgType") : "0";
    nlohmann::json content = {{"content", upload.form.contains("content") ? upload.form.at("content") : ""}};
    if (msgType == "2") content["duration"] = upload.form.contains("duration") ? upload.form.at("duration") : "0";

    im::Envelope envelope;
    envelope.objectName = objectNameOf(msgType);
    envelope.content = content.dump();
    envelope.senderUserId = from;
    envelope.targetId = from;
    envelope.conversationType = 1;
    envelope.sentTime = nowMilliseconds();
    {
        std::lock_guard lock(mutex_);
        // The counter is shared by all kinds, so the third relayed message gets n 3 whatever its
        // kind.
        envelope.messageId = kRelayPrefix + msgType + "-" + std::to_string(++relayed_);
    }
    connection_->publish(im::Topics::user(appKey_, to), envelope.serialize(), 1, false);
}

void DemoChatPartner::heard(const std::string& topic, const std::string& payload) {
    auto envelope = im::Envelope::parse(payload);
    // Only relay publications are answered. The answers themselves carry "demo-answer-" ids, so
    // they are never answered in turn.
    if (!envelope || envelope->messageId.rfind(kRelayPrefix, 0) != 0) return;
    const std::string prefix = im::Topics::user(appKey_, "");
    if (topic.rfind(prefix, 0) != 0) return;
    const std::string partner = topic.substr(prefix.size());
    // "demo-relay-<kind>-<n>"
    const std::string rest = envelope->messageId.substr(std::string(kRelayPrefix).size());
    // For "demo-relay-0-7", rest is "0-7", kind is "0", n is 7, and the answer is answerTo("0",
    // 6).
    const std::string kind = rest.substr(0, rest.find('-'));
    const int n = std::atoi(rest.substr(rest.find('-') + 1).c_str());
    std::lock_guard lock(mutex_);
    answers_.push_back({partner, envelope->senderUserId, answerTo(kind, n - 1),
                        std::chrono::steady_clock::now() + std::chrono::milliseconds(int(kAnswerSeconds * 1000))});
    wake_.notify_all();
}

void DemoChatPartner::answerLater() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (answers_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // Every answer is due the same delay after it was queued, so the front is always the
        // earliest. A notification from a new answer or from stopping restarts the loop, and after
        // a timeout the clock is checked once more before the front is taken.
        if (wake_.wait_until(lock, answers_.front().due) == std::cv_status::no_timeout && !stopping_) continue;
        if (stopping_) break;
        if (std::chrono::steady_clock::now() < answers_.front().due) continue;
        Answer answer = answers_.front();
        answers_.pop_front();
        im::Envelope envelope;
        envelope.objectName = "VK:TxtMsg";
        auto content = sender(answer.partner);
        content["content"] = answer.text;
        envelope.content = content.dump();
        envelope.senderUserId = answer.partner;
        envelope.targetId = answer.partner;
        envelope.conversationType = 1;
        envelope.sentTime = nowMilliseconds();
        envelope.messageId = "demo-answer-" + std::to_string(envelope.sentTime);
        // The lock is released while publishing so that heard() and the destructor are not held
        // up.
        lock.unlock();
        connection_->publish(im::Topics::user(appKey_, answer.recipient), envelope.serialize(), 1, false);
        std::cerr << "demo chat: " << answer.partner << " answered " << answer.recipient << std::endl;
        lock.lock();
    }
}

}  // namespace support
