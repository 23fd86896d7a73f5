// Messages published on the test broker while a chat holds the receive observer: the open
// conversation's messages are shown, others are stored and listed, and nothing is lost when
// the chat goes away.

#include <gtest/gtest.h>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatMessageReceiver.h"
#include "Classes/Message/IncomingMessageQueue.h"
#include "Platform/UI/Application.h"
#include "Tests/Message/ChatTestSupport.h"

namespace {

struct OpenChatFixture : chattest::ReceiverFixture {
    std::shared_ptr<chattest::ChatRowsScreen> screen = chattest::ChatRowsScreen::create();
    std::shared_ptr<ChatMessageReceiver> receiver;

    void open(const std::string& conversationId) {
        app.ui.visibleNavigationController()->pushViewController(screen, false);
        app.runUntilIdle();
        screen->rows = chats().messagesOfConversation(conversationId);
        screen->table()->reloadData();
        receiver = ChatMessageReceiver::create(conversationId, screen);
        receiver->becomeReceiveObserver();
    }
    static std::vector<std::string> kinds(const std::vector<std::shared_ptr<MessageModel>>& rows) {
        std::vector<std::string> out;
        for (auto& row : rows) out.push_back(row->messageType() == "time" ? "time" : row->content());
        return out;
    }
    void say(const std::string& from, const std::string& text) {
        app.broker->sendPrivate(from, "u100", "VK:TxtMsg", nlohmann::json{{"content", text}}.dump());
    }
};

}  // namespace

TEST_F(OpenChatFixture, TheOpenConversationShowsItsMessagesWithSeparatorsEvery300Seconds) {
    chattest::PinnedClock clock;
    open("u7");
    const std::pair<const char*, const char*> messages[] = {{"2015-09-01 10:00:00", "一"},
                                                           {"2015-09-01 10:04:59", "二"},
                                                           {"2015-09-01 10:10:00", "三"}};
    int sent = 0;
    for (auto [at, text] : messages) {
        clock.set(at);
        say("u7", text);
        waitForAnnouncements(++sent);
    }
    const std::vector<std::string> expected = {"time", "一", "二", "time", "三"};
    EXPECT_EQ(kinds(screen->rows), expected);
    EXPECT_EQ(kinds(rows("u7")), expected) << "what is shown is what is stored";
    EXPECT_EQ(screen->rows[3]->textDateStr(), "10:10");
    EXPECT_EQ(screen->table()->numberOfRowsInSection(0), 5);
    EXPECT_EQ(screen->messagesHandled, 3);
    EXPECT_EQ(chats().conversation("u7"), nullptr) << "the open chat writes its row when it is left";
    EXPECT_EQ(ui::Application::shared().scheduledLocalNotifications().size(), 3u);
}

TEST_F(OpenChatFixture, AnotherConversationIsStoredAndListedButNotShown) {
    chattest::PinnedClock clock;
    clock.set("2015-09-01 10:00:00");
    open("u7");
    screen->noticesOn = false;
    say("u8", "在吗");
    app.broker->setGroups("u100", {"g9"});
    app.broker->flush();
    app.runUntil([] { return false; }, 0.5);  // the client follows its group list
    app.broker->sendGroup("u8", "g9", "VK:TxtMsg", R"({"content":"开会","titlename":"教研组","userNickname":"芳芳"})");
    waitForAnnouncements(2);

    EXPECT_TRUE(screen->rows.empty());
    EXPECT_EQ(kinds(rows("u8")), (std::vector<std::string>{"time", "在吗"}));
    EXPECT_EQ(kinds(rows("g9")), (std::vector<std::string>{"time", "开会"}));
    auto u8 = chats().conversation("u8");
    ASSERT_NE(u8, nullptr);
    EXPECT_EQ(u8->textStr(), "在吗");
    EXPECT_EQ(u8->isRead(), "no");
    auto group = chats().conversation("g9");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->classify(), "1");
    EXPECT_EQ(group->gGroupName(), "教研组");
    EXPECT_TRUE(ui::Application::shared().scheduledLocalNotifications().empty()) << "chat notices are off";
}

TEST_F(OpenChatFixture, AFriendInvitationIsFiledUnderItsSenderAndNotShown) {
    {
        auto chats = this->chats();
        auto earlier = chats.conversationForWriting("u7");
        earlier->setGGroupName("旧群名");
        earlier->setOperation("op0");
        ASSERT_TRUE(chats.save());
    }
    open("u7");
    DataManager::sharedManager().isFriendListReload = false;
    app.broker->sendPrivate("u7", "u100", "VK:FriendInvationMsg",
                            R"({"content":"我是明妈","operation":"op1","userNickname":"明妈"})");
    waitForAnnouncements(1);

    EXPECT_EQ(kinds(screen->rows), std::vector<std::string>{"time"}) << "only the separator of the open chat";
    auto stored = rows("u7");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]->content(), "我是明妈");
    EXPECT_EQ(stored[1]->operation(), "op1");
    EXPECT_TRUE(DataManager::sharedManager().isFriendListReload);
    auto conversation = chats().conversation("u7");
    EXPECT_EQ(conversation->textStr(), "我是明妈");
    EXPECT_EQ(conversation->friendName(), "明妈");
    EXPECT_EQ(conversation->gGroupName(), "旧群名");
    EXPECT_EQ(conversation->operation(), "op0");
}

// The chat is left while the picture of a message is still on its way: the message is
// stored all the same, with its picture and its conversation row, and a text that the home
// tab receives meanwhile is stored after it (both receivers queue in arrival order).
TEST_F(OpenChatFixture, AMessageOnItsWayWhenTheChatGoesIsStillStoredAheadOfTheNext) {
    const auto png = gfx::Image::named("01_179").pngData();
    app.server.reply("/pics/slow.png",
                     support::ScriptedReply::text(std::string(png.begin(), png.end()), "image/png").delayed(1.0));
    // The main loop hears of each request the server gets.
    app.server.setRequestObserver([](const support::RecordedRequest&) { fnd::RunLoop::main().post([] {}); });
    open("u7");
    app.broker->sendPrivate("u7", "u100", "VK:ImgMsg", R"({"imageUriSmall":"/pics/slow.png"})");
    ASSERT_TRUE(app.runUntil([&] { return app.server.count("/pics/slow.png") == 1; }));
    app.ui.visibleNavigationController()->popViewController(false);
    std::weak_ptr<chattest::ChatRowsScreen> gone = screen;
    screen.reset();
    receiver.reset();
    // As a chat that leaves: the class home tab receives again.
    fnd::NotificationCenter::defaultCenter().post("msgInfoVCDealloc");
    say("u7", "看到图片了吗");
    waitForAnnouncements(2);

    EXPECT_TRUE(gone.expired());
    auto stored = rows("u7");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1]->imageData(), png);
    EXPECT_EQ(stored[2]->content(), "看到图片了吗");
    ASSERT_NE(chats().conversation("u7"), nullptr);
    EXPECT_EQ(chats().conversation("u7")->textStr(), "看到图片了吗");
}

// The teacher signs out while the picture of a message in the open chat is on its way: the
// message and the text behind it are filed under that teacher and listed in their
// conversations, but the chat is handed neither and no notice is raised; the next account sees
// nothing of them.
struct ChatSignOut : OpenChatFixture, ::testing::WithParamInterface<chattest::SignOutCase> {};

TEST_P(ChatSignOut, AMessageWaitingForItsPictureIsFiledUnderTheAccountThatReceivedItAndNotShown) {
    const chattest::SignOutCase& c = GetParam();
    IncomingMessageQueue::shared()->pictureTimeoutSeconds = c.pictureTimeoutSeconds;
    open("u7");
    const auto askedAt = receiveStuckPictureAndText("看到图片了吗");
    const size_t notices = ui::Application::shared().scheduledLocalNotifications().size();
    signOutWhilePictureIsOut(c, askedAt);

    EXPECT_TRUE(screen->rows.empty());
    EXPECT_EQ(screen->messagesHandled, 1) << "only the text that came before the sign-out";
    auto first = firstTeacher();
    auto stored = first.messagesOfConversation("u7");
    ASSERT_EQ(kinds(stored), (std::vector<std::string>{"time", "", "看到图片了吗"}));
    EXPECT_EQ(stored[1]->messageType(), "1");
    auto conversation = first.conversation("u7");
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(conversation->textStr(), "看到图片了吗");
    EXPECT_TRUE(conversations().empty()) << "the next account's conversation list";
    EXPECT_TRUE(rows("u7").empty());
    EXPECT_EQ(ui::Application::shared().scheduledLocalNotifications().size(), notices);
}

INSTANTIATE_TEST_SUITE_P(, ChatSignOut, ::testing::ValuesIn(chattest::kSignOutCases), chattest::signOutCaseName);
