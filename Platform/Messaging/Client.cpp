#include "Platform/Messaging/Client.h"

#include <cstdio>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Messaging/ClientSession.h"
#include "Platform/Messaging/MessagingToken.h"

namespace im {

namespace {

bool isClockTime(const std::string& text) {
    unsigned hours = 0, minutes = 0, seconds = 0;
    char tail = 0;
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    if (std::sscanf(text.c_str(), "%2u:%2u:%2u%c", &hours, &minutes, &seconds, &tail) != 3) return false;
    return hours < 24 && minutes < 60 && seconds < 60;
}

template <class Callback, class... Args>
void postCompletion(Callback callback, Args... args) {
    if (!callback) return;
    fnd::RunLoop::main().post([callback = std::move(callback), args...] { callback(args...); });
}

}  // namespace

Client& Client::shared() {
    static Client* client = new Client();  // lives for the whole process
    return *client;
}

Client::Client() : core_(std::make_shared<ClientCore>()) {}

Client::~Client() { endSession(); }

void Client::init(const std::string& appKey, const std::string& brokerHost, int brokerPort, TlsOptions tls) {
    appKey_ = appKey;
    brokerHost_ = brokerHost;
    brokerPort_ = brokerPort;
    tls_ = std::move(tls);
}

void Client::registerMessageType(const std::string& objectName, ContentFactory factory, int persistentFlag) {
    core_->registry.add(objectName, std::move(factory), persistentFlag);
}

bool Client::isMessageTypeRegistered(const std::string& objectName) const {
    return core_->registry.contains(objectName);
}

void Client::connect(const std::string& token, std::function<void(const std::string&)> success,
                     std::function<void(ConnectErrorCode)> error, std::function<void()> tokenIncorrect) {
    endSession();
    if (appKey_.empty()) {
        postCompletion(std::move(error), ConnectErrorCode::NotInitialised);
        return;
    }
    auto userId = MessagingToken::userIdOf(token);
    if (!userId) {
        core_->announce(ConnectionStatus::TokenIncorrect);
        postCompletion(std::move(tokenIncorrect));
        return;
    }
    userId_ = *userId;
    session_ = std::make_shared<ClientSession>(
        core_, appKey_, userId_,
        ClientSession::Outcome{std::move(success), std::move(error), std::move(tokenIncorrect)});
    session_->start(brokerHost_, brokerPort_, token, tls_);
}

void Client::setReceiveMessageObserver(const std::shared_ptr<ReceiveMessageObserver>& observer,
                                       std::shared_ptr<void> object) {
    core_->setReceiveObserver(observer, std::move(object));
}

void Client::setConnectionStatusObserver(const std::shared_ptr<ConnectionStatusObserver>& observer) {
    core_->setStatusObserver(observer);
}

bool Client::setConversationToTop(ConversationType type, const std::string& targetId, bool isTop) {
    if (targetId.empty()) return false;
    auto key = std::make_pair(static_cast<int>(type), targetId);
    if (isTop)
        pinned_.insert(key);
    else
        pinned_.erase(key);
    return true;
}

bool Client::isConversationOnTop(ConversationType type, const std::string& targetId) const {
    return pinned_.count({static_cast<int>(type), targetId}) > 0;
}

void Client::setConversationNotificationQuietHours(const std::string& startTime, int spanMinutes,
                                                   std::function<void()> success, std::function<void(int)> error) {
    if (!isClockTime(startTime) || spanMinutes <= 0 || spanMinutes >= 1440) {
        postCompletion(std::move(error), -1);
        return;
    }
    quietHours_ = QuietHours{startTime, spanMinutes};
    postCompletion(std::move(success));
}

void Client::removeConversationNotificationQuietHours(std::function<void()> success, std::function<void(int)>) {
    quietHours_.reset();
    postCompletion(std::move(success));
}

void Client::disconnect(bool isReceivePush) {
    receivePush_ = isReceivePush;
    bool wasConnected = session_ != nullptr;
    endSession();
    if (wasConnected) core_->announce(ConnectionStatus::Unconnected);
}

void Client::logout() {
    setReceiveMessageObserver(nullptr);
    setConnectionStatusObserver(nullptr);
    disconnect(false);
    userId_.clear();
}

void Client::endSession() {
    if (!session_) return;
    session_->end();
    session_.reset();
}

}  // namespace im
