// Messages published on the test broker reach the home tab and are stored on the main loop.

#include <gtest/gtest.h>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/HomeMessageReceiver.h"
#include "Classes/Message/ReceivedMessageRow.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Messaging/Client.h"
#include "Platform/Store/Key.h"
#include "Platform/UI/Application.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

struct ReceiverFixture : ::testing::Test {
    AppHarness app{AppHarness::Broker};
    int announced = 0;
    fnd::ObserverToken token;

    void SetUp() override {
        app.signInAs(Role::Teacher);  // messaging user "u100", owner key "zb100"
        ASSERT_TRUE(app.runUntil(
            [] { return im::Client::shared().connectionStatus() == im::ConnectionStatus::Connected; }));
        token = fnd::NotificationCenter::defaultCenter().addObserver(
            "newMessageNotification", [this](const fnd::Notification&) { ++announced; });
    }
    std::vector<std::shared_ptr<MessageModel>> rows(const std::string& conversation) {
        using store::Key;
        return DataManager::sharedManager().context->fetch<MessageModel>(
            {MessageModel::kEntityName, Key("extra") == conversation && Key("myTimeNumb") == "zb100", {{"textDate", true}}});
    }
    std::vector<std::shared_ptr<MessageListModel>> conversations() {
        return DataManager::sharedManager().context->fetch<MessageListModel>({MessageListModel::kEntityName});
    }
    void waitForAnnouncements(int count) {
        ASSERT_TRUE(app.runUntil([&] { return announced >= count; })) << announced;
        app.runUntilIdle();
    }
};

}  // namespace

TEST_F(ReceiverFixture, PrivateTextBecomesRowsOneNoticeAndTheNotification) {
    app.broker->sendPrivate("u7", "u100", "VK:TxtMsg",
                            R"({"content":"明天见","userNickname":"明妈","userImgSmall":"/h/s.png"})");
    waitForAnnouncements(1);

    auto stored = rows("u7");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->messageType(), "time");
    EXPECT_EQ(stored[1]->messageType(), "0");
    EXPECT_EQ(stored[1]->content(), "明天见");
    EXPECT_EQ(stored[1]->isSendOrGet(), "get");
    EXPECT_EQ(stored[1]->classify(), "0");
    auto list = conversations();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->aUnicode(), "u7");
    EXPECT_EQ(list[0]->friendName(), "明妈");
    EXPECT_EQ(list[0]->textStr(), "明天见");
    EXPECT_EQ(list[0]->isRead(), "no");
    EXPECT_EQ(list[0]->myTimeNum(), "zb100");

    const auto& notices = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].alertBody, "Tovira有一条消息");
    EXPECT_EQ(notices[0].applicationIconBadgeNumber, 1);
    EXPECT_EQ(DataManager::sharedManager().iconCount, 2);
    EXPECT_EQ(announced, 1);

    // A second message within the minute: no new separator, one conversation row still.
    app.broker->sendPrivate("u7", "u100", "VK:TxtMsg", R"({"content":"好的"})");
    waitForAnnouncements(2);
    EXPECT_EQ(rows("u7").size(), 3u);
    EXPECT_EQ(conversations().size(), 1u);
    EXPECT_EQ(ui::Application::shared().scheduledLocalNotifications().size(), 2u);
}

TEST_F(ReceiverFixture, GroupInvitationAndSystemMessages) {
    app.defaults().setInteger(1, "vibration");  // chat notices off before the tab loads again
    fnd::NotificationCenter::defaultCenter().post("vibration", nullptr, {{"vibration", 1}});
    app.runUntilIdle();
    app.broker->setGroups("u100", {"g9"});
    app.broker->flush();
    app.runUntil([] { return false; }, 0.5);  // the client follows its group list
    app.broker->sendGroup("u7", "g9", "VK:TxtMsg", R"({"content":"大家好","titlename":"大一班家长群"})");
    waitForAnnouncements(1);
    auto group = rows("g9");
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[1]->classify(), "1");
    EXPECT_EQ(group[1]->groupName(), "大一班家长群");
    EXPECT_TRUE(ui::Application::shared().scheduledLocalNotifications().empty());

    EXPECT_FALSE(DataManager::sharedManager().isFriendListReload);
    app.broker->sendPrivate("u8", "u100", "VK:FriendInvationMsg", R"({"content":"加个好友","operation":"op1"})");
    waitForAnnouncements(2);
    EXPECT_TRUE(DataManager::sharedManager().isFriendListReload);
    ASSERT_EQ(rows("u8").size(), 2u);
    EXPECT_EQ(rows("u8")[1]->operation(), "op1");
}

TEST(HomeReceiverLogic, TimeSeparatorTextAndSafeImageAddresses) {
    EXPECT_EQ(ReceivedMessageRow::decodeBase64("aGVs\nbG8="), "hello");
    struct Case {
        const char* path;
        const char* address;
    };
    for (const Case& c : {Case{"/upload/a.png", "http://img/upload/a.png"}, Case{"upload/a.png", ""},
                          Case{"//evil.com/a.png", ""}, Case{"/../etc/passwd", ""}, Case{"/@evil.com", ""},
                          Case{"", ""}, Case{"/a%2e%2e/b", ""}})
        EXPECT_EQ(DataManager::imageAddress("http://img", c.path), c.address) << c.path;
}

