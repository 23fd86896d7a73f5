// Teacher management and the administrator list through the app against the stand-in server:
// the rows and their action panels, promoting, demoting and removing teachers, refusals, and
// actions that stay with the teacher a row shows.

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Kindergarten/InviteParentsViewController.h"
#include "Classes/Kindergarten/ManageTeacherCell.h"
#include "Classes/Kindergarten/TeacherManageVController.h"
#include "Classes/Kindergarten/setManagerVController.h"
#include "Tests/Kindergarten/KindergartenTestSupport.h"

using namespace kinder;

namespace {

std::shared_ptr<TeacherManageVController> openTeachers(AppHarness& app, const nlohmann::json& rows,
                                                       Role role = Role::Employee) {
    app.signInAs(role);
    app.server.enqueue("schoolTeacherList", ok(rows));
    auto teachers = TeacherManageVController::create();
    teachers->setSchId(15);
    return pushOnKindergartenTab(app, teachers);
}

// The cells shown, top to bottom.
std::vector<std::shared_ptr<ManageTeacherCell>> cells(AppHarness& app) {
    auto found = app.ui.findAll<ManageTeacherCell>();
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a->frame().y() < b->frame().y(); });
    return found;
}

bool panelOpen(AppHarness& app, size_t row) { return !cells(app).at(row)->bgView->isHidden(); }

bool tapRow(AppHarness& app, size_t row) {
    bool tapped = app.ui.tap(cells(app).at(row)->nameLb);
    app.runUntilIdle();
    return tapped;
}

}  // namespace

TEST(TeacherManage, RowsBadgesAndPanelsThatOpenAndCloseByTapCount) {
    AppHarness app;
    auto screen = openTeachers(app, {teacher(7, "王芳", 2), teacher(8, "李静", 3), teacher(9, "张丽", 3)});
    const auto asked = app.server.last("schoolTeacherList").form;
    EXPECT_EQ(asked.at("schoolId"), "15");
    EXPECT_EQ(asked.at("accountId"), "200");
    EXPECT_EQ(asked.at("accountToken"), "token-200");
    EXPECT_TRUE(app.ui.shows("教师管理"));
    EXPECT_TRUE(app.ui.shows("13800007"));
    auto rows = cells(app);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->nameLb->text(), "王芳");
    EXPECT_FALSE(rows[0]->ziLable->isHidden());
    EXPECT_EQ(rows[0]->setBtn->currentTitle(), "取消管理员");
    EXPECT_TRUE(rows[1]->ziLable->isHidden());
    EXPECT_EQ(rows[1]->setBtn->currentTitle(), "设置管理员");
    EXPECT_EQ(app.ui.findAll("设置").size(), 3u);

    ASSERT_TRUE(tapRow(app, 0));
    EXPECT_TRUE(panelOpen(app, 0));
    app.screenshot("teacher-manage-panel");
    ASSERT_TRUE(tapRow(app, 1));  // leaving a row closes its panel
    EXPECT_FALSE(panelOpen(app, 0));
    EXPECT_TRUE(panelOpen(app, 1));
    ASSERT_TRUE(tapRow(app, 0));  // its count was 1: this tap closes
    EXPECT_FALSE(panelOpen(app, 0));
    ASSERT_TRUE(tapRow(app, 0));
    EXPECT_TRUE(panelOpen(app, 0));
    EXPECT_EQ(app.server.count("schoolTeacherList"), 1);

    // "邀请" opens the invitation of teachers of this kindergarten; coming back asks nothing.
    ASSERT_TRUE(app.ui.tap("邀请"));
    app.runUntilIdle();
    auto invite = visible<InviteParentsViewController>(app);
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->managerBS(), "3");
    EXPECT_EQ(invite->schID(), "15");
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();
    EXPECT_EQ(visible<TeacherManageVController>(app), screen);
    EXPECT_EQ(app.server.count("schoolTeacherList"), 1);
}

TEST(TeacherManage, PromoteDemoteAndDeleteFormsAndTheirRefusals) {
    struct Case {
        size_t row;
        std::string button;
        std::string endpoint;
        FieldList form;
    };
    const nlohmann::json list = {teacher(7, "王芳", 2), teacher(8, "李静", 3)};
    const std::pair<std::string, std::string> id{"accountId", "200"}, token{"accountToken", "token-200"};
    for (const Case& c :
         {Case{1, "设置管理员", "setTeacherToEmployee", {id, token, {"schoolId", "15"}, {"teacherAccountId", "8"}}},
          Case{0, "取消管理员", "cancelEmployeeToTeacher", {id, token, {"teacherAccountId", "7"}}},
          Case{1, "删除", "deleteTeacher", {id, token, {"teacherAccountId", "8"}}}}) {
        SCOPED_TRACE(c.endpoint);
        AppHarness app;
        openTeachers(app, list);

        // Refused: its "msg" for a second, the list as it was.
        app.server.enqueue(c.endpoint, refused("没有权限"));
        ASSERT_TRUE(tapRow(app, c.row));
        ASSERT_TRUE(app.ui.tap(c.button));
        app.runUntilIdle();
        EXPECT_EQ(app.ui.toastText().value_or(""), "没有权限");
        EXPECT_FALSE(panelOpen(app, c.row));
        EXPECT_EQ(app.server.count("schoolTeacherList"), 1);
        EXPECT_EQ(cells(app).size(), 2u);
        app.advance(1.01);
        EXPECT_FALSE(app.ui.toastText().has_value());

        // Accepted: a promotion or demotion shows the list of its reply, a removal asks again.
        // The row was tapped once since it was shown: two taps open its panel again.
        ASSERT_TRUE(tapRow(app, c.row));
        const nlohmann::json after = {teacher(7, "王芳", c.endpoint == "setTeacherToEmployee" ? 2 : 3),
                                      teacher(8, "李静", c.endpoint == "setTeacherToEmployee" ? 2 : 3)};
        app.server.enqueue(c.endpoint, c.endpoint == "deleteTeacher" ? nlohmann::json{{"result", 1}} : ok(after));
        app.server.enqueue("schoolTeacherList", ok(nlohmann::json::array({teacher(7, "王芳", 2)})));
        ASSERT_TRUE(tapRow(app, c.row));
        ASSERT_TRUE(app.ui.tap(c.button));
        app.runUntilIdle();
        ASSERT_EQ(app.server.count(c.endpoint), 2);
        EXPECT_EQ(fieldsOf(app.server.last(c.endpoint)), c.form);
        EXPECT_FALSE(app.ui.toastText().has_value());
        if (c.endpoint == "deleteTeacher") {
            EXPECT_EQ(app.server.count("schoolTeacherList"), 2);
            EXPECT_EQ(cells(app).size(), 1u);
            EXPECT_FALSE(app.ui.shows("李静"));
        } else {
            EXPECT_EQ(app.server.count("schoolTeacherList"), 1);
            EXPECT_EQ(cells(app).at(c.row)->setBtn->currentTitle(), after[c.row]["type"] == 2 ? "取消管理员" : "设置管理员");
        }
    }
}

TEST(TeacherManage, ActionsStayWithTheTeacherTheRowShows) {
    AppHarness app;
    openTeachers(app, {teacher(7, "王芳", 3), teacher(8, "李静", 2)});

    // The promotion's reply lists the teachers in another order: the rows follow it, and the
    // next action on the first row acts on the teacher shown there now.
    app.server.enqueue("setTeacherToEmployee", ok({teacher(8, "李静", 2), teacher(7, "王芳", 2)}));
    ASSERT_TRUE(tapRow(app, 0));
    ASSERT_TRUE(app.ui.tap("设置管理员"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.last("setTeacherToEmployee").form.at("teacherAccountId"), "7");
    EXPECT_EQ(cells(app).at(0)->nameLb->text(), "李静");

    app.server.enqueue("cancelEmployeeToTeacher", ok({teacher(8, "李静", 3), teacher(7, "王芳", 2)}));
    ASSERT_TRUE(tapRow(app, 0));
    auto cancel = cells(app).at(0)->setBtn;
    EXPECT_EQ(cancel->currentTitle(), "取消管理员");
    // A second tap while the first is on its way sends nothing more.
    ASSERT_TRUE(app.ui.tap(cancel));
    ASSERT_TRUE(app.ui.tap(cells(app).at(0)->nameLb));
    ASSERT_TRUE(app.ui.tap(cells(app).at(0)->nameLb));
    ASSERT_TRUE(app.ui.tap(cells(app).at(0)->setBtn));
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("cancelEmployeeToTeacher"), 1);
    EXPECT_EQ(app.server.last("cancelEmployeeToTeacher").form.at("teacherAccountId"), "8");
}

TEST(TeacherManage, NullNameAndUnknownTypeShowAFreshRowThatPromotes) {
    AppHarness app;
    // The row first shows an administrator, then a reload brings a row with a null name and
    // an unknown type into the same cell.
    openTeachers(app, nlohmann::json::array({teacher(7, "王芳", 2)}));
    nlohmann::json odd = teacher(9, "", 5);
    odd["aRealname"] = nullptr;
    odd["atlOpenId"] = nullptr;
    app.server.enqueue("cancelEmployeeToTeacher", ok(nlohmann::json::array({odd})));
    ASSERT_TRUE(tapRow(app, 0));
    ASSERT_TRUE(app.ui.tap("取消管理员"));
    app.runUntilIdle();

    auto row = cells(app).at(0);
    EXPECT_EQ(row->nameLb->text(), "");
    EXPECT_EQ(row->phoneLb->text(), "");
    EXPECT_TRUE(row->ziLable->isHidden());
    EXPECT_EQ(row->setBtn->currentTitle(), "设为管理员");
    app.server.enqueue("setTeacherToEmployee", ok(nlohmann::json::array({odd})));
    ASSERT_TRUE(tapRow(app, 0));
    ASSERT_TRUE(app.ui.tap("设为管理员"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.last("setTeacherToEmployee").form.at("teacherAccountId"), "9");

    // An empty list leaves an empty table, no hint.
    app.server.enqueue("deleteTeacher", {{"result", 1}});
    app.server.enqueue("schoolTeacherList", ok(nlohmann::json::array()));
    ASSERT_TRUE(tapRow(app, 0));
    ASSERT_TRUE(app.ui.tap("删除"));
    app.runUntilIdle();
    EXPECT_TRUE(cells(app).empty());
}

TEST(TeacherManage, ManagerListShowsNicknamesAndIgnoresRefusals) {
    AppHarness app;
    app.signInAs(Role::Manager);
    app.server.enqueue("managerList", ok({{{"aId", 5}, {"aNickname", "芳芳老师"}}, {{"aId", 6}, {"aNickname", nullptr}}}));
    auto managers = pushOnKindergartenTab(app, setManagerVController::create());
    EXPECT_EQ(fieldsOf(app.server.last("managerList")), (FieldList{{"accountId", "300"}, {"accountToken", "token-300"}}));
    EXPECT_TRUE(app.ui.shows("设置管理员"));
    EXPECT_TRUE(app.ui.shows("芳芳老师"));
    EXPECT_EQ(managers->DataArray().size(), 2u);
    app.screenshot("manager-list");

    ASSERT_TRUE(app.ui.tap("邀请"));
    app.runUntilIdle();
    auto invite = visible<InviteParentsViewController>(app);
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->managerBS(), "4");
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();

    app.server.enqueue("managerList", refused("失败"));
    managers->getManagers();
    app.runUntilIdle();
    EXPECT_FALSE(app.ui.toastText().has_value());
    EXPECT_TRUE(app.ui.shows("芳芳老师"));
}
