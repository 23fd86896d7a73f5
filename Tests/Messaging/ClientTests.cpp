/*
 * Runs im::Client against an in-process TestBroker over MQTT. The tests cover connecting with
 * tokens the broker issued; private, group and system messages; changes to the group list;
 * malformed or forged envelopes; one session taking over another; refused tokens; TLS checks; and
 * how long observers live. SetUp points the client at the broker, registers TextContent as the
 * only kind it can decode, and attaches recording observers. Messages arrive on the client's
 * network thread, so tests wait on the receiver with timeouts; short quiet waits show that nothing
 * more comes.
 */
#include <gtest/gtest.h>

#include "Platform/Messaging/Envelope.h"
#include "Platform/Messaging/MqttConnection.h"
#include "Platform/Messaging/UnknownMessageContent.h"
#include "Tests/Messaging/MessagingTestSupport.h"
#include "Tests/Support/Broker/TestBroker.h"

using im::ConnectionStatus;
using im::ConversationType;

namespace {

class MessagingClient : public ::testing::Test {
protected:
    // The loop is reset and the observers are set before any connect, so the first status change
    // is already recorded.
    void SetUp() override {
        fnd::RunLoop::main().reset();
        client.init(broker.appKey(), broker.host(), broker.port());
        client.registerMessageType<TextContent>();
        client.setReceiveMessageObserver(receiver);
        client.setConnectionStatusObserver(statuses);
    }

    // Real time passes on the main loop (the client's retry delay is 1 s).
    static void wait(double seconds) {
        // The predicate never becomes true, so the loop always runs for the full span; this gives
        // retry timers time to fire.
        fnd::RunLoop::main().runUntil([] { return false; }, seconds);
    }

    TestBroker broker;
    im::Client client;
    std::shared_ptr<RecordingReceiver> receiver = std::make_shared<RecordingReceiver>();
    std::shared_ptr<RecordingStatusObserver> statuses = std::make_shared<RecordingStatusObserver>();
};

TEST_F(MessagingClient, ConnectAnswersTheUserIdAndReportsConnected) {
    auto answer = connectAndWait(client, broker.registerUser("u1"));

    EXPECT_EQ(answer.userId, "u1");
    EXPECT_FALSE(answer.error);
    EXPECT_FALSE(answer.tokenIncorrect);
    EXPECT_TRUE(fnd::RunLoop::main().runUntilIdle());  // the connect's work token is released
    ASSERT_FALSE(statuses->statuses.empty());
    // Connected must be the last status reported, and the client's own status must agree.
    EXPECT_EQ(statuses->statuses.back(), ConnectionStatus::Connected);
    EXPECT_EQ(client.connectionStatus(), ConnectionStatus::Connected);
}

TEST_F(MessagingClient, ReceivesPrivateGroupAndSystemMessagesOnItsNetworkThread) {
    broker.setGroups("u1", {"g7"});
    auto token = std::make_shared<int>(42);
    client.setReceiveMessageObserver(receiver, token);
    ASSERT_EQ(connectAndWait(client, broker.registerUser("u1")).userId, "u1");

    broker.sendPrivate("u2", "u1", "VK:TxtMsg", R"({"content":"你好 [微笑]"})");
    broker.sendGroup("u3", "g8", "VK:TxtMsg", R"({"content":"another group"})");  // u1 is not in g8
    broker.sendGroup("u3", "g7", "VK:TxtMsg", R"({"content":"group hello"})");
    broker.sendSystem("u1", "VK:FriendInvationMsg", R"({"content":"invite","operation":"1"})");
    // Waits for three messages; the g8 one must not be among them.
    auto got = receiver->waitFor(3);

    ASSERT_EQ(got.size(), 3u);
    struct Expected {
        ConversationType type;
        std::string target, sender, objectName;
    };
    // Expected in the order sent. A system message has the recipient as its target and
    // "__system__" as its sender.
    const Expected expected[] = {
        {ConversationType::Private, "u2", "u2", "VK:TxtMsg"},
        {ConversationType::Group, "g7", "u3", "VK:TxtMsg"},
        {ConversationType::System, "u1", "__system__", "VK:FriendInvationMsg"},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& message = got[i].message;
        EXPECT_EQ(message.conversationType, expected[i].type);
        EXPECT_EQ(message.targetId, expected[i].target);
        EXPECT_EQ(message.senderUserId, expected[i].sender);
        EXPECT_EQ(message.objectName, expected[i].objectName);
        EXPECT_FALSE(message.messageId.empty());
        EXPECT_GT(message.sentTime, 0);
        EXPECT_NE(got[i].thread, std::this_thread::get_id());  // the client's own thread
        ASSERT_TRUE(message.content);
    }
    auto text = std::dynamic_pointer_cast<TextContent>(got[0].message.content);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->content, "你好 [微笑]");
    EXPECT_EQ(std::dynamic_pointer_cast<TextContent>(got[1].message.content)->content, "group hello");
    // A kind nobody registered arrives as unknown content with its JSON kept.
    auto unknown = std::dynamic_pointer_cast<im::UnknownMessageContent>(got[2].message.content);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->objectName(), "VK:FriendInvationMsg");
    EXPECT_EQ(nlohmann::json::parse(unknown->rawJSONData), nlohmann::json::parse(R"({"content":"invite","operation":"1"})"));
    EXPECT_EQ(receiver->lastObject(), token);
    // Asking for a fourth within 200 ms still gives three, which shows the g8 message never
    // arrived.
    EXPECT_EQ(receiver->waitFor(4, std::chrono::milliseconds(200)).size(), 3u);
}

TEST_F(MessagingClient, FollowsChangesOfTheGroupList) {
    broker.setGroups("u1", {"g7"});
    ASSERT_EQ(connectAndWait(client, broker.registerUser("u1")).userId, "u1");

    // u1's only group is now g9; g7 is no longer in the list.
    broker.setGroups("u1", {"g9"});
    // The client subscribes when it sees the new list; send until the new group reaches it.
    for (int attempt = 0; attempt < 50 && receiver->waitFor(1, std::chrono::milliseconds(100)).empty(); ++attempt)
        broker.sendGroup("u3", "g9", "VK:TxtMsg", R"({"content":"joined"})");
    // Several sends may have reached the client, so `before` counts every g9 copy that arrived.
    auto before = receiver->waitFor(1).size();
    ASSERT_GE(before, 1u);
    EXPECT_EQ(receiver->waitFor(1)[0].message.targetId, "g9");

    // The g7 message is sent first and then a private marker. Waiting for one message beyond
    // `before` lets the marker arrive, and nothing collected may come from g7.
    broker.sendGroup("u3", "g7", "VK:TxtMsg", R"({"content":"left"})");
    broker.sendPrivate("u2", "u1", "VK:TxtMsg", R"({"content":"marker"})");
    auto after = receiver->waitFor(before + 1);
    for (const auto& entry : after) EXPECT_NE(entry.message.targetId, "g7");
}

TEST_F(MessagingClient, EnvelopesThatAreNotValidAreSkippedAndTheNextIsDelivered) {
    ASSERT_EQ(connectAndWait(client, broker.registerUser("u1")).userId, "u1");
    // The user's own topic is the app key, then "/user/", then the user id. publishRaw puts bytes
    // on it directly and skips any envelope building.
    const std::string topic = std::string(TestBroker::kAppKey) + "/user/u1";

    // Broken JSON, an empty payload, a JSON array, and an object with no objectName: each is
    // skipped without stopping delivery.
    for (const char* bad : {"{not json", "", "[1,2,3]", R"({"content":{"content":"no object name"}})"})
        broker.publishRaw(topic, bad);
    broker.sendPrivate("u2", "u1", "VK:TxtMsg", R"({"content":"after the bad ones"})");
    auto got = receiver->waitFor(1);

    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<TextContent>(got[0].message.content)->content, "after the bad ones");
    // After 200 ms there is still only one message: none of the bad payloads turned into a
    // delivery.
    EXPECT_EQ(receiver->waitFor(2, std::chrono::milliseconds(200)).size(), 1u);
}

TEST_F(MessagingClient, ContentTheKindCannotDecodeKeepsItsRawBytes) {
    ASSERT_EQ(connectAndWait(client, broker.registerUser("u1")).userId, "u1");
    // The envelope is valid, but its content is plain text where TextContent expects JSON.
    broker.publishRaw(std::string(TestBroker::kAppKey) + "/user/u1",
                      R"({"objectName":"VK:TxtMsg","content":"plain text, not JSON","conversationType":1,)"
                      R"("senderUserId":"u2","targetId":"u2"})");
    auto got = receiver->waitFor(1);

    ASSERT_EQ(got.size(), 1u);
    auto text = std::dynamic_pointer_cast<TextContent>(got[0].message.content);
    ASSERT_TRUE(text);
    // Decoding fails softly: the message is still delivered as TextContent, with an empty content
    // field and the original text in rawJSONData.
    EXPECT_EQ(text->content, "");
    EXPECT_EQ(text->rawJSONData, "plain text, not JSON");
}

TEST_F(MessagingClient, SecondClientWithTheSameIdentityTakesTheSession) {
    // Both clients sign in with this one token, so they have the same identity.
    auto token = broker.registerUser("u1");
    ASSERT_EQ(connectAndWait(client, token).userId, "u1");

    im::Client second;
    second.init(broker.appKey(), broker.host(), broker.port());
    auto secondReceiver = std::make_shared<RecordingReceiver>();
    auto secondStatuses = std::make_shared<RecordingStatusObserver>();
    second.setReceiveMessageObserver(secondReceiver);
    second.setConnectionStatusObserver(secondStatuses);
    ASSERT_EQ(connectAndWait(second, token).userId, "u1");

    // Waits until the first client has been told it was kicked.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return statuses->saw(ConnectionStatus::KickedOfflineByOtherClient); }));
    wait(2.5);  // longer than the retry delay: the first client must stay out

    // Kicked is both the last status and reported exactly once, so the first client did not
    // reconnect after its retry delay and take the session back.
    EXPECT_EQ(statuses->statuses.back(), ConnectionStatus::KickedOfflineByOtherClient);
    EXPECT_EQ(std::count(statuses->statuses.begin(), statuses->statuses.end(),
                         ConnectionStatus::KickedOfflineByOtherClient), 1);
    EXPECT_FALSE(secondStatuses->saw(ConnectionStatus::KickedOfflineByOtherClient));
    EXPECT_EQ(secondStatuses->statuses.back(), ConnectionStatus::Connected);

    broker.sendPrivate("u2", "u1", "VK:TxtMsg", R"({"content":"to the new device"})");
    EXPECT_EQ(secondReceiver->waitFor(1).size(), 1u);
    // The old client gets nothing within 300 ms, while the new one gets the message.
    EXPECT_TRUE(receiver->waitFor(1, std::chrono::milliseconds(300)).empty());
}

TEST_F(MessagingClient, RefusedTokensAreReportedAsTokenIncorrect) {
    broker.registerUser("u1");
    // Tokens take the form user id, a dot, then a secret. These have a wrong secret, an unknown
    // user, no dot, and nothing at all.
    for (const char* token : {"u1.not-the-secret", "nobody.abc", "no separator", ""}) {
        SCOPED_TRACE(token);
        // Cleared each round so `saw` looks only at this attempt.
        statuses->statuses.clear();
        auto answer = connectAndWait(client, token);
        EXPECT_TRUE(answer.tokenIncorrect);
        EXPECT_FALSE(answer.error);
        EXPECT_TRUE(answer.userId.empty());
        EXPECT_TRUE(statuses->saw(ConnectionStatus::TokenIncorrect));
    }
    // A refusal is final: no retry, nothing more reported.
    auto reported = statuses->statuses.size();
    wait(1.5);
    EXPECT_EQ(statuses->statuses.size(), reported);
    // The loop also reaches idle, so a refusal leaves no work pending.
    EXPECT_TRUE(fnd::RunLoop::main().runUntilIdle());
}

TEST_F(MessagingClient, UnreachableBrokerAnswersAnError) {
    im::Client lonely;
    lonely.init(broker.appKey(), "127.0.0.1", 1);  // nothing listens on port 1
    auto answer = connectAndWait(lonely, "u1.secret");
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(*answer.error, im::ConnectErrorCode::BrokerUnreachable);

    // init is never called on this client, which gives NotInitialised rather than an unreachable
    // broker.
    im::Client uninitialised;
    answer = connectAndWait(uninitialised, "u1.secret");
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(*answer.error, im::ConnectErrorCode::NotInitialised);
}

TEST_F(MessagingClient, WithTlsOnItSignsInOnlyToAVerifiedBroker) {
    const std::string token = broker.registerUser("u1");
    struct Case {
        const char* name;
        std::string host;
        int port;
        im::TlsOptions tls;
        bool connects;
    };
    // Only the trusted TLS listener under its certificate's name, and plain MQTT to the plain
    // port, connect. Every other mix ends in BrokerUnreachable.
    const Case cases[] = {
        {"the TLS listener, its certificate trusted", "127.0.0.1", broker.tlsPort(), broker.tls(), true},
        {"a plain listener while TLS is on", "127.0.0.1", broker.port(), broker.tls(), false},
        // "127.1" reaches 127.0.0.1 too, but is not the name the certificate gives
        {"a host the certificate does not name", "127.1", broker.tlsPort(), broker.tls(), false},
        {"the same host over plain MQTT", "127.1", broker.port(), {}, true},
        {"only the system's certificates trusted", "127.0.0.1", broker.tlsPort(), {true, ""}, false},
        {"a certificate file that is not there", "127.0.0.1", broker.tlsPort(), {true, "/nonexistent/ca.pem"}, false},
        {"plain MQTT to the TLS listener", "127.0.0.1", broker.tlsPort(), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        im::Client other;
        auto observed = std::make_shared<RecordingStatusObserver>();
        other.setConnectionStatusObserver(observed);
        other.init(broker.appKey(), c.host, c.port, c.tls);
        auto answer = connectAndWait(other, token);
        // Every case must get an answer; a failed TLS setup does not leave the connect hanging.
        ASSERT_TRUE(answer.answered);
        EXPECT_EQ(answer.userId, c.connects ? "u1" : "");
        if (!c.connects) {
            ASSERT_TRUE(answer.error);
            EXPECT_EQ(*answer.error, im::ConnectErrorCode::BrokerUnreachable);
            EXPECT_FALSE(observed->saw(ConnectionStatus::Connected));
        }
        // Each case's client signs out before the next case uses the same token.
        other.logout();
    }
}

TEST_F(MessagingClient, IdsThatCouldNameOtherTopicsAreRefused) {
    // A token whose user id is a wildcard or a path is refused before anything is sent.
    for (const char* token : {"#.secret", "+.secret", "u1/groups.secret", "u1/+.secret", "a\x01b.secret"}) {
        SCOPED_TRACE(token);
        auto answer = connectAndWait(client, token);
        EXPECT_TRUE(answer.tokenIncorrect);
    }
    // Group ids from the server that are not one topic level are not subscribed: "#" would
    // bring every group's messages.
    broker.setGroups("u1", {"#", "+", "g7/x", "", "g7"});
    // stderr is captured to check that the skipped ids were logged.
    testing::internal::CaptureStderr();
    ASSERT_EQ(connectAndWait(client, broker.registerUser("u1")).userId, "u1");
    broker.sendGroup("u3", "g8", "VK:TxtMsg", R"({"content":"another group"})");
    broker.sendGroup("u3", "g7", "VK:TxtMsg", R"({"content":"my group"})");
    auto got = receiver->waitFor(1);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message.targetId, "g7");
    // Still one message after 300 ms: the g8 message did not arrive through a wildcard.
    EXPECT_EQ(receiver->waitFor(2, std::chrono::milliseconds(300)).size(), 1u);
    EXPECT_NE(log.find("ignored a group id that cannot name a topic"), std::string::npos) << log;
}

TEST_F(MessagingClient, MessagesWhoseConversationIsNotTheirTopicsAreSkipped) {
    broker.setGroups("u1", {"g7"});
    ASSERT_EQ(connectAndWait(client, broker.registerUser("u1")).userId, "u1");
    const std::string mine = std::string(TestBroker::kAppKey) + "/user/u1";
    const std::string group = std::string(TestBroker::kAppKey) + "/group/g7";
    auto envelope = [](int type, const std::string& sender, const std::string& target) {
        im::Envelope e;
        e.objectName = "VK:TxtMsg";
        e.content = R"({"content":"forged"})";
        e.conversationType = type;
        e.senderUserId = sender;
        e.targetId = target;
        return e.serialize();
    };
    // A genuine private message of exactly `bytes` bytes.
    auto ofSize = [&](size_t bytes) {
        // The size of the serialized message is measured with empty text, then the text is padded
        // so the total comes to exactly `bytes`. This relies on each 'x' taking one byte when
        // serialized.
        im::Envelope e = *im::Envelope::parse(envelope(1, "u2", "u2"));
        e.content = R"({"content":""})";
        const size_t empty = e.serialize().size();
        e.content = nlohmann::json{{"content", std::string(bytes - empty, 'x')}}.dump();
        return e.serialize();
    };
    // Going by the expected-message test, type 1 is private and 3 is group, so 2 is a kind the app
    // does not have. Each entry pairs the topic it is published on with its payload.
    const std::pair<const char*, std::pair<std::string, std::string>> forged[] = {
        {"a group message on the user's own topic", {mine, envelope(3, "u3", "g7")}},
        {"a private message filed under someone else", {mine, envelope(1, "u2", "u9")}},
        {"a message of a kind of conversation the app has not", {mine, envelope(2, "u2", "u2")}},
        {"a group topic carrying another group", {group, envelope(3, "u3", "g8")}},
        {"a group topic carrying a private message", {group, envelope(1, "u3", "u3")}},
        {"content nested 100,000 deep",
         {mine, R"({"objectName":"VK:TxtMsg","conversationType":1,"content":)" + std::string(100000, '[') +
                    std::string(100000, ']') + "}"}},
        {"a private message from no one", {mine, envelope(1, "", "")}},
        {"a private message from a path", {mine, envelope(1, "../../x", "../../x")}},
        {"a message larger than the client takes", {mine, ofSize(im::MqttConnection::kMaxPayloadBytes + 1)}},
        {"a packet larger than the connection's", {mine, ofSize(im::MqttConnection::kMaxPacketBytes + 1)}},
    };
    // stderr is captured across every forged publish so the reasons for dropping them can be
    // checked.
    testing::internal::CaptureStderr();
    for (const auto& [name, message] : forged) broker.publishRaw(message.first, message.second);
    broker.sendPrivate("u2", "u1", "VK:TxtMsg", R"({"content":"genuine"})");
    auto got = receiver->waitFor(1);
    // Only the genuine message arrives, even after 300 more ms.
    EXPECT_EQ(receiver->waitFor(2, std::chrono::milliseconds(300)).size(), 1u);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<TextContent>(got[0].message.content)->content, "genuine");
    // Dropped messages are logged by reason: a conversation that does not match its topic, and an
    // unusable sender or target.
    EXPECT_NE(log.find("whose conversation is not the topic's"), std::string::npos) << log;
    EXPECT_NE(log.find("whose sender or target is not a usable id"), std::string::npos) << log;
    // The message over the client's bound reaches it and is dropped there; the packet over the
    // connection's Maximum Packet Size the broker does not send at all.
    size_t dropped = 0;
    // Counts every "larger than" line in the log. Exactly one is expected: the message over the
    // client's own limit.
    for (size_t at = log.find("larger than"); at != std::string::npos; at = log.find("larger than", at + 1)) ++dropped;
    EXPECT_EQ(dropped, 1u) << log;
}

TEST_F(MessagingClient, LogoutClearsBothObservers) {
    auto token = broker.registerUser("u1");
    ASSERT_EQ(connectAndWait(client, token).userId, "u1");
    auto reported = statuses->statuses.size();

    // The client signs out while both observers are still attached.
    client.logout();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(statuses->statuses.size(), reported);  // not told of its own sign-out
    EXPECT_EQ(client.connectionStatus(), ConnectionStatus::Unconnected);

    // Signed in again, with no observer set anew: the old ones hear nothing.
    ASSERT_EQ(connectAndWait(client, token).userId, "u1");
    broker.sendPrivate("u2", "u1", "VK:TxtMsg", R"({"content":"nobody listens"})");
    broker.flush();
    // flush has delivered the message, and 300 ms more go by with nothing on the old receiver.
    EXPECT_TRUE(receiver->waitFor(1, std::chrono::milliseconds(300)).empty());
    EXPECT_EQ(statuses->statuses.size(), reported);
}

TEST_F(MessagingClient, ObserversAreHeldWeakly) {
    ASSERT_EQ(connectAndWait(client, broker.registerUser("u1")).userId, "u1");
    receiver.reset();  // the screen that observed is gone
    broker.sendPrivate("u2", "u1", "VK:TxtMsg", R"({"content":"to nobody"})");
    // flush makes sure "to nobody" has been published while no observer is attached.
    broker.flush();

    auto next = std::make_shared<RecordingReceiver>();
    client.setReceiveMessageObserver(next);
    broker.sendPrivate("u2", "u1", "VK:TxtMsg", R"({"content":"to the next"})");
    // "to nobody" may still have been on its way when the next observer came in.
    auto got = next->waitFor(2, std::chrono::seconds(1));
    ASSERT_FALSE(got.empty());
    // Earlier entries may hold "to nobody"; the last one must be the message sent after the new
    // observer was attached.
    EXPECT_EQ(std::dynamic_pointer_cast<TextContent>(got.back().message.content)->content, "to the next");
}

}  // namespace
