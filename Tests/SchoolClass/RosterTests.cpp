// The class roster through the app against the stand-in server.

#include <gtest/gtest.h>

#include "Classes/SchoolClass/RosterInfoViewController.h"
#include "Classes/SchoolClass/RosterViewController.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// Stores class id 12 and its name under the keys the roster screen reads, then registers the
// student-list reply before opening the roster through its 班级名册 entry. Returns null when that
// entry cannot be tapped or when the visible controller is not a roster.
std::shared_ptr<RosterViewController> openRoster(AppHarness& app, const nlohmann::json& reply) {
    app.signInAs(Role::Teacher);
    app.defaults().setInteger(12, "TCClassesID");
    app.defaults().setString("大一班", "TCClassesName");
    app.server.reply("queryStudentList", reply);
    if (!app.ui.tap("班级名册")) return nullptr;
    app.runUntilIdle();
    return std::dynamic_pointer_cast<RosterViewController>(app.ui.visibleViewController());
}

}  // namespace

TEST(Roster, RowsWithBirthdaysAndBindingBadges) {
    AppHarness app;
    // Three pupils: one bound to an account, one with an empty binding list, and one whose
    // birthday and bindings are both null.
    auto roster = openRoster(app, {{"result", 1},
                                   {"returnResult",
                                    {{{"stuId", 1}, {"stuName", "小明"}, {"stuBirthday", "2012-05-01"},
                                      {"bindAccountList", {{{"aNickname", "明爸"}}}}},
                                     {{"stuId", 2}, {"stuName", "小红"}, {"stuBirthday", "2012-06-02"},
                                      {"bindAccountList", nlohmann::json::array()}},
                                     {{"stuId", 3}, {"stuName", "小刚"}, {"stuBirthday", nullptr},
                                      {"bindAccountList", nullptr}}}}});
    ASSERT_TRUE(roster);
    EXPECT_EQ(app.server.last("queryStudentList").form.at("classId"), "12");
    EXPECT_TRUE(app.ui.shows("小明"));
    EXPECT_TRUE(app.ui.shows("出生日期: 2012-06-02"));
    auto table = roster->rosterTableView();
    ASSERT_EQ(table->visibleCells().size(), 3u);
    // Only a non-empty binding list shows the 已绑定 badge. An empty list and a null list both
    // collapse the badge to zero width.
    EXPECT_EQ(table->cellForRow(0)->bindLabel->text(), "已绑定");
    EXPECT_EQ(table->cellForRow(1)->bindLabel->frame().size.width, 0);
    EXPECT_EQ(table->cellForRow(2)->bindLabel->frame().size.width, 0);
    EXPECT_FALSE(app.ui.shows("还没有花名册哦"));
    app.screenshot("roster");

    // The row with null fields still opens its own details, which carry that row's stuId of 3.
    ASSERT_TRUE(app.ui.tap("小刚"));
    app.runUntilIdle();
    auto details = std::dynamic_pointer_cast<RosterInfoViewController>(app.ui.visibleViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->model().stuId, 3);
}

TEST(Roster, EmptyRefusedAndFailedLists) {
    {
        AppHarness app;
        ASSERT_TRUE(openRoster(app, {{"result", 1}, {"returnResult", nlohmann::json::array()}}));
        EXPECT_TRUE(app.ui.shows("还没有花名册哦"));
    }
    {
        AppHarness app;
        // A refusal (result 0) shows its msg as a toast and also shows the empty-roster hint.
        ASSERT_TRUE(openRoster(app, {{"result", 0}, {"msg", "班级不存在"}}));
        EXPECT_EQ(app.ui.toastText().value_or(""), "班级不存在");
        EXPECT_TRUE(app.ui.shows("还没有花名册哦"));
    }
    {
        // The 500 case is set up by hand because its reply is a bare HTTP status rather than a
        // JSON body. The reply and the defaults are still in place before the tap.
        AppHarness app;
        app.signInAs(Role::Teacher);
        app.server.reply("queryStudentList", support::ScriptedReply::status(500));
        app.defaults().setInteger(12, "TCClassesID");
        app.defaults().setString("大一班", "TCClassesName");
        ASSERT_TRUE(app.ui.tap("班级名册"));
        app.runUntilIdle();
        // A failed request gets a fixed toast and, unlike a refusal, leaves the empty hint hidden.
        EXPECT_EQ(app.ui.toastText().value_or(""), "获取班级信息失败");
        EXPECT_FALSE(app.ui.shows("还没有花名册哦"));
    }
}
