// The group list of the messages tab and a group's member grid with its cache.

#include <gtest/gtest.h>

#include "Classes/Message/MessageInfoController.h"
#include "Classes/Message/FriendInfoViewController.h"
#include "Classes/Message/OfficialInfoViewController.h"
#include "Classes/Message/OfficialNumberViewController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Platform/Messaging/Client.h"
#include "Tests/Message/MessagesTabSupport.h"

using messages::ok;
using messages::person;

namespace {

// The second group has a null picture, which checks that a group without one is still listed.
const nlohmann::json kGroups = nlohmann::json::array(
    {{{"gId", 301}, {"gGroupName", "小一班家长群"}, {"ahImgNormal", "/images/groups/301.png"}},
     {{"gId", 302}, {"gGroupName", "教师群"}, {"ahImgNormal", nullptr}}});

// Every test starts signed in as a teacher. Member replies are chosen by the groupId form field:
// 301 answers with two members, and any other id answers with 李老师 alone.
struct GroupsFixture : ::testing::Test {
    AppHarness app;

    void SetUp() override {
        app.signInAs(Role::Teacher);
        // Each group answers with its own members.
        app.server.replyBy("queryGroupMemberList", [](const support::RecordedRequest& request) {
            if (request.form.at("groupId") == "301")
                return support::ScriptedReply::json(ok(nlohmann::json::array({person(11, "张老师"), person(12, "安安妈妈", 0)})));
            return support::ScriptedReply::json(ok(nlohmann::json::array({person(21, "李老师")})));
        });
    }

    // Pushes a member grid for the given group record onto the messages tab and returns it.
    std::shared_ptr<OfficialInfoViewController> openMembers(const nlohmann::json& group) {
        auto grid = OfficialInfoViewController::create();
        grid->setDataDic(group);
        messages::pushOnMessagesTab(app, grid);
        return grid;
    }
    // Lists the nicknames in the grid's data() order. For group 301 the reply gives 张老师 first, but
    // the grid shows 安安妈妈 first.
    std::vector<std::string> shownMembers(const OfficialInfoViewController& grid) {
        std::vector<std::string> names;
        for (const auto& member : grid.data()) names.push_back(member->aNickname());
        return names;
    }
    // Waiting 2.5 seconds after returning to the root lets each step's toast go, so the next
    // step's toastText check sees only its own toast.
    void leave() {
        app.ui.visibleNavigationController()->popToRootViewController(false);
        app.advance(2.5);  // toasts gone
    }
};

}  // namespace

// Each case uses a fresh harness, so the scripted reply and the request count start anew. A list
// gives no toast and no hint, and an empty list gives the hint. A refusal gives its toast and the
// hint, while a 500 gives the network toast without the hint.
TEST(Groups, GroupListFromItsSegmentWithTheHintForNoGroups) {
    struct Case {
        support::ScriptedReply reply;
        const char* toast;
        bool hint;
    };
    const Case cases[] = {{support::ScriptedReply::json(ok(kGroups)), nullptr, false},
                          {support::ScriptedReply::json(ok(nlohmann::json::array())), nullptr, true},
                          {support::ScriptedReply::json(messages::refused("请稍后再试")), "请稍后再试", true},
                          {support::ScriptedReply::status(500), "网络好像有点儿问题", false}};
    for (const Case& c : cases) {
        AppHarness fresh;
        fresh.signInAs(Role::Teacher);
        fresh.server.reply("queryAccountGroupList", c.reply);
        auto tab = messages::openMessagesTab(fresh);
        ASSERT_TRUE(fresh.ui.tap("群组"));
        fresh.runUntilIdle();
        auto groups = tab->officialNumberVC();
        EXPECT_EQ(fresh.ui.toastText().value_or(""), c.toast ? c.toast : "") << c.reply.body;
        EXPECT_EQ(!groups->tishiView()->isHidden(), c.hint) << c.reply.body;
        if (c.toast == nullptr && !c.hint) {
            EXPECT_TRUE(fresh.ui.shows("小一班家长群"));
            EXPECT_TRUE(fresh.ui.shows("教师群")) << "a group without a picture";
            fresh.screenshot("group-list");
        }
        // Shown again: redrawn, not asked again.
        groups->beginAppearanceTransition(true, false);
        groups->endAppearanceTransition();
        EXPECT_EQ(fresh.server.count("queryAccountGroupList"), 1);
        if (c.toast == nullptr && !c.hint) {
            // A group opens its chat, which is not pinned.
            ASSERT_TRUE(fresh.ui.tap("小一班家长群"));
            fresh.runUntilIdle();
            auto chat = messages::visible<MessageInfoController>(fresh);
            ASSERT_TRUE(chat);
            EXPECT_EQ(chat->sendUserName, "小一班家长群");
            // A group chat is marked "group" and receives the whole group record, picture field
            // included.
            EXPECT_EQ(chat->isGroup, "group");
            EXPECT_EQ(chat->groupDict, kGroups[0]);
            EXPECT_FALSE(im::Client::shared().isConversationOnTop(im::ConversationType::Private, chat->sendUserUnicode));
        }
    }
}

// The group list stands below the navigation bar, the tab bar's height shorter than the
// screen; scrolled to its end, the last of many groups lies whole above the tab bar.
TEST(Groups, TheListIsTheScreenLessTheTabBarHighAndItsLastGroupCanBeReached) {
    // Twelve groups are more than one screen can hold. The table starts at y 64 and is
    // screen.height − 49 high, and the last row, once scrolled to the end, must end no lower than
    // screen.height − 49 and no higher than 73 above that.
    AppHarness app;
    app.signInAs(Role::Teacher);
    auto many = nlohmann::json::array();
    for (int i = 1; i <= 12; ++i)
        many.push_back({{"gId", 400 + i}, {"gGroupName", "第" + std::to_string(i) + "群"}, {"ahImgNormal", nullptr}});
    app.server.reply("queryAccountGroupList", ok(many));
    auto tab = messages::openMessagesTab(app);
    ASSERT_TRUE(app.ui.tap("群组"));
    app.runUntilIdle();
    auto table = tab->officialNumberVC()->tableView();
    const gfx::Size screen = ui::Screen::size();
    EXPECT_EQ(table->frame(), (gfx::Rect{{0, 64}, {screen.width, screen.height - 49}}));

    table->setContentOffset(table->maximumOffset());
    const gfx::Rect last = table->convertRectTo(table->rectForRowAtIndexPath({0, 11}), app.window().get());
    EXPECT_LE(last.maxY(), screen.height - 49) << "above the tab bar";
    EXPECT_GE(last.maxY(), screen.height - 49 - 73) << "and nothing but free space below it";
    ASSERT_TRUE(app.ui.tap("第12群"));
    app.runUntilIdle();
    auto chat = messages::visible<MessageInfoController>(app);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->sendUserName, "第12群");
}

TEST_F(GroupsFixture, MembersAreKeptPerGroupAndPerAccount) {
    auto first = openMembers({{"gId", 301}, {"gGroupName", "小一班家长群"}});
    EXPECT_TRUE(app.ui.shows("小一班家长群"));
    EXPECT_EQ(shownMembers(*first), (std::vector<std::string>{"安安妈妈", "张老师"}));
    app.screenshot("group-members");
    leave();

    // A group id that arrives as text is sent as the same number.
    auto second = openMembers({{"gId", "302"}, {"gGroupName", "教师群"}});
    EXPECT_EQ(app.server.last("queryGroupMemberList").form.at("groupId"), "302");
    EXPECT_EQ(shownMembers(*second), (std::vector<std::string>{"李老师"}));
    leave();

    // Offline, each group shows its own kept members, never those loaded last.
    app.server.reply("queryGroupMemberList", support::ScriptedReply::status(500));
    auto again = openMembers({{"gId", "301"}, {"gGroupName", "小一班家长群"}});
    EXPECT_EQ(app.ui.toastText().value_or(""), "网络好像有点儿问题");
    EXPECT_EQ(shownMembers(*again), (std::vector<std::string>{"安安妈妈", "张老师"}));
    leave();

    // A refusal keeps the grid empty and the cache as it was.
    app.server.reply("queryGroupMemberList", messages::refused("群组已解散"));
    auto refused = openMembers({{"gId", 302}, {"gGroupName", "教师群"}});
    EXPECT_EQ(app.ui.toastText().value_or(""), "群组已解散");
    EXPECT_TRUE(refused->data().empty());
    EXPECT_EQ(refused->searchDate().size(), 1u);
    leave();

    // Another account on this device sees nothing of them.
    app.signInAs(Role::Manager);
    app.server.reply("queryGroupMemberList", support::ScriptedReply::status(500));
    EXPECT_TRUE(openMembers({{"gId", 301}, {"gGroupName", "小一班家长群"}})->data().empty());
}

// The text, null, empty, negative, spaced and fractional ids are all turned away before any
// request, so the server count stays at 0.
TEST_F(GroupsFixture, OnlyAWholeNumberIsSentAsTheGroupId) {
    for (const nlohmann::json& id : {nlohmann::json("abc"), nlohmann::json(nullptr), nlohmann::json(""),
                                     nlohmann::json(-3), nlohmann::json("30 1"), nlohmann::json(3.5)}) {
        auto grid = openMembers({{"gId", id}, {"gGroupName", "群"}});
        EXPECT_TRUE(grid->data().empty()) << id;
        leave();
    }
    EXPECT_EQ(app.server.count("queryGroupMemberList"), 0);
}

// Tapping 张老师 opens the person card for username user11. That member's relation brings both "发消息"
// and "解除好友".
TEST_F(GroupsFixture, AMemberOpensThePersonCard) {
    auto grid = openMembers({{"gId", 301}, {"gGroupName", "小一班家长群"}});
    ASSERT_TRUE(app.ui.tap("张老师"));
    app.runUntilIdle();
    auto card = messages::visible<FriendInfoViewController>(app);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->person().aUsername, "user11");
    EXPECT_TRUE(app.ui.shows("发消息"));
    EXPECT_TRUE(app.ui.shows("解除好友"));
}
