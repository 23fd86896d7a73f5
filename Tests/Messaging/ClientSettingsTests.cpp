/*
 * Checks settings that im::Client keeps itself (quiet hours, pinned conversations, the device
 * token and whether push is received while disconnected), and checks im::Envelope's
 * serialize/parse round trip and how it clamps numbers. Quiet-hours calls report through success
 * or error callbacks that run on the main run loop, so each call is followed by draining that
 * loop. SetUp resets the loop before each test.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Platform/Messaging/Envelope.h"
#include "Tests/Messaging/MessagingTestSupport.h"

namespace {

class ClientSettings : public ::testing::Test {
protected:
    void SetUp() override { fnd::RunLoop::main().reset(); }

    // Answers "success", "error" or "" (no answer) for one quiet-hours call.
    std::string setQuietHours(const std::string& start, int span) {
        // Stays empty if neither callback has run by the time the loop goes idle.
        std::string answer;
        client.setConversationNotificationQuietHours(
            start, span, [&] { answer = "success"; }, [&](int) { answer = "error"; });
        fnd::RunLoop::main().runUntilIdle();
        return answer;
    }

    im::Client client;
};

TEST_F(ClientSettings, QuietHoursAreRecordedAndRemoved) {
    EXPECT_FALSE(client.quietHours());
    // 1439 minutes, one less than a full day, is the longest span accepted; 1440 is refused below.
    EXPECT_EQ(setQuietHours("00:00:00", 1439), "success");
    EXPECT_EQ(client.quietHours(), (im::QuietHours{"00:00:00", 1439}));

    // Logging out keeps them.
    client.logout();
    EXPECT_EQ(client.quietHours(), (im::QuietHours{"00:00:00", 1439}));

    bool removed = false;
    client.removeConversationNotificationQuietHours([&] { removed = true; }, nullptr);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(removed);
    EXPECT_FALSE(client.quietHours());
}

// The valid 22:30:00 span 480 is set first, and every refused call must leave it in place.
TEST_F(ClientSettings, MalformedQuietHoursAreRefusedAndChangeNothing) {
    ASSERT_EQ(setQuietHours("22:30:00", 480), "success");
    struct Case {
        const char* start;
        int span;
    };
    // Refused, in order: hour 24, a one-digit hour, no seconds, minute 60, trailing text, span 0,
    // span 1440 and a negative span.
    for (auto [start, span] : {Case{"24:00:00", 60}, Case{"0:00:00", 60}, Case{"00:00", 60},
                               Case{"00:60:00", 60}, Case{"00:00:00x", 60}, Case{"00:00:00", 0},
                               Case{"00:00:00", 1440}, Case{"00:00:00", -5}}) {
        SCOPED_TRACE(std::string(start) + " " + std::to_string(span));
        EXPECT_EQ(setQuietHours(start, span), "error");
        EXPECT_EQ(client.quietHours(), (im::QuietHours{"22:30:00", 480}));
    }
}

TEST_F(ClientSettings, PinnedConversationsAndDeviceTokenAreRecorded) {
    EXPECT_TRUE(client.setConversationToTop(im::ConversationType::Private, "u2", true));
    EXPECT_TRUE(client.isConversationOnTop(im::ConversationType::Private, "u2"));
    EXPECT_FALSE(client.isConversationOnTop(im::ConversationType::Group, "u2"));
    EXPECT_TRUE(client.setConversationToTop(im::ConversationType::Private, "u2", false));
    EXPECT_FALSE(client.isConversationOnTop(im::ConversationType::Private, "u2"));
    // An empty target id is refused, so the call returns false.
    EXPECT_FALSE(client.setConversationToTop(im::ConversationType::Private, "", true));

    client.setDeviceToken("0a1b2c3d");
    EXPECT_EQ(client.deviceToken(), "0a1b2c3d");
    // The flag passed to disconnect decides whether push is still received while disconnected.
    client.disconnect(true);
    EXPECT_TRUE(client.receivesPushWhileDisconnected());
    client.disconnect(false);
    EXPECT_FALSE(client.receivesPushWhileDisconnected());
}

TEST(MessageEnvelope, ContentTravelsAsJsonOrAsText) {
    im::Envelope envelope;
    envelope.objectName = "VK:TxtMsg";
    envelope.senderUserId = "u2";
    envelope.targetId = "g7";
    envelope.conversationType = 3;
    envelope.sentTime = 1700000000123;
    envelope.messageId = "m1";
    // Three contents: a JSON object, plain text and an empty string.
    for (const std::string& content : {std::string(R"({"content":"hi","duration":7})"), std::string("not json"),
                                      std::string()}) {
        SCOPED_TRACE(content);
        envelope.content = content;
        auto parsed = im::Envelope::parse(envelope.serialize());
        ASSERT_TRUE(parsed);
        auto asJson = nlohmann::json::parse(content, nullptr, false);
        // Text that is not JSON must come back byte for byte. JSON is compared after parsing, so
        // only its value has to survive and not its spacing.
        if (asJson.is_discarded())
            EXPECT_EQ(parsed->content, content);
        else
            EXPECT_EQ(nlohmann::json::parse(parsed->content), asJson);
        EXPECT_EQ(parsed->objectName, "VK:TxtMsg");
        EXPECT_EQ(parsed->senderUserId, "u2");
        EXPECT_EQ(parsed->targetId, "g7");
        EXPECT_EQ(parsed->conversationType, 3);
        EXPECT_EQ(parsed->sentTime, 1700000000123);
        EXPECT_EQ(parsed->messageId, "m1");
    }
}

TEST(MessageEnvelope, NumbersThatDoNotFitAreClamped) {
    struct Case {
        const char* sentTime;
        int64_t expected;
    };
    // Each sentTime shows one rule. ±1e300 clamp to INT64_MAX and INT64_MIN; 2^64−1 clamps to
    // INT64_MAX; 1700000000123.9 drops its fraction to 1700000000123; a quoted string gives 0.
    for (const Case& c : {Case{"1e300", INT64_MAX}, Case{"-1e300", INT64_MIN}, Case{"18446744073709551615", INT64_MAX},
                          Case{"1700000000123.9", 1700000000123}, Case{"\"12\"", 0}}) {
        SCOPED_TRACE(c.sentTime);
        // conversationType is 1e300 in every case, and the parse must still succeed.
        auto parsed = im::Envelope::parse(std::string(R"({"objectName":"VK:TxtMsg","conversationType":1e300,"sentTime":)") +
                                          c.sentTime + "}");
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->sentTime, c.expected);
    }
}

}  // namespace
