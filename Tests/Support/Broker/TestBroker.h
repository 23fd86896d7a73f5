#pragma once
// A mosquitto broker of the test's own on a free loopback port, with a server connection
// that publishes messages as the messaging service would.
//
//   TestBroker broker;                                  // started; stopped by the destructor
//   std::string token = broker.registerUser("u1");      // the messaging token of u1
//   broker.setGroups("u1", {"g7"});                     // before u1 connects (retained)
//   client.init(TestBroker::kAppKey, broker.host(), broker.port());
//   broker.sendPrivate("u2", "u1", "VK:TxtMsg", R"({"content":"hi"})");
//
// It listens twice: port() speaks plain MQTT, tlsPort() TLS with a certificate made for this
// test run (openssl; it names 127.0.0.1 only). Clients that speak TLS trust tls().caFile;
// the app under AppHarness connects that way.
//
// Users sign in with user name = user id and password = token (a password file made with
// mosquitto_passwd; anonymous clients are refused). An access list lets a user read only
// their own topics and the group topics, and write only their own session topic.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "Platform/Messaging/TlsOptions.h"

namespace im {
class MqttConnection;
}

class TestBroker {
public:
    static constexpr const char* kAppKey = "kd7vhwemznlco";

    explicit TestBroker(std::string appKey = kAppKey);
    ~TestBroker();
    TestBroker(const TestBroker&) = delete;
    TestBroker& operator=(const TestBroker&) = delete;

    std::string host() const { return "127.0.0.1"; }
    int port() const { return port_; }
    const std::string& appKey() const { return appKey_; }
    // The TLS listener, and what a client needs to verify it.
    int tlsPort() const { return tlsPort_; }
    im::TlsOptions tls() const;

    // Adds the user (or gives a new token) and answers the token once the broker takes it.
    std::string registerUser(const std::string& userId);

    // The retained list of the user's groups (the client follows its changes).
    void setGroups(const std::string& userId, const std::vector<std::string>& groupIds);

    // Each answers the message id. `contentJson` is the kind's JSON.
    std::string sendPrivate(const std::string& fromUserId, const std::string& toUserId,
                            const std::string& objectName, const std::string& contentJson);
    std::string sendGroup(const std::string& fromUserId, const std::string& groupId,
                          const std::string& objectName, const std::string& contentJson);
    std::string sendSystem(const std::string& toUserId, const std::string& objectName,
                           const std::string& contentJson);
    // Any bytes on any topic (for envelopes that are not JSON).
    void publishRaw(const std::string& topic, const std::string& payload);

    // Waits until the broker acknowledged everything published so far.
    void flush();

private:
    void writeConfig();
    void start();
    void stopBroker();
    void reloadPasswords();
    void connectServer();
    std::string sendEnvelope(const std::string& topic, const std::string& sender, const std::string& target,
                             int conversationType, const std::string& objectName, const std::string& content);
    void publish(const std::string& topic, const std::string& payload, bool retain);
    bool credentialsAccepted(const std::string& username, const std::string& password);

    struct Acks;
    std::string appKey_;
    std::filesystem::path folder_;
    int port_ = 0;
    int tlsPort_ = 0;
    pid_t pid_ = -1;
    std::string serverPassword_;
    std::map<std::string, std::string> tokens_;  // user id -> token
    std::unique_ptr<Acks> acks_;
    std::unique_ptr<im::MqttConnection> server_;
    int64_t nextMessageId_ = 1;
};
