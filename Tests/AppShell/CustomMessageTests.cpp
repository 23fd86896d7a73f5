/*
 * Tests the four chat content kinds: their object names, the JSON fields each encodes, decoding of
 * partial or invalid input, round trips and non-UTF-8 text. A last test checks that messages of
 * registered kinds arrive through the broker as the matching classes. Receiver collects the
 * decoded contents under a mutex while the test polls for them.
 */
#include <gtest/gtest.h>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CustomAddFriendMessage.h"
#include "Classes/Message/CustomImageMessage.h"
#include "Classes/Message/CustomMessage.h"
#include "Classes/Message/CustomVoiceMessage.h"
#include "Platform/Messaging/Client.h"
#include "Tests/Support/App/AppHarness.h"

TEST(CustomMessage, EachKindEncodesExactlyItsFields) {
    // Each tuple holds the kind, its object name and its exact key count: 7, 9, 9 and 8. Every
    // kind encodes userNickname and content, with content "" when unset.
    const std::tuple<std::shared_ptr<ChatMessageContent>, const char*, size_t> kinds[] = {
        {std::make_shared<CustomMessage>(), "VK:TxtMsg", 7},
        {std::make_shared<CustomImageMessage>(), "VK:ImgMsg", 9},
        {std::make_shared<CustomVoiceMessage>(), "VK:VcMsg", 9},
        {std::make_shared<CustomAddFriendMessage>(), "VK:FriendInvationMsg", 8},
    };
    for (auto& [content, name, keys] : kinds) {
        SCOPED_TRACE(name);
        EXPECT_EQ(content->objectName(), name);
        content->userNickname = "王老师";
        auto object = nlohmann::json::parse(content->encode());
        EXPECT_EQ(object.size(), keys);
        EXPECT_EQ(object["userNickname"], "王老师");
        EXPECT_EQ(object["content"], "");
    }
}

TEST(CustomMessage, DecodeFillsWhatIsThere) {
    CustomMessage text;
    text.decode(R"({"content":"你好[微笑]","userNickname":"小明妈妈","userImgSmall":"/a.png"})");
    EXPECT_EQ(text.content, "你好[微笑]");
    EXPECT_EQ(text.userNickname, "小明妈妈");
    EXPECT_EQ(text.userImgSmall, "/a.png");
    // Fields absent from the JSON stay empty, and the concatenation checks four of them at once.
    EXPECT_EQ(text.extra + text.titlename + text.userImgNormal + text.userImgLarge, "");

    CustomVoiceMessage voice;
    voice.decode(R"({"content":"IyFBTVIK","duration":7,"voiceUrl":"/v.amr"})");
    // duration is kept as a string, so the JSON number 7 is read back with stoi.
    EXPECT_EQ(std::stoi(voice.duration), 7);
    EXPECT_EQ(voice.voiceUrl, "/v.amr");

    CustomImageMessage image;
    // Invalid JSON is kept as raw text and leaves the fields empty.
    image.decode("not json {");
    EXPECT_EQ(image.rawJSONData, "not json {");
    EXPECT_EQ(image.imageUriSmall, "");
}

TEST(CustomMessage, EncodeThenDecodeGivesTheSameFields) {
    CustomAddFriendMessage sent;
    sent.content = "我是小明妈妈";
    sent.operation = "op1";
    sent.userImgLarge = "/l.png";
    CustomAddFriendMessage received;
    received.decode(sent.encode());
    // Equal encodings show that every field survived the round trip.
    EXPECT_EQ(received.encode(), sent.encode());
    EXPECT_EQ(received.operation, "op1");
}

TEST(CustomMessage, BytesThatAreNotUtf8CannotBeEncoded) {
    CustomMessage text;
    // 0xff 0xfe is not valid UTF-8, and encode is expected to throw.
    text.content = std::string("\xff\xfe", 2);
    EXPECT_THROW(text.encode(), std::runtime_error);
}

namespace {
// The callback may run off the test thread, so the contents are guarded and the test reads them
// under the same lock.
class Receiver : public im::ReceiveMessageObserver {
public:
    void onReceived(const im::Message& message, int, const std::shared_ptr<void>&) override {
        std::lock_guard lock(mutex);
        contents.push_back(message.content);
    }
    std::mutex mutex;
    std::vector<std::shared_ptr<im::MessageContent>> contents;
};
}  // namespace

// Signs in, connects with the stored token and waits, then has the broker send a voice message and
// an invitation. Both come back in send order as the registered classes. The string duration "3"
// is kept as given.
TEST(CustomMessage, KindsRegisteredAtLaunchAreDecodedWhenReceived) {
    AppHarness app(AppHarness::Broker);
    app.signInAs(Role::Teacher);
    auto& client = im::Client::shared();
    bool connected = false;
    client.connect(app.defaults().stringForKey("aRongToken"), [&](const std::string&) { connected = true; }, nullptr,
                   nullptr);
    ASSERT_TRUE(app.runUntil([&] { return connected; }));
    auto receiver = std::make_shared<Receiver>();
    client.setReceiveMessageObserver(receiver);
    app.broker->sendPrivate("u7", "u100", "VK:VcMsg", R"({"content":"AAAA","duration":"3"})");
    app.broker->sendPrivate("u7", "u100", "VK:FriendInvationMsg", R"({"content":"加个好友","operation":"op1"})");
    app.broker->flush();
    ASSERT_TRUE(app.runUntil([&] {
        std::lock_guard lock(receiver->mutex);
        return receiver->contents.size() == 2;
    }));
    auto voice = std::dynamic_pointer_cast<CustomVoiceMessage>(receiver->contents[0]);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->duration, "3");
    auto invitation = std::dynamic_pointer_cast<CustomAddFriendMessage>(receiver->contents[1]);
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(invitation->operation, "op1");
    client.logout();
}
