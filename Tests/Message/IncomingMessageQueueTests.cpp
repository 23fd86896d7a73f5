// The queue of received messages on its own: the download slots its pictures share, a
// picture's time counted from its arrival, and the hand-over of everything still waiting when
// the app ends. Pictures come from the stand-in server, which holds a stuck one's request for
// ten minutes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Classes/Message/CustomImageMessage.h"
#include "Classes/Message/CustomMessage.h"
#include "Classes/Message/IncomingMessageQueue.h"
#include "Platform/Graphics/Image.h"
#include "Tests/Message/ChatTestSupport.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

im::Message from(const std::string& conversation, std::shared_ptr<ChatMessageContent> content) {
    im::Message message;
    const bool group = conversation.starts_with("g");
    message.conversationType = group ? im::ConversationType::Group : im::ConversationType::Private;
    message.senderUserId = group ? "u1" : conversation;
    message.targetId = conversation;
    message.content = std::move(content);
    return message;
}

im::Message picture(const std::string& conversation, const std::string& path) {
    auto content = std::make_shared<CustomImageMessage>();
    content->imageUriSmall = path;
    return from(conversation, content);
}

im::Message text(const std::string& conversation, const std::string& words) {
    auto content = std::make_shared<CustomMessage>();
    content->content = words;
    return from(conversation, content);
}

struct QueueFixture : ::testing::Test {
    AppHarness app;
    std::shared_ptr<IncomingMessageQueue> queue = IncomingMessageQueue::create();
    // What was handed over, in order: a text by its words, a picture by its path, and "+" when
    // its bytes came with it.
    std::vector<std::string> handed;

    void SetUp() override {
        // The main loop hears of each request the server gets.
        app.server.setRequestObserver([](const support::RecordedRequest&) { fnd::RunLoop::main().post([] {}); });
    }
    void push(const im::Message& message) {
        queue->push(message, [this](const im::Message& received, const std::string& bytes) {
            auto image = std::dynamic_pointer_cast<CustomImageMessage>(received.content);
            auto words = std::dynamic_pointer_cast<CustomMessage>(received.content);
            handed.push_back((image ? image->imageUriSmall : words->content) + (bytes.empty() ? "" : "+"));
        });
    }
    void stick(const std::string& path) { app.server.reply(path, support::ScriptedReply::status(200).delayed(600)); }
    int stuckRequests() const {
        int count = 0;
        for (const auto& request : app.server.requests()) count += request.path.starts_with("/stuck/");
        return count;
    }
};

}  // namespace

// Ten conversations of five stuck pictures each: 32 downloads at once, no more than four of one
// conversation; a text of another conversation is handed over at once; once the time-outs ran
// out every conversation's messages are handed over in their order, without pictures.
TEST_F(QueueFixture, PicturesShareFourDownloadsAConversationAndThirtyTwoInAll) {
    queue->pictureTimeoutSeconds = 2;
    std::map<std::string, std::vector<std::string>> sent;
    for (int i = 0; i < 5; ++i)
        for (int c = 10; c < 20; ++c) {
            const std::string conversation = "u" + std::to_string(c);
            const std::string path = "/stuck/" + conversation + "-" + std::to_string(i) + ".png";
            stick(path);
            push(picture(conversation, path));
            sent[conversation].push_back(path);
        }
    push(text("u9", "在吗"));
    EXPECT_EQ(handed, std::vector<std::string>{"在吗"});

    ASSERT_TRUE(app.runUntil([&] { return stuckRequests() >= IncomingMessageQueue::kDownloads; }));
    app.runUntil([] { return false; }, 0.5);  // no more come while those are out
    EXPECT_EQ(stuckRequests(), IncomingMessageQueue::kDownloads);
    std::map<std::string, int> perConversation;
    for (const auto& request : app.server.requests())
        if (request.path.starts_with("/stuck/")) ++perConversation[request.path.substr(7, 3)];
    for (const auto& [conversation, count] : perConversation)
        EXPECT_LE(count, IncomingMessageQueue::kDownloadsPerConversation) << conversation;

    ASSERT_TRUE(app.runUntil([&] { return handed.size() == 51; }, 10));
    for (const auto& [conversation, paths] : sent) {
        std::vector<std::string> inOrder;
        std::copy_if(handed.begin(), handed.end(), std::back_inserter(inOrder),
                     [&](const std::string& h) { return h.starts_with("/stuck/" + conversation); });
        EXPECT_EQ(inOrder, paths) << conversation;
    }
}

// A picture's time runs from its arrival: one waiting for a slot starts with what is left of
// it, and one whose time is up before a slot frees is given up without a request.
TEST_F(QueueFixture, APictureWaitingForASlotHasOnlyWhatIsLeftOfItsTime) {
    const auto start = chattest::SteadyClock::now();
    queue->pictureTimeoutSeconds = 1.5;
    for (int i = 0; i < 4; ++i) {
        stick("/stuck/" + std::to_string(i) + ".png");
        push(picture("u7", "/stuck/" + std::to_string(i) + ".png"));
    }
    queue->pictureTimeoutSeconds = 0.5;
    stick("/stuck/expired.png");
    push(picture("u7", "/stuck/expired.png"));
    queue->pictureTimeoutSeconds = 3;
    stick("/stuck/late.png");
    push(picture("u7", "/stuck/late.png"));
    push(text("u7", "看到了吗"));

    app.runUntil([] { return false; }, 1.0);
    EXPECT_EQ(app.server.count("/stuck/late.png"), 0) << "it waits for one of the first four";
    std::optional<double> lateAskedAfter;
    ASSERT_TRUE(app.runUntil([&] {
        if (!lateAskedAfter && app.server.count("/stuck/late.png") == 1) lateAskedAfter = chattest::secondsSince(start);
        return !handed.empty() && handed.back() == "看到了吗";
    }));
    const double textAfter = chattest::secondsSince(start);
    EXPECT_EQ(app.server.count("/stuck/expired.png"), 0);
    ASSERT_TRUE(lateAskedAfter);
    EXPECT_GE(*lateAskedAfter, 1.4);
    EXPECT_GE(textAfter, 2.5) << "the late picture's time ran on";
    EXPECT_LT(textAfter, 4.0) << "from its arrival, not from its slot";
    EXPECT_EQ(handed, (std::vector<std::string>{"/stuck/0.png", "/stuck/1.png", "/stuck/2.png", "/stuck/3.png",
                                                "/stuck/expired.png", "/stuck/late.png", "看到了吗"}));
}

// When the app ends every message still waiting is handed over at once, in the order of
// arrival over all conversations: stuck pictures without bytes, a picture already in (behind a
// stuck one) with them. Their downloads are cancelled: nothing is handed over twice, and the
// queue goes on taking messages.
TEST_F(QueueFixture, HandOverAllGivesEveryWaitingMessageAtOnceInArrivalOrder) {
    const auto png = gfx::Image::named("01_179").pngData();
    app.server.reply("/pics/ok.png", support::ScriptedReply::text(std::string(png.begin(), png.end()), "image/png"));
    stick("/stuck/u7.png");
    stick("/stuck/g9.png");
    push(picture("u7", "/stuck/u7.png"));
    push(picture("g9", "/stuck/g9.png"));
    push(picture("u7", "/pics/ok.png"));
    push(text("u7", "一"));
    push(text("g9", "二"));
    push(text("u8", "三"));
    ASSERT_TRUE(app.runUntil([&] { return app.server.count("/pics/ok.png") == 1 && stuckRequests() == 2; }));
    app.runUntil([] { return false; }, 0.5);  // the good picture's reply lands
    EXPECT_EQ(handed, std::vector<std::string>{"三"});

    queue->handOverAll();
    const std::vector<std::string> expected = {"三", "/stuck/u7.png", "/stuck/g9.png", "/pics/ok.png+", "一", "二"};
    EXPECT_EQ(handed, expected);
    EXPECT_TRUE(app.runUntilIdle(2.0)) << "no download is left running";
    EXPECT_EQ(handed, expected);
    push(text("u7", "四"));
    EXPECT_EQ(handed.back(), "四");
}
