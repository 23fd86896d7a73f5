// The class teachers and the two teacher pickers through the app against the stand-in server.

#include <algorithm>

#include <gtest/gtest.h>

#include "Classes/SchoolClass/ChangeViceTeachVController.h"
#include "Classes/SchoolClass/ClassTearchVController.h"
#include "Classes/SchoolClass/ViceCell.h"
#include "Classes/SchoolClass/changTearchVController.h"
#include "Tests/SchoolClass/ClassScreensSupport.h"

using namespace classes;

namespace {

// mainTeacher is sent as a string ("1" or "0"), unlike the numbers in the class-list tests.
// sfSchoolId 15 is what the teacher screen sends as schoolId.
nlohmann::json entry(int main, const std::string& name) {
    return {{"mainTeacher", std::to_string(main)}, {"sfName", name}, {"sfSchoolId", 15}};
}

// The kindergarten's teachers: B 11, C 12, D 13, E 14.
const nlohmann::json kKindergartenTeachers = nlohmann::json::array({{{"aId", 11}, {"sfName", "B"}},
                                                                    {{"aId", 12}, {"sfName", "C"}},
                                                                    {{"aId", 13}, {"sfName", "D"}},
                                                                    {{"aId", "14"}, {"sfName", "E"}}});

// This helper signs in as Employee, scripts the kindergarten's four teachers for schoolTeacherList
// and opens the screen for class "7". E's aId is the string "14", so every id read must accept
// strings as well as numbers.
std::shared_ptr<ClassTearchVController> openTeachers(AppHarness& app, const nlohmann::json& entries) {
    app.signInAs(Role::Employee);
    app.server.reply("schoolTeacherList", ok(kKindergartenTeachers));
    auto screen = ClassTearchVController::create();
    screen->setTearchArray(entries);
    screen->setClassIdStr("7");
    return pushOnKindergartenTab(app, screen);
}

// The row's detail label is read from the first subview's table, section 0. Row 0 holds the main
// teacher and row 1 the other teachers joined with commas.
std::string rowValue(ClassTearchVController& screen, int row) {
    auto table = std::dynamic_pointer_cast<ui::TableView>(screen.view()->subviews().front());
    return table->cellForRowAtIndexPath({0, row})->detailTextLabel()->text();
}

}  // namespace

TEST(ClassTeachers, MainAndOtherTeachersFromTheRecord) {
    AppHarness app;
    auto screen = openTeachers(app, {entry(1, "A"), entry(0, "B"), entry(0, "C")});
    ASSERT_TRUE(screen);
    EXPECT_EQ(rowValue(*screen, 0), "A");
    // B and C both have mainTeacher "0", so they are joined as "B,C" in record order.
    EXPECT_EQ(rowValue(*screen, 1), "B,C");
    // schoolId 15 matches the entries' sfSchoolId, not anything the sign-in sets.
    EXPECT_EQ(app.server.last("schoolTeacherList").form.at("schoolId"), "15");
    // teaArray holds all four kindergarten teachers from schoolTeacherList, not just the class's
    // three.
    EXPECT_EQ(screen->teaArray().size(), 4u);
    app.screenshot("class-teachers");

    AppHarness empty;
    auto none = openTeachers(empty, nlohmann::json::array());
    ASSERT_TRUE(none);
    EXPECT_EQ(rowValue(*none, 0), "");
    EXPECT_EQ(rowValue(*none, 1), "");
    // With no entries there is no sfSchoolId to read, so schoolId is left out of the request
    // entirely.
    EXPECT_FALSE(empty.server.last("schoolTeacherList").form.contains("schoolId"));
}

TEST(ClassTeachers, MainTeacherNameChangesOnlyWhenTheServerAgrees) {
    struct Case {
        support::ScriptedReply reply;
        std::string toast, shown;
    };
    // Each case is a reply, the expected toast and the expected main teacher afterwards. A "1"
    // given as a string still counts as success. A refusal shows its msg, and HTTP 500 shows
    // "修改失败". Only success changes the name from A to D.
    const std::vector<Case> cases = {{support::ScriptedReply::json({{"result", "1"}}), "修改成功", "D"},
                                     {support::ScriptedReply::json(refused("不能修改")), "不能修改", "A"},
                                     {support::ScriptedReply::status(500), "修改失败", "A"}};
    for (const auto& c : cases) {
        AppHarness app;
        auto screen = openTeachers(app, {entry(1, "A"), entry(0, "B")});
        ASSERT_TRUE(screen);
        app.server.reply("updateClassTeacher", c.reply);
        ASSERT_TRUE(app.ui.tap("主班老师"));
        app.runUntilIdle();
        // The "主班老师" row opens the main-teacher picker, changTearchVController.
        ASSERT_TRUE(visible<changTearchVController>(app));
        EXPECT_TRUE(app.ui.shows("修改主班老师"));
        if (c.shown == "D") app.screenshot("main-teacher-picker");

        ASSERT_TRUE(app.ui.tap("D"));
        app.runUntilIdle();
        // Picking a teacher returns to the class teacher screen whatever the reply is.
        EXPECT_EQ(visible<ClassTearchVController>(app), screen);
        const auto sent = app.server.last("updateClassTeacher").form;
        EXPECT_EQ(sent.at("classId"), "7");
        // D's aId is 13 in kKindergartenTeachers.
        EXPECT_EQ(sent.at("teacherAccountId"), "13");
        EXPECT_EQ(app.ui.toastText().value_or(""), c.toast);
        EXPECT_EQ(rowValue(*screen, 0), c.shown) << c.toast;
        // Changing the main teacher leaves the other-teachers row alone.
        EXPECT_EQ(rowValue(*screen, 1), "B");
    }
}

TEST(ClassTeachers, OtherTeacherPickerKeepsTheTeachersNotTouched) {
    AppHarness app;
    auto screen = openTeachers(app, {entry(1, "A"), entry(0, "B"), entry(0, "C")});
    ASSERT_TRUE(screen);
    ASSERT_TRUE(app.ui.tap("其他老师"));
    app.runUntilIdle();
    auto picker = visible<ChangeViceTeachVController>(app);
    ASSERT_TRUE(picker);
    // This collects the titles of the chosen ViceCells, sorted so cell order does not matter. For
    // example, chosen C then B gives "BC".
    auto marked = [&] {
        std::string out;
        for (auto& cell : app.ui.findAll<ViceCell>())
            if (cell->chosen()) out += cell->textLabel()->text();
        std::sort(out.begin(), out.end());
        return out;
    };
    // The picker starts with the class's current other teachers, B and C, already chosen.
    EXPECT_EQ(marked(), "BC");  // the class's current other teachers
    app.screenshot("other-teacher-picker");

    // Choose D, unchoose B, confirm: C stays, D joins.
    app.server.reply("updateClassTeacher", {{"result", 1}});
    ASSERT_TRUE(app.ui.tap("D"));
    ASSERT_TRUE(app.ui.tap("B"));
    // Each tap toggles a cell: D is chosen and B unchosen, leaving C and D.
    EXPECT_EQ(marked(), "CD");
    ASSERT_TRUE(app.ui.tap("完成"));
    app.runUntilIdle();
    // The chosen ids go out comma-joined under teacherAccountIds: C is 12 and D is 13. The single
    // teacherAccountId key used by the main-teacher picker must not appear.
    EXPECT_EQ(app.server.last("updateClassTeacher").form.at("teacherAccountIds"), "12,13");
    EXPECT_FALSE(app.server.last("updateClassTeacher").form.contains("teacherAccountId"));
    EXPECT_EQ(app.ui.toastText().value_or(""), "修改成功");
    // After success the row shows the new set, "C,D".
    EXPECT_EQ(rowValue(*screen, 1), "C,D");

    // Opening it again starts from the new set; a refusal leaves the shown names alone.
    app.advance(2);
    // Reopening starts from the set confirmed last time, not the original B and C.
    ASSERT_TRUE(app.ui.tap("其他老师"));
    app.runUntilIdle();
    EXPECT_EQ(marked(), "CD");
    app.server.reply("updateClassTeacher", refused("老师不存在"));
    ASSERT_TRUE(app.ui.tap("E"));
    ASSERT_TRUE(app.ui.tap("完成"));
    app.runUntilIdle();
    // E's string aId "14" is sent as 14 alongside 12 and 13.
    EXPECT_EQ(app.server.last("updateClassTeacher").form.at("teacherAccountIds"), "12,13,14");
    EXPECT_EQ(app.ui.toastText().value_or(""), "老师不存在");
    // After the refusal, its msg is the toast and the row still shows "C,D".
    EXPECT_EQ(rowValue(*screen, 1), "C,D");
}

TEST(ClassTeachers, ConfirmSendsOnceAndWaitsForTheTeacherList) {
    AppHarness app;
    app.signInAs(Role::Employee);
    // A refused teacher list leaves the screen without the kindergarten's teachers, and the
    // refusal's msg is shown as a toast.
    app.server.reply("schoolTeacherList", refused("园所不存在"));
    auto screen = ClassTearchVController::create();
    screen->setTearchArray(nlohmann::json::array({entry(1, "A"), entry(0, "B")}));
    screen->setClassIdStr("7");
    ASSERT_TRUE(pushOnKindergartenTab(app, screen));
    EXPECT_EQ(app.ui.toastText().value_or(""), "园所不存在");
    // Without the kindergarten's teachers "完成" could only send an empty set.
    app.advance(2);
    ASSERT_TRUE(app.ui.tap("其他老师"));
    app.runUntilIdle();
    // With no teacher list the "其他老师" row opens no picker.
    EXPECT_EQ(visible<ClassTearchVController>(app), screen);

    // A second "完成" while the first is under way sends nothing more.
    auto picker = ChangeViceTeachVController::create();
    // This picker is built and pushed directly, with no current teachers, so nothing in it is
    // chosen.
    picker->setViceTeachArray(kKindergartenTeachers);
    picker->setClasId("7");
    app.ui.visibleNavigationController()->pushViewController(picker, false);
    app.runUntilIdle();
    app.server.reply("updateClassTeacher", {{"result", 1}});
    // Both calls happen before runUntilIdle lets the first request finish.
    picker->btnClick();
    picker->btnClick();
    app.runUntilIdle();
    // Exactly one request goes out: the second confirm while the first is under way sends nothing.
    EXPECT_EQ(app.server.count("updateClassTeacher"), 1);
    // Nothing was chosen, so the id list is empty.
    EXPECT_EQ(app.server.last("updateClassTeacher").form.at("teacherAccountIds"), "");
}
