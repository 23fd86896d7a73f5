// The class creation form and its pickers through the app against the stand-in server.

#include <tuple>

#include <gtest/gtest.h>

#include "Classes/AppShell/TCChooseRegionViewController.h"
#include "Classes/Other/NSDate+WQCalendarLogic.h"
#include "Classes/SchoolClass/CalendarVController.h"
#include "Classes/SchoolClass/CreateClassVController.h"
#include "Classes/SchoolClass/GradeTearchVController.h"
#include "Classes/SchoolClass/SemesterVController.h"
#include "Classes/SchoolClass/seleteNianjiVController.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Screen.h"
#include "Tests/SchoolClass/ClassScreensSupport.h"

using namespace classes;

namespace {

// All four replies the form may ask for are scripted up front. myInstitution gives school 15 and
// province "3", which later go out as schoolId and provinceId. Grade ids mix a number (1) and a
// string ("2"). The second teacher has a null nickname, which leaves its row blank in the teacher
// picker.
std::shared_ptr<CreateClassVController> openForm(AppHarness& app, Role role) {
    app.signInAs(role);
    app.server.reply("myInstitution", ok({{"schId", 15}, {"schName", "阳光幼儿园"}, {"schProvinceId", "3"}}));
    app.server.reply("getGradeList", ok({{{"gradeId", 1}, {"gradeName", "小班"}}, {{"gradeId", "2"}, {"gradeName", "大班"}}}));
    app.server.reply("getTermList", ok(nlohmann::json::array({{{"termId", 5}, {"termName", "2015秋季"}}})));
    app.server.reply("schoolTeacherList",
                     ok({{{"aId", 41}, {"aNickname", "王老师"}}, {{"aId", 42}, {"aNickname", nullptr}}}));
    return pushOnKindergartenTab(app, CreateClassVController::create());
}

// Picks a row of the picker opened by the form's row `formRow`.
void pick(AppHarness& app, const std::string& formRow, const std::string& choice) {
    // A gtest ASSERT inside this void helper only returns from the helper; the calling test keeps
    // running with the failure recorded.
    ASSERT_TRUE(app.ui.tap(formRow));
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.tap(choice)) << formRow;
    app.runUntilIdle();
}

// The field is tapped to open its date sheet, the wheels are turned to `day`, and `button` is
// pressed. The sheet must be gone afterwards, whichever button closed it.
void chooseDate(AppHarness& app, const std::shared_ptr<ui::TextField>& field, const std::shared_ptr<ui::DatePicker>& wheels,
                const std::string& day, const std::string& button) {
    // Layout runs first so the tap hits the field where it is now drawn.
    app.ui.layout();
    ASSERT_TRUE(app.ui.tap(field));
    ASSERT_TRUE(app.ui.shows("确定"));
    // The wheels are turned programmatically instead of by gestures; dateFromString parses the
    // yyyy-mm-dd text.
    wheels->turnToDate(*NSDate_WQCalendarLogic::dateFromString(day));
    ASSERT_TRUE(app.ui.tap(button));
    app.runUntilIdle();
    EXPECT_FALSE(app.ui.shows("确定"));
}

void fillEverything(AppHarness& app, CreateClassVController& form) {
    // For a non-Manager, tapping "所属园所" asks myInstitution and fills the kindergarten in place. It
    // comes first because the grade and teacher rows refuse to open without one.
    ASSERT_TRUE(app.ui.tap("所属园所"));
    app.runUntilIdle();
    pick(app, "选择年级", "大班");
    pick(app, "选择学期", "2015秋季");
    pick(app, "添加老师", "王老师");
    app.ui.layout();
    ASSERT_TRUE(app.ui.type(form.classNameTF, "大一班"));
    ASSERT_TRUE(app.ui.type(form.studentsNumbTF, "30"));
    chooseDate(app, form.startTimeTF, form.datePicker, "2015-09-01", "确定");
    chooseDate(app, form.endTimeTF, form.endPicker, "2016-01-20", "确定");
}

}  // namespace

TEST(CreateClass, FilledFormHandsItsValuesToTheCourseCalendar) {
    AppHarness app;
    auto form = openForm(app, Role::Teacher);
    ASSERT_TRUE(form);
    fillEverything(app, *form);
    // provinceId "3" is the schProvinceId from the myInstitution reply.
    EXPECT_EQ(app.server.last("getGradeList").form.at("provinceId"), "3");
    EXPECT_EQ(app.server.last("schoolTeacherList").form.at("schoolId"), "15");
    for (const char* shown : {"阳光幼儿园", "大班", "2015秋季", "王老师"}) EXPECT_TRUE(app.ui.shows(shown)) << shown;
    EXPECT_EQ(form->startTimeTF->text(), "2015-09-01");
    EXPECT_EQ(form->endTimeTF->text(), "2016-01-20");
    app.screenshot("create-class");

    ASSERT_TRUE(app.ui.tap("下一步"));
    // The direct nextStep call comes right after the tap, before runUntilIdle, to model a second
    // tap while the first push is still pending.
    form->nextStep();  // a second tap opens nothing more
    app.runUntilIdle();
    auto calendar = visible<CalendarVController>(app);
    ASSERT_TRUE(calendar);
    // Three controllers means the tab's root, the form and a single calendar.
    EXPECT_EQ(app.ui.visibleNavigationController()->viewControllers().size(), 3u);
    // The calendar receives the dates as the text that was in the fields.
    EXPECT_EQ(calendar->startStr, "2015-09-01");
    EXPECT_EQ(calendar->endStr, "2016-01-20");
    // The ids are passed as strings. gradeIDStr is "2" from the string grade id, and tearchIDStr
    // is "41", the aId of "王老师".
    EXPECT_EQ(calendar->dict, (nlohmann::json{{"renshu", "30"}, {"className", "大一班"}, {"schoolIDStr", "15"},
                                              {"gradeIDStr", "2"}, {"SemesterIDStr", "5"}, {"tearchIDStr", "41"}}));
}

TEST(CreateClass, NextStepRefusesAnIncompleteForm) {
    AppHarness app;
    auto form = openForm(app, Role::Employee);
    ASSERT_TRUE(form);
    fillEverything(app, *form);
    // Each entry clears one value. A zero id counts as not chosen, just as an empty text counts as
    // not filled.
    const std::vector<std::pair<std::string, std::function<void()>>> gaps = {
        {"class name", [&] { form->classNameTF->setText(""); }},
        {"class size", [&] { form->studentsNumbTF->setText(""); }},
        {"start", [&] { form->startTimeTF->setText(""); }},
        {"end", [&] { form->endTimeTF->setText(""); }},
        {"kindergarten", [&] { form->schoolID = 0; }},
        {"grade", [&] { form->gradeID = 0; }},
        {"term", [&] { form->SemesterID = 0; }},
        {"teacher", [&] { form->tearchID = 0; }},
    };
    for (const auto& [name, makeGap] : gaps) {
        // All eight values are saved before each round so the form can be made complete again.
        // That way each round tests exactly one gap.
        auto keep = std::make_tuple(form->classNameTF->text(), form->studentsNumbTF->text(), form->startTimeTF->text(),
                                    form->endTimeTF->text(), form->schoolID, form->gradeID, form->SemesterID,
                                    form->tearchID);
        makeGap();
        ASSERT_TRUE(app.ui.tap("下一步"));
        app.runUntilIdle();
        EXPECT_EQ(app.ui.toastText().value_or(""), "请先完善信息") << name;
        EXPECT_EQ(visible<CreateClassVController>(app), form) << name;
        // std::tie with std::ignore restores only the ids; the texts need setText, which the next
        // lines call.
        std::tie(std::ignore, std::ignore, std::ignore, std::ignore, form->schoolID, form->gradeID, form->SemesterID,
                 form->tearchID) = keep;
        form->classNameTF->setText(std::get<0>(keep));
        form->studentsNumbTF->setText(std::get<1>(keep));
        form->startTimeTF->setText(std::get<2>(keep));
        form->endTimeTF->setText(std::get<3>(keep));
        // The clock is moved on 2 between rounds, so each round checks its own "请先完善信息" toast.
        app.advance(2);
    }
}

TEST(CreateClass, GradeAndTeacherNeedAKindergartenFirst) {
    AppHarness app;
    auto form = openForm(app, Role::Teacher);
    ASSERT_TRUE(form);
    // Before a kindergarten is chosen, both rows answer with "请先选择园所" and open nothing.
    for (const char* row : {"选择年级", "添加老师"}) {
        ASSERT_TRUE(app.ui.tap(row));
        app.runUntilIdle();
        EXPECT_EQ(app.ui.toastText().value_or(""), "请先选择园所") << row;
        EXPECT_EQ(visible<CreateClassVController>(app), form) << row;
        app.advance(2);
    }
    // Neither refusal sent a request.
    EXPECT_EQ(app.server.count("getGradeList"), 0);
    EXPECT_EQ(app.server.count("schoolTeacherList"), 0);
    // The term needs nothing.
    pick(app, "选择学期", "2015秋季");
    // Term id 5 comes from the getTermList reply, which needs no kindergarten.
    EXPECT_EQ(form->SemesterID, 5);

    // A kindergarten reply that names none changes nothing.
    app.server.reply("myInstitution", {{"result", 1}, {"returnResult", nullptr}});
    // This reply has result 1 but a null returnResult.
    ASSERT_TRUE(app.ui.tap("所属园所"));
    app.runUntilIdle();
    // schoolID stays 0 and schoolName stays empty when the reply names no kindergarten.
    EXPECT_EQ(form->schoolID, 0);
    EXPECT_EQ(form->schoolName, "");
}

TEST(CreateClass, ManagerChoosesTheKindergartenInTheChooser) {
    AppHarness app;
    auto form = openForm(app, Role::Manager);
    ASSERT_TRUE(form);
    ASSERT_TRUE(app.ui.tap("所属园所"));
    app.runUntilIdle();
    // A Manager gets the region chooser instead of a myInstitution request.
    auto chooser = visible<TCChooseRegionViewController>(app);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->separate, 0);
    EXPECT_EQ(chooser->a, 111);
    EXPECT_EQ(app.server.count("myInstitution"), 0);

    // The test plays the chooser's callbacks itself instead of tapping through it.
    auto delegate = chooser->delegate.lock();
    ASSERT_TRUE(delegate);
    // The callback passes kindergarten 21 with its name; getSchoolInfo then passes province 6.
    // These values later go out as schoolId and provinceId.
    delegate->viewControllerWithRegionViewController(*chooser, 21, "星星幼儿园");
    delegate->getSchoolInfo(6);
    // The chooser is popped without animation so the form is on top again before the picks.
    app.ui.visibleNavigationController()->popViewController(false);
    app.runUntilIdle();
    EXPECT_TRUE(app.ui.shows("星星幼儿园"));
    pick(app, "选择年级", "小班");
    EXPECT_EQ(app.server.last("getGradeList").form.at("provinceId"), "6");
    pick(app, "添加老师", "王老师");
    EXPECT_EQ(app.server.last("schoolTeacherList").form.at("schoolId"), "21");
    // tearchID 41 is the aId of "王老师".
    EXPECT_EQ(form->tearchID, 41);
}

TEST(CreateClass, DateSheetWritesOnConfirmOnly) {
    AppHarness app;
    auto form = openForm(app, Role::Teacher);
    ASSERT_TRUE(form);
    // The first choice, confirmed with "确定", writes the date into the field.
    chooseDate(app, form->startTimeTF, form->datePicker, "2015-12-28", "确定");
    EXPECT_EQ(form->startTimeTF->text(), "2015-12-28");
    // A second choice closed with "取消" keeps the earlier date.
    chooseDate(app, form->startTimeTF, form->datePicker, "2016-03-01", "取消");
    EXPECT_EQ(form->startTimeTF->text(), "2015-12-28");
    // The date fields take no typing.
    app.ui.layout();
    // type returns false on a date field and the text stays empty.
    EXPECT_FALSE(app.ui.type(form->endTimeTF, "x"));
    EXPECT_EQ(form->endTimeTF->text(), "");
}

// A date field's sheet: its bar runs from edge to edge right above the wheels, with "确定" at
// the right edge, and the row being dated stays in sight above it, back in place afterwards.
TEST(CreateClass, DateSheetBarSpansTheScreenAndLeavesItsRowInSight) {
    AppHarness app;
    auto form = openForm(app, Role::Teacher);
    ASSERT_TRUE(form);
    auto window = app.window();
    // The screen width is used to check both the grey bar and the confirm button reach the right
    // edge.
    const double width = ui::Screen::size().width;
    // Each entry is a date field, its wheels and the title of its row.
    const std::tuple<std::shared_ptr<ui::TextField>, std::shared_ptr<ui::DatePicker>, const char*> sheets[] = {
        {form->startTimeTF, form->datePicker, "开课时间"}, {form->endTimeTF, form->endPicker, "结束时间"}};
    for (const auto& [field, wheels, row] : sheets) {
        SCOPED_TRACE(row);
        app.ui.layout();
        auto title = app.ui.find(row);
        ASSERT_TRUE(title);
        // The title's frame in window coordinates is saved to compare after the sheet closes.
        const gfx::Rect before = title->convertRectTo(title->bounds(), window.get());
        ASSERT_TRUE(app.ui.tap(field));
        app.ui.layout();
        // This renders at scale 1.0, so one point is one pixel and pixel columns run 0 to width -
        // 1.
        const gfx::Image shot = ui::Renderer::render(window, 1.0);
        const gfx::Rect wheelsFrame = wheels->convertRectTo(wheels->bounds(), window.get());
        // The bar is taken to be the 44 points right above the wheels; row barTop + 2 is sampled
        // just inside it.
        const int barTop = int(wheelsFrame.minY()) - 44;
        int grey = 0;
        for (int x = 0; x < int(width); ++x)
            if (shot.pixel(x, barTop + 2) == gfx::Color::rgb255(247, 247, 247)) ++grey;
        // Every column in that row must be grey 247, 247, 247, so the bar spans the whole width.
        EXPECT_EQ(grey, int(width));
        auto confirm = app.ui.find("确定");
        ASSERT_TRUE(confirm);
        // The confirm button's right edge must equal the screen width.
        EXPECT_EQ(confirm->convertRectTo(confirm->bounds(), window.get()).maxX(), width);
        // The title's bottom must not go below the bar's top, so the row stays in sight while the
        // sheet is up.
        EXPECT_LE(title->convertRectTo(title->bounds(), window.get()).maxY(), barTop);
        ASSERT_TRUE(app.ui.tap("取消"));
        app.runUntilIdle();
        app.ui.layout();
        // After "取消" the title is back at exactly the frame it had before.
        EXPECT_EQ(title->convertRectTo(title->bounds(), window.get()), before);
    }
}

TEST(CreateClass, TeacherPickerShowsRefusalAndNamelessRows) {
    AppHarness app;
    auto form = openForm(app, Role::Teacher);
    ASSERT_TRUE(form);
    ASSERT_TRUE(app.ui.tap("所属园所"));
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.tap("添加老师"));
    app.runUntilIdle();
    auto picker = visible<GradeTearchVController>(app);
    ASSERT_TRUE(picker);
    // Both teachers are listed, including the one whose nickname is null.
    ASSERT_EQ(picker->rows().size(), 2u);
    auto table = std::dynamic_pointer_cast<ui::TableView>(picker->view()->subviews().front());
    // The null aNickname shows as empty text in row 1.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "");
    app.screenshot("teacher-list");
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();

    // The refusal replaces the earlier list reply for the next request.
    app.server.reply("schoolTeacherList", refused("园所不存在"));
    ASSERT_TRUE(app.ui.tap("添加老师"));
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "园所不存在");
    // After a refusal the picker still opens, but with no rows, and the refusal's msg is the
    // toast.
    EXPECT_TRUE(visible<GradeTearchVController>(app)->rows().empty());
}
