// The kindergarten tab through the app: its rows and title by role, the gates of its rows,
// its own class choice and the screens its rows open.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "Classes/AppShell/MainTabBarController.h"
#include "Classes/Kindergarten/KinderCell.h"
#include "Classes/Kindergarten/KindergartenVController.h"
#include "Classes/Kindergarten/TeacherManageVController.h"
#include "Classes/Notice/TCDailyDietViewController.h"
#include "Classes/SchoolClass/ClassListVController.h"
#include "Classes/SchoolClass/ReviewStudentVController.h"
#include "Classes/SchoolClass/TCChooseClassViewController.h"
#include "Tests/Kindergarten/KindergartenTestSupport.h"

using namespace kinder;

namespace {

// The row names the tab shows, top to bottom.
std::vector<std::string> rowNames(AppHarness& app) {
    // Sorted by frame top, because findAll's order is not the on-screen order.
    auto cells = app.ui.findAll<KinderCell>();
    std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return a->frame().y() < b->frame().y(); });
    std::vector<std::string> names;
    for (auto& cell : cells) names.push_back(cell->nameLb->text());
    return names;
}

// Signs in; an account without a role is an administrator whose "type" is then taken away.
void signIn(AppHarness& app, std::optional<Role> role) {
    // An account without a role signs in as an employee, and then its "type" is set to 0.
    app.signInAs(role.value_or(Role::Employee));
    if (!role) {
        app.defaults().setInteger(0, "type");
        // The tab bar is rebuilt so that it reads the changed "type"; otherwise the tabs built at
        // sign-in would keep the employee's rows.
        app.delegate->window->setRootViewController(MainTabBarController::create());
        app.runUntilIdle();
    }
    openKindergartenTab(app);
}

// Two classes, ids 12 and 13, as the class chooser's "queryClassList" reply.
const nlohmann::json kClasses = ok({{{"claId", 12}, {"claName", "大一班"}}, {{"claId", 13}, {"claName", "中二班"}}});

}  // namespace

TEST(KindergartenTab, RowsTitleAndGatesByRole) {
    struct Case {
        std::optional<Role> role;
        std::vector<std::string> rows;
        std::string title;
        std::string gate;  // what each gated row says while nothing is chosen
        std::vector<std::string> gatedRows;
    };
    for (const Case& c : {
             // A manager who kept this tab's class but has no kindergarten (as after the short
             // sign-out) is stopped on every row, the recipe included.
             Case{Role::Manager, {"老师管理", "班级管理", "食谱"}, "请选择园所", "请先选择园所",
                  {"老师管理", "班级管理", "食谱"}},
             Case{Role::Employee, {"老师管理", "班级管理", "审核学员", "食谱"}, "请选择班级", "请先选择班级",
                  {"审核学员", "食谱"}},
             Case{Role::Teacher, {"审核学员", "食谱"}, "请选择班级", "请先选择班级", {"审核学员", "食谱"}},
             Case{std::nullopt, {"审核学员", "食谱"}, "您没有权限", "请先选择班级", {"审核学员", "食谱"}},
         }) {
        AppHarness app;
        // The stored class 12 does not lift the manager's gate: the title still asks for a
        // kindergarten, and every row is stopped.
        if (c.role == Role::Manager) app.defaults().setInteger(12, "TCClassesID1");
        signIn(app, c.role);
        SCOPED_TRACE(c.title + " " + std::to_string(c.rows.size()));
        EXPECT_EQ(rowNames(app), c.rows);
        auto tab = visible<KindergartenVController>(app);
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->titleText(), c.title);
        // For each gated row: the toast shows the gate text, the tab stays visible, and after a
        // little over one second the toast is gone.
        for (const auto& row : c.gatedRows) {
            ASSERT_TRUE(app.ui.tap(row)) << row;
            app.runUntilIdle();
            EXPECT_EQ(app.ui.toastText().value_or(""), c.gate) << row;
            EXPECT_EQ(visible<KindergartenVController>(app), tab) << row;
            app.advance(1.01);  // the tab's own toast lasts one second
            EXPECT_FALSE(app.ui.toastText().has_value()) << row;
        }
        // Tapping the title opens a chooser for any role. The region chooser is matched by class
        // name, since its type is not included here.
        ASSERT_TRUE(app.ui.tap(c.title));
        app.runUntilIdle();
        if (c.role) {
            EXPECT_TRUE(visible<TCChooseClassViewController>(app) || app.ui.visibleViewController()->className() ==
                                                                         "TCChooseRegionViewController");
        } else {
            // Without a role the title only shows "您没有权限", and the tab stays.
            EXPECT_EQ(app.ui.toastText().value_or(""), "您没有权限");
            EXPECT_EQ(visible<KindergartenVController>(app), tab);
        }
        if (c.role == Role::Employee) app.screenshot("kindergarten-tab-employee");
    }
}

TEST(KindergartenTab, ManagerRowsUseTheKindergartenChosenInAnyChooser) {
    AppHarness app;
    app.defaults().setInteger(12, "TCClassesID1");
    app.defaults().setString("大一班", "TCClassesName1");
    signIn(app, Role::Manager);
    // The monthly ranking's chooser was the last to choose: the tab's rows follow it.
    app.defaults().setInteger(101, "separateTCSchIdValue");
    EXPECT_EQ(visible<KindergartenVController>(app)->titleText(), "大一班");
    app.screenshot("kindergarten-tab-manager");

    app.server.reply("schoolTeacherList", ok(nlohmann::json::array({teacher(7, "王芳", 3)})));
    ASSERT_TRUE(app.ui.tap("老师管理"));
    app.runUntilIdle();
    auto teachers = visible<TeacherManageVController>(app);
    ASSERT_TRUE(teachers);
    EXPECT_TRUE(teachers->hidesBottomBarWhenPushed);
    EXPECT_EQ(teachers->schId(), 101);
    EXPECT_EQ(app.server.last("schoolTeacherList").form.at("schoolId"), "101");
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();

    ASSERT_TRUE(app.ui.tap("班级管理"));
    app.runUntilIdle();
    auto classes = visible<ClassListVController>(app);
    ASSERT_TRUE(classes);
    EXPECT_EQ(classes->schIdStr(), "101");
    EXPECT_EQ(app.server.last("queryClassList").form.at("schoolId"), "101");
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();

    // The recipe of the tab's class in the chosen kindergarten.
    ASSERT_TRUE(app.ui.tap("食谱"));
    app.runUntilIdle();
    auto recipe = visible<TCDailyDietViewController>(app);
    ASSERT_TRUE(recipe);
    EXPECT_TRUE(recipe->hidesBottomBarWhenPushed);
    // The recipe takes its class from "TCClassesID1" (12) and its kindergarten from the chooser
    // value (101).
    EXPECT_EQ(recipe->class_id, "12");
    EXPECT_EQ(recipe->school_id, std::optional<std::string>("101"));
    EXPECT_EQ(app.server.last("getRecipe").form.at("schoolId"), "101");
}

TEST(KindergartenTab, ClassChosenHereStaysApartFromTheHomeTabs) {
    AppHarness app;
    app.server.reply("queryClassList", kClasses);
    signIn(app, Role::Employee);
    ASSERT_TRUE(app.ui.tap("请选择班级"));
    app.runUntilIdle();
    ASSERT_TRUE(visible<TCChooseClassViewController>(app));
    // The employee's class list is asked for the account's "schoolId", which is 15 here.
    EXPECT_EQ(app.server.last("queryClassList").form.at("schoolId"), "15");
    ASSERT_TRUE(app.ui.tap("中二班"));
    app.runUntilIdle();
    app.advance(1);

    auto tab = visible<KindergartenVController>(app);
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->titleText(), "中二班");
    // The choice is stored only under the keys ending in "1". The keys without the "1" stay unset,
    // which keeps the home tab's choice apart from this one.
    EXPECT_EQ(app.defaults().integerForKey("TCClassesID1"), 13);
    EXPECT_EQ(app.defaults().stringForKey("TCClassesName1"), "中二班");
    EXPECT_FALSE(app.defaults().hasKey("TCClassesID"));
    EXPECT_FALSE(app.defaults().hasKey("TCClassesName"));

    app.server.reply("getApplyClassList", ok(nlohmann::json::array()));
    ASSERT_TRUE(app.ui.tap("审核学员"));
    app.runUntilIdle();
    auto review = visible<ReviewStudentVController>(app);
    ASSERT_TRUE(review);
    EXPECT_EQ(review->classId(), "13");
    EXPECT_EQ(app.server.last("getApplyClassList").form.at("classId"), "13");
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();

    // An administrator's teacher list is that of "schoolId" whatever the class.
    app.server.reply("schoolTeacherList", ok(nlohmann::json::array()));
    ASSERT_TRUE(app.ui.tap("老师管理"));
    app.runUntilIdle();
    // The teacher list ignores the chosen class 13 and asks for kindergarten 15.
    EXPECT_EQ(app.server.last("schoolTeacherList").form.at("schoolId"), "15");
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();

    // The recipe follows this tab's class too.
    ASSERT_TRUE(app.ui.tap("食谱"));
    app.runUntilIdle();
    auto recipe = visible<TCDailyDietViewController>(app);
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->class_id, "13");
    EXPECT_EQ(recipe->school_id, std::optional<std::string>("15"));
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();

    // The home tab still asks for its own class.
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(app.window()->rootViewController());
    // Index 0 is the home tab. It still shows its own prompt and not the class chosen on this tab.
    tabs->setSelectedIndex(0);
    app.runUntilIdle();
    EXPECT_TRUE(app.ui.shows("请选择班级"));
    EXPECT_FALSE(app.ui.shows("中二班"));
}

TEST(KindergartenTab, AdministratorWithoutSchoolIdOpensKindergartenScreensWithZero) {
    AppHarness app;
    app.signInAs(Role::Employee);
    // With "schoolId" removed, the class list request sends "0".
    app.defaults().removeObjectForKey("schoolId");
    openKindergartenTab(app);
    ASSERT_TRUE(app.ui.tap("班级管理"));
    app.runUntilIdle();
    ASSERT_TRUE(visible<ClassListVController>(app));
    EXPECT_EQ(app.server.last("queryClassList").form.at("schoolId"), "0");
}

TEST(KindergartenTab, TheNextAccountDoesNotInheritTheTabsClass) {
    AppHarness app;
    app.defaults().setInteger(13, "TCClassesID1");
    app.defaults().setString("中二班", "TCClassesName1");
    signIn(app, Role::Employee);
    EXPECT_EQ(visible<KindergartenVController>(app)->titleText(), "中二班");

    // The sign-in ends on a reply that says it is no longer valid; another teacher signs in.
    app.server.reply("schoolTeacherList", {{"result", 0}, {"errorCode", 99}});
    ASSERT_TRUE(app.ui.tap("老师管理"));
    app.runUntilIdle();
    EXPECT_EQ(app.rootClassName(), "LogAndRegViewController");
    app.advance(1.01);
    // The next account sees the tab's prompt again. The review row is gated and sends no
    // "getApplyClassList".
    signIn(app, Role::Teacher);
    EXPECT_EQ(visible<KindergartenVController>(app)->titleText(), "请选择班级");
    ASSERT_TRUE(app.ui.tap("审核学员"));
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "请先选择班级");
    EXPECT_EQ(app.server.count("getApplyClassList"), 0);
}
