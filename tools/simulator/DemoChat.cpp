#include "tools/simulator/DemoChat.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Settings.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Messaging/Envelope.h"
#include "Platform/Messaging/MessagingToken.h"
#include "Platform/Messaging/MqttConnection.h"
#include "Platform/Messaging/Topics.h"

namespace {

constexpr const char* kSenderId = "1002";  // 芳芳老师 of the demo data
const char* const kTexts[] = {
    "李老师，明天的亲子活动需要准备什么材料吗？",
    "小一班的午睡记录我已经填好了。",
    "今天下午三点开教研会，别忘了哦😊",
    "家长群里有人问下周的食谱，麻烦您看一下。",
};

}  // namespace

std::unique_ptr<DemoChat> DemoChat::fromEnvironment() {
    const char* path = std::getenv(kLoginVariable);
    if (!path || !*path) return nullptr;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return nullptr;
    auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return nullptr;
    return std::make_unique<DemoChat>(line.substr(0, colon), line.substr(colon + 1));
}

DemoChat::DemoChat(const std::string& user, const std::string& password) {
    std::random_device random;
    connection_ = std::make_unique<im::MqttConnection>("tovira-simulator-" + std::to_string(random() % 100000),
                                                       im::MqttConnection::Handlers{});
    connection_->start(fnd::Settings::brokerHost(), fnd::Settings::brokerPort(), user, password,
                       {fnd::Settings::brokerUsesTLS(), fnd::Settings::brokerCAFile()});
}

DemoChat::~DemoChat() {
    if (connection_) connection_->stop();
}

std::string DemoChat::deliver() {
    auto recipient = im::MessagingToken::userIdOf(fnd::UserDefaults::standard().stringForKey("aRongToken"));
    if (!recipient) return "Chat message: nobody is signed in";
    const std::string text = kTexts[sent_ % std::size(kTexts)];
    im::Envelope envelope;
    envelope.objectName = "VK:TxtMsg";
    envelope.content = nlohmann::json{{"content", text}}.dump();
    envelope.senderUserId = kSenderId;
    envelope.targetId = kSenderId;
    envelope.conversationType = 1;
    envelope.sentTime = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    envelope.messageId = "sim" + std::to_string(envelope.sentTime) + "-" + std::to_string(++sent_);
    int rc = connection_->publish(im::Topics::user(fnd::Settings::imAppKey(), *recipient), envelope.serialize(), 1,
                                  false);
    return rc < 0 ? "Chat message: the broker is not reachable" : "Chat message sent: " + text;
}
