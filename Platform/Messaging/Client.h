#pragma once
// The instant-messaging client. The app uses the one from shared(); tests may make more (two
// clients signed in as one user take the session from each other).
//
// Threads: call it on the main loop, except registerMessageType(), which any thread may call.
// Received messages reach the receive observer on the client's network thread; connect
// outcomes, statuses and completions arrive on the main loop.
//
// Only messages that fit reach the observer: at most MqttConnection::kMaxPayloadBytes, on a
// topic of the conversation they name, with sender and target ids that Topics::isUsableId
// accepts; the others are dropped with a line on stderr.

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Platform/Messaging/ClientCore.h"
#include "Platform/Messaging/ConnectionStatus.h"
#include "Platform/Messaging/ConnectionStatusObserver.h"
#include "Platform/Messaging/ConversationType.h"
#include "Platform/Messaging/MessageContent.h"
#include "Platform/Messaging/QuietHours.h"
#include "Platform/Messaging/ReceiveMessageObserver.h"
#include "Platform/Messaging/TlsOptions.h"

namespace im {

class ClientSession;

class Client {
public:
    using ContentFactory = std::function<std::shared_ptr<MessageContent>()>;

    static Client& shared();

    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The application key names the app's space on the broker; host and port are its address.
    // `tls` secures the connection (the app passes its settings; a plain connection is for a
    // broker on this machine).
    void init(const std::string& appKey, const std::string& brokerHost, int brokerPort, TlsOptions tls = {});
    const std::string& appKey() const { return appKey_; }

    // Messages with this object name are decoded into a content made by `factory`; others
    // arrive as UnknownMessageContent with their raw JSON.
    void registerMessageType(const std::string& objectName, ContentFactory factory,
                             int persistentFlag = MessageContent::kDefaultPersistentFlag);
    // For a kind with `static std::string getObjectName()` and a default constructor.
    template <class Kind>
    void registerMessageType() {
        registerMessageType(Kind::getObjectName(), [] { return std::make_shared<Kind>(); }, persistentFlagOf<Kind>());
    }
    bool isMessageTypeRegistered(const std::string& objectName) const;

    void setDeviceToken(const std::string& deviceToken) { deviceToken_ = deviceToken; }
    const std::string& deviceToken() const { return deviceToken_; }

    // Signs in with the messaging token (taking the session from any other client of the same
    // user). Exactly one of the three answers arrives, on the main loop.
    void connect(const std::string& token, std::function<void(const std::string& userId)> success,
                 std::function<void(ConnectErrorCode)> error, std::function<void()> tokenIncorrect);

    // Held weakly; nullptr clears. `object` is handed back with every message.
    void setReceiveMessageObserver(const std::shared_ptr<ReceiveMessageObserver>& observer,
                                   std::shared_ptr<void> object = nullptr);
    void setConnectionStatusObserver(const std::shared_ptr<ConnectionStatusObserver>& observer);
    ConnectionStatus connectionStatus() const { return core_->status(); }
    const std::string& currentUserId() const { return userId_; }

    bool setConversationToTop(ConversationType type, const std::string& targetId, bool isTop);
    bool isConversationOnTop(ConversationType type, const std::string& targetId) const;

    // startTime "HH:mm:ss", spanMinutes 1 to 1439. Completions arrive on the main loop; a
    // malformed start or span answers error(-1) and changes nothing.
    void setConversationNotificationQuietHours(const std::string& startTime, int spanMinutes,
                                               std::function<void()> success, std::function<void(int)> error);
    void removeConversationNotificationQuietHours(std::function<void()> success, std::function<void(int)> error);
    const std::optional<QuietHours>& quietHours() const { return quietHours_; }

    // Closes the connection; the observers stay. `isReceivePush` is recorded.
    void disconnect(bool isReceivePush);
    bool receivesPushWhileDisconnected() const { return receivePush_; }
    // Closes the connection, signs the user out of this client and clears both observers.
    void logout();

private:
    template <class Kind>
    static int persistentFlagOf() {
        if constexpr (requires { { Kind::persistentFlag() } -> std::convertible_to<int>; })
            return Kind::persistentFlag();
        else
            return MessageContent::kDefaultPersistentFlag;
    }
    void endSession();

    std::shared_ptr<ClientCore> core_;
    std::shared_ptr<ClientSession> session_;
    std::string appKey_;
    std::string brokerHost_;
    int brokerPort_ = 0;
    TlsOptions tls_;
    std::string deviceToken_;
    std::string userId_;
    bool receivePush_ = true;
    std::set<std::pair<int, std::string>> pinned_;
    std::optional<QuietHours> quietHours_;
};

}  // namespace im
