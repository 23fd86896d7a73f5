/*
 * Publishes demo chat messages to the signed-in user over an MQTT connection, as if from a fixed
 * colleague account. The login comes from a file named by an environment variable; the constructor
 * starts the connection and the destructor stops it. deliver and greet both go through publish,
 * which wraps content in an Envelope and counts sends in sent_, and deliver uses that count to
 * pick the next message of the rotation. tick must be called repeatedly: it publishes the group
 * list once per recipient and sends the greetings once the client is connected.
 */
#include "tools/simulator/DemoChat.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include <openssl/evp.h>

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "Platform/Device/WaveAudio.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Settings.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Messaging/Client.h"
#include "Platform/Messaging/Envelope.h"
#include "Platform/Messaging/MessagingToken.h"
#include "Platform/Messaging/MqttConnection.h"
#include "Platform/Messaging/SpeechConverter.h"
#include "Platform/Messaging/Topics.h"

namespace {

constexpr const char* kSenderId = "1002";  // 芳芳老师 of the demo data
// The demo's chat groups (the group list's "gId" values) and the greetings.
const std::vector<std::string> kGroups = {"301", "302"};
constexpr const char* kGreeting = "梅子老师早上好！下午的家长会材料我放在办公室了。";
constexpr const char* kGroupGreeting = "各位家长好，明天上午九点半开展亲子运动会，请给孩子穿运动鞋。";
const char* const kTexts[] = {
    "李老师，明天的亲子活动需要准备什么材料吗？",
    "小一班的午睡记录我已经填好了。",
    "今天下午三点开教研会，别忘了哦😊",
    "家长群里有人问下周的食谱，麻烦您看一下。",
};
constexpr const char* kPicture = "/images/album/park1.png";  // on the demo's image host
constexpr int kVoiceSeconds = 3;

// A little tune (do, mi, so, each a second) as a voice message: AMR-NB, in Base64.
std::string voiceContent() {
    dev::WaveAudio wave;
    wave.format = {im::SpeechConverter::kSampleRate, 1, 16};
    const double notes[kVoiceSeconds] = {523.25, 659.25, 783.99};
    for (double note : notes) {
        for (int i = 0; i < im::SpeechConverter::kSampleRate; ++i) {
            double t = double(i) / im::SpeechConverter::kSampleRate;
            // Each second fades in and out over its first and last 0.05 s: at t = 0.025 the factor
            // is 0.025 × 20 = 0.5, and from t = 0.05 to 0.95 it stays 1.
            double fade = std::min(1.0, std::min(t, 1.0 - t) * 20);
            wave.samples.push_back(float(0.4 * fade * std::sin(2 * std::numbers::pi * note * t)));
        }
    }
    auto amr = im::SpeechConverter::wavToAmr(wave.encode());
    // Base64 needs 4 characters per 3 bytes, rounded up, plus one for the NUL that EVP_EncodeBlock
    // writes; 10 AMR bytes give 4 × 4 + 1 = 17, and the returned length 16 then drops the NUL.
    std::string encoded(4 * ((amr.size() + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), amr.data(), int(amr.size()));
    encoded.resize(size_t(std::max(length, 0)));
    return encoded;
}

nlohmann::json sender() {
    return {{"userNickname", "芳芳老师"},
            {"userImgSmall", "/images/avatars/1002.png"},
            {"userImgNormal", "/images/avatars/1002.png"},
            {"userImgLarge", "/images/avatars/1002.png"}};
}

}  // namespace

// Only the file's first line counts, split at its first colon, so the password may hold colons:
// "sim:a:b" gives user "sim" and password "a:b"; no colon or an empty user gives null.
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
    // A random suffix of 0..99999 keeps the client ids of separate simulator runs from usually
    // clashing.
    connection_ = std::make_unique<im::MqttConnection>("tovira-simulator-" + std::to_string(random() % 100000),
                                                       im::MqttConnection::Handlers{});
    connection_->start(fnd::Settings::brokerHost(), fnd::Settings::brokerPort(), user, password,
                       {fnd::Settings::brokerUsesTLS(), fnd::Settings::brokerCAFile()});
}

DemoChat::~DemoChat() {
    if (connection_) connection_->stop();
}

bool DemoChat::publish(const std::string& topic, const std::string& kind, const std::string& content,
                       int conversationType, const std::string& sender, const std::string& target) {
    im::Envelope envelope;
    envelope.objectName = kind;
    envelope.content = content;
    envelope.senderUserId = sender;
    envelope.targetId = target;
    envelope.conversationType = conversationType;
    envelope.sentTime = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Milliseconds plus the running count keep ids distinct even for two sends in the same
    // millisecond.
    envelope.messageId = "sim" + std::to_string(envelope.sentTime) + "-" + std::to_string(++sent_);
    // QoS 1, not retained; a negative result from the connection counts as failure.
    return connection_->publish(topic, envelope.serialize(), 1, false) >= 0;
}

std::string DemoChat::deliver() {
    auto recipient = im::MessagingToken::userIdOf(fnd::UserDefaults::standard().stringForKey("aRongToken"));
    if (!recipient) return "Chat message: nobody is signed in";
    // Picks by sent_ before this send raises it, so the greetings' publishes also move the
    // rotation on.
    auto [kind, content] = message(sent_);
    if (!publish(im::Topics::user(fnd::Settings::imAppKey(), *recipient), kind, content, 1, kSenderId, kSenderId))
        return "Chat message: the broker is not reachable";
    if (kind == "VK:ImgMsg") return "Chat message sent: a picture";
    if (kind == "VK:VcMsg") return "Chat message sent: a voice message";
    // Text messages read their own text back from the JSON just built.
    return "Chat message sent: " + nlohmann::json::parse(content).value("content", "");
}

void DemoChat::tick() {
    auto recipient = im::MessagingToken::userIdOf(fnd::UserDefaults::standard().stringForKey("aRongToken"));
    if (!recipient) return;
    const std::string appKey = fnd::Settings::imAppKey();
    // Published retained, so a later subscriber still gets it; groupsPublishedFor_ is set only on
    // success, so a failed publish is retried next tick and a new signed-in user gets the list
    // again.
    if (groupsPublishedFor_ != *recipient &&
        connection_->publish(im::Topics::groups(appKey, *recipient), nlohmann::json(kGroups).dump(), 1, true) >= 0)
        groupsPublishedFor_ = *recipient;
    if (greeted_ || im::Client::shared().connectionStatus() != im::ConnectionStatus::Connected) return;
    // Set before greetingWanted_ is asked, so greetings are considered once per DemoChat, even
    // when declined or when no callback is set.
    greeted_ = true;
    if (greetingWanted_ && greetingWanted_()) greet(*recipient);
}

void DemoChat::greet(const std::string& recipient) {
    const std::string appKey = fnd::Settings::imAppKey();
    nlohmann::json text = sender();
    text["content"] = kGreeting;
    publish(im::Topics::user(appKey, recipient), "VK:TxtMsg", text.dump(), 1, kSenderId, kSenderId);
    // The group's message a moment later, once the app follows the group list.
    fnd::RunLoop::main().after(1.5, [this, appKey] {
        nlohmann::json groupText = {{"content", kGroupGreeting},
                                    {"userNickname", "丽丽老师"},
                                    {"userImgSmall", "/images/avatars/1003.png"},
                                    {"userImgNormal", "/images/avatars/1003.png"},
                                    {"userImgLarge", "/images/avatars/1003.png"},
                                    {"titlename", "小一班家长群"}};
        publish(im::Topics::group(appKey, kGroups[0]), "VK:TxtMsg", groupText.dump(), 3, "1003", kGroups[0]);
    });
}

std::pair<std::string, std::string> DemoChat::message(int n) {
    // Texts with a picture after the first and a voice message after the second.
    constexpr int kRound = std::size(kTexts) + 2;
    int place = n % kRound;
    nlohmann::json content = sender();
    if (place == 1) {
        content.update({{"content", ""}, {"imageUriSmall", kPicture}, {"imageUriLarge", kPicture}});
        return {"VK:ImgMsg", content.dump()};
    }
    if (place == 3) {
        // Encoded once, on the first voice message, and reused afterwards.
        static const std::string voice = voiceContent();
        content.update({{"content", voice}, {"duration", std::to_string(kVoiceSeconds)}, {"voiceUrl", ""}});
        return {"VK:VcMsg", content.dump()};
    }
    // Subtracts one for each non-text place before this one: place 4 gives 4 − 1 − 1 = 2.
    int text = place - (place > 1) - (place > 3);
    content["content"] = kTexts[text];
    return {"VK:TxtMsg", content.dump()};
}
