// The notification settings and the feedback form, opened from the personal tab.

#include <gtest/gtest.h>

#include "Classes/Personal/FeedbackVController.h"
#include "Classes/Personal/SystemSetViewCell.h"
#include "Classes/Personal/SystemSetViewController.h"
#include "Classes/SchoolClass/ClassMainViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Messaging/Client.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Tests/Personal/PersonalSupport.h"

using namespace personal;

namespace {

std::shared_ptr<ClassMainViewController> homeTab(AppHarness& app) {
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(app.window()->rootViewController());
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().at(0));
    return std::dynamic_pointer_cast<ClassMainViewController>(nav->viewControllers().front());
}

}  // namespace

TEST(NotificationSettings, TheSwitchSetsQuietHoursStoresAndAnnouncesTheChoice) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    auto& client = im::Client::shared();
    // im::Client::shared() outlives each test, so quiet hours are cleared first and each step's
    // expected state starts from none.
    client.removeConversationNotificationQuietHours(nullptr, nullptr);
    std::vector<nlohmann::json> announced;
    // Records the userInfo of every "vibration" notice so each tap's announcement can be compared.
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(
        "vibration", [&](const fnd::Notification& n) { announced.push_back(n.userInfo); });
    openPersonalTab(app);
    app.ui.tap("系统设置");
    app.runUntilIdle();
    auto screen = visible<SystemSetViewController>(app);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(app.ui.shows("通知管理"));
    EXPECT_TRUE(app.ui.shows("  以上设置针对于好友聊天和班级群"));
    auto cell = std::dynamic_pointer_cast<SystemSetViewCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labelText()->text(), "消息通知");
    auto toggle = cell->switchView();
    EXPECT_TRUE(toggle->isOn());  // nothing stored: notices on

    struct Step {
        bool on;
        int stored;
        std::optional<im::QuietHours> quietHours;
    };
    // Off stores 1 and sets quiet hours; on stores 2 and clears them. Each tap must also post one
    // notice carrying the stored value and update the home tab's vibrationOn.
    const Step steps[] = {{false, 1, im::QuietHours{"00:00:00", 1439}}, {true, 2, std::nullopt}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.on ? "on" : "off");
        app.ui.tap(toggle);
        app.runUntilIdle();
        EXPECT_EQ(toggle->isOn(), step.on);
        EXPECT_EQ(app.defaults().integerForKey("vibration"), step.stored);
        EXPECT_EQ(client.quietHours(), step.quietHours);
        ASSERT_FALSE(announced.empty());
        EXPECT_EQ(announced.back(), (nlohmann::json{{"vibration", step.stored}}));
        EXPECT_EQ(homeTab(app)->vibrationOn(), step.on);
    }
    // Two taps, so exactly two announcements: no repeat per tap.
    EXPECT_EQ(announced.size(), 2u);

    // The row shows what is stored each time it is drawn.
    app.defaults().setInteger(1, "vibration");
    // Forces the cell to be redrawn after the stored value is changed behind the screen's back. A
    // stored 1 must show the switch off.
    screen->tableView()->reloadData();
    EXPECT_FALSE(std::dynamic_pointer_cast<SystemSetViewCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}))
                     ->switchView()
                     ->isOn());
}

// Each test starts on the feedback screen, reached from the personal tab as a teacher. A fatal
// ASSERT in SetUp makes gtest skip the test body.
struct FeedbackFixture : ::testing::Test {
    AppHarness app;
    std::shared_ptr<FeedbackVController> screen;

    void SetUp() override {
        app.signInAs(Role::Teacher);
        app.server.reply("getAccountInfo", ok(accountInfo({{"isManager", 0}, {"type", 3}})));
        openPersonalTab(app);
        app.ui.tap("意见反馈");
        app.runUntilIdle();
        screen = visible<FeedbackVController>(app);
        ASSERT_TRUE(screen);
    }
    // Taps submit and drains all work, so the toast and any request can be checked at once.
    void submit() {
        app.ui.tap("提交");
        app.runUntilIdle();
    }
};

TEST_F(FeedbackFixture, TheGreyHintGoesAtTheFirstCharacterAndIsNeverSent) {
    EXPECT_FALSE(screen->hidesBottomBarWhenPushed);  // the tab bar stays
    auto text = screen->contTF();
    EXPECT_EQ(text->text(), "");
    // The hint is a separate label over the empty text view, told apart from it by colour.
    auto hint = labelShowing(app, FeedbackVController::kHint);  // grey, not the text's black
    ASSERT_TRUE(hint);
    EXPECT_NE(hint->textColor(), text->textColor());
    // The hint alone, nothing or blanks are no feedback.
    submit();
    EXPECT_EQ(app.ui.toastText().value_or(""), "请输入您的意见");
    // Lets the earlier toast expire so the next check reads the new one.
    app.advance(1.5);
    ASSERT_TRUE(app.ui.type(text, "  "));
    EXPECT_FALSE(app.ui.shows(FeedbackVController::kHint));
    submit();
    EXPECT_EQ(app.ui.toastText().value_or(""), "请输入您的意见");
    // Neither the empty text nor blanks may reach the server.
    EXPECT_EQ(app.server.count("accountReward"), 0);
    app.ui.clearText(text);
    EXPECT_TRUE(app.ui.shows(FeedbackVController::kHint));

    // What the user types is what the server receives.
    app.advance(1.5);
    ASSERT_TRUE(app.ui.type(text, "Great app"));
    EXPECT_FALSE(app.ui.shows(FeedbackVController::kHint));
    app.server.reply("accountReward", ok(nlohmann::json::object()));
    submit();
    ASSERT_EQ(app.server.count("accountReward"), 1);
    EXPECT_EQ(app.server.last("accountReward").form.at("content"), "Great app");
}

// The refusal, the failure and the success are each queued once with enqueue, so each submit
// consumes its own reply. The count of 3 at the end shows the ignored double tap sent nothing.
TEST_F(FeedbackFixture, ARefusalOrAFailureKeepsTheTextAndASuccessCloses) {
    auto text = screen->contTF();
    app.ui.clearText(text);
    ASSERT_TRUE(app.ui.type(text, "希望增加班级相册的批量下载"));
    // Return both ends editing and inserts a newline, which stays in the text and is sent with it.
    app.ui.pressReturn(text);  // a line break closes the keyboard
    EXPECT_FALSE(text->isEditing());
    const std::string typed = "希望增加班级相册的批量下载\n";
    EXPECT_EQ(text->text(), typed);

    // The 0.2 s delay keeps the request in flight while the second tap comes.
    app.server.enqueue("accountReward", support::ScriptedReply::json(refused("内容不能少于十个字")).delayed(0.2));
    app.ui.tap("提交");
    app.ui.tap("提交");  // on its way: ignored
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("accountReward"), 1);
    const auto sent = app.server.last("accountReward");
    EXPECT_EQ(sent.form.at("accountId"), "100");
    EXPECT_EQ(sent.form.at("accountToken"), "token-100");
    EXPECT_EQ(sent.form.at("clientType"), "2");
    EXPECT_EQ(sent.form.at("content"), typed);
    EXPECT_EQ(sent.form.at("OSType"), "2");
    EXPECT_EQ(app.ui.toastText().value_or(""), "内容不能少于十个字");
    EXPECT_EQ(visible<FeedbackVController>(app), screen);
    EXPECT_EQ(text->text(), typed);
    app.advance(1.5);

    app.server.enqueue("accountReward", support::ScriptedReply::status(500));
    submit();
    EXPECT_EQ(app.ui.toastText(), std::nullopt);
    EXPECT_EQ(visible<FeedbackVController>(app), screen);
    EXPECT_EQ(text->text(), typed);

    app.server.enqueue("accountReward", ok(nlohmann::json::object()));
    submit();
    EXPECT_EQ(app.server.count("accountReward"), 3);
    EXPECT_EQ(app.ui.toastText().value_or(""), "提交成功");
    EXPECT_TRUE(visible<PersonalViewController>(app));
}
