#pragma once
// One sign-in of the client: a connection to the broker under a connection id of its own.
//
// The session is held explicitly on the broker: a new sign-in publishes a retained claim
// {"connection": id} on the user's session topic before it subscribes. A session that sees a
// claim naming another connection (live, or as the retained value when it comes back after a
// loss) has been taken over: it reports KickedOfflineByOtherClient and stops for good. Any
// other loss reconnects by itself; the session then subscribes again and is checked again.
// The user's groups come from the retained id list on the groups topic; the session follows
// every change of it.

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Messaging/ClientCore.h"
#include "Platform/Messaging/MqttConnection.h"

namespace im {

struct Envelope;

class ClientSession : public std::enable_shared_from_this<ClientSession> {
public:
    struct Outcome {
        std::function<void(const std::string& userId)> success;
        std::function<void(ConnectErrorCode)> error;
        std::function<void()> tokenIncorrect;
    };

    ClientSession(std::shared_ptr<ClientCore> core, std::string appKey, std::string userId, Outcome outcome);
    ~ClientSession();

    // Main loop. Starts connecting; the outcome arrives on the main loop, once.
    void start(const std::string& host, int port, const std::string& token, const TlsOptions& tls);
    // Main loop. Closes the connection; nothing more is reported.
    void end();

    const std::string& userId() const { return userId_; }
    const std::string& connectionId() const { return connectionId_; }

private:
    void connected(int reasonCode);
    void disconnected(int rc);
    void received(const std::string& topic, const std::string& payload);
    void subscribed(int mid);

    void followSession(const std::string& payload);
    void followGroups(const std::string& payload);
    void deliverEnvelope(const std::string& topic, const std::string& payload);
    bool fitsTopic(const Envelope& envelope, const std::string& topic) const;
    void subscribeEverything();
    void becomeReadyIfSubscribed();  // mutex_ held

    void reportStatus(ConnectionStatus status);
    void reportSuccess();
    void reportError(ConnectErrorCode code, ConnectionStatus status);
    void reportTokenIncorrect();
    void stopFromNetworkThread();

    std::shared_ptr<ClientCore> core_;
    std::string appKey_;
    std::string userId_;
    std::string connectionId_;
    std::unique_ptr<MqttConnection> connection_;

    std::mutex mutex_;
    Outcome outcome_;
    fnd::RunLoop::WorkToken work_;  // held until the outcome is posted
    bool outcomeReported_ = false;
    bool everReady_ = false;
    bool ready_ = false;
    bool kicked_ = false;
    bool ended_ = false;
    std::set<int> pendingSubscriptions_;
    std::set<std::string> groupIds_;
};

}  // namespace im
