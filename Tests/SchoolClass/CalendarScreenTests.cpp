// The course calendar screen through the app against the stand-in server: the creation form's
// values and the chosen days go out with "addClass", taps choose days, a month is drawn.

#include <gtest/gtest.h>

#include "Classes/SchoolClass/CalendarDayCell.h"
#include "Classes/SchoolClass/CalendarMonthHeaderView.h"
#include "Classes/SchoolClass/CalendarVController.h"
#include "Classes/SchoolClass/CreateClassVController.h"
#include "Classes/Other/NSDate+WQCalendarLogic.h"
#include "Platform/UI/NavigationController.h"
#include "Tests/Support/App/AppHarness.h"
#include "Tests/SchoolClass/ClassScreensSupport.h"

namespace {

// The creation form's fields as setDict passes them to the screen; addClass sends them under other
// names, for example SemesterIDStr as termId and tearchIDStr as teacherAccountId.
const nlohmann::json kForm = {{"renshu", "30"},       {"className", "大一班"},
                                                  {"schoolIDStr", "15"},   {"gradeIDStr", "3"},
                                                  {"SemesterIDStr", "7"},  {"tearchIDStr", "40"}};

// The weekdays of September 2015.
std::vector<std::string> septemberWeekdays() {
    // Lists the start month's dates in yyyy-MM-dd form without its eight weekend days, which gives
    // the 22 days chosen in advance for a period covering that month.
    std::vector<std::string> days;
    const std::set<int> weekend = {5, 6, 12, 13, 19, 20, 26, 27};
    for (int d = 1; d <= 30; ++d) {
        if (weekend.count(d)) continue;
        char text[16];
        std::snprintf(text, sizeof text, "2015-09-%02d", d);
        days.push_back(text);
    }
    return days;
}

std::vector<std::string> curriculum(const support::RecordedRequest& request) {
    // Reads the curriculum entries in index order and stops at the first missing index, so a gap
    // would cut the list short.
    std::vector<std::string> days;
    for (int i = 0; request.form.contains("curriculum[" + std::to_string(i) + "].currDate"); ++i)
        days.push_back(request.form.at("curriculum[" + std::to_string(i) + "].currDate"));
    return days;
}

struct CalendarScreenFixture : ::testing::Test {
    AppHarness app;
    std::shared_ptr<CalendarVController> screen;

    // The creation form pushes the screen with the period and the class form.
    void open(const std::string& start, const std::string& end) {
        app.signInAs(Role::Teacher);
        app.runUntilIdle();
        screen = CalendarVController::create();
        screen->setStartStr(start);
        screen->setEndStr(end);
        screen->setDict(kForm);
        app.ui.visibleNavigationController()->pushViewController(screen, false);
        app.runUntilIdle();
        ASSERT_EQ(app.ui.visibleViewController(), screen);
    }

    // The month's own entry of a day (filler days have no index path here).
    ui::IndexPath pathOf(uint64_t year, uint64_t month, uint64_t day) const {
        const auto& months = screen->calendarMonth();
        // Sections are months and items are grid entries, so the path is the month's index and the
        // record's position; fillers are skipped because they repeat days of the neighbouring
        // months.
        for (size_t s = 0; s < months.size(); ++s)
            for (size_t i = 0; i < months[s].size(); ++i) {
                const auto& r = *months[s][i];
                if (r.style != CalendarDayModel::Filler && r.year == year && r.month == month && r.day == day)
                    return {int(s), int(i)};
            }
        throw std::out_of_range("day not in the grid");
    }
    std::shared_ptr<CalendarDayCell> cellAt(ui::IndexPath ip) {
        // Scrolls the item into view and lays out first, so the collection view has a cell built
        // for it before it is asked for one.
        screen->collectionView()->scrollToItemAtIndexPath(ip, ui::CollectionViewScrollPosition::CenteredVertically, false);
        app.ui.layout();
        return std::dynamic_pointer_cast<CalendarDayCell>(screen->collectionView()->cellForItemAtIndexPath(ip));
    }
    std::shared_ptr<CalendarDayCell> cellOf(uint64_t month, uint64_t day, uint64_t year = 2015) {
        return cellAt(pathOf(year, month, day));
    }
    void tapDay(uint64_t month, uint64_t day) {
        auto cell = cellOf(month, day);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(app.ui.tap(cell));
    }
    std::vector<std::string> chosen() const {
        std::vector<std::string> days;
        // dateArray holds the chosen records in the order they were chosen, which is the order the
        // curriculum is sent in.
        for (const auto& r : screen->dateArray()) days.push_back(r->toString());
        return days;
    }
};

}  // namespace

// The screen opens on the start month with the period's weekdays chosen; the delayed reply keeps
// the first "完成" in flight, so the second tap sends nothing.
TEST_F(CalendarScreenFixture, CreatesClassWithFormAndWeekdaysOfPeriodOnce) {
    open("2015-09-01", "2015-10-01");
    EXPECT_TRUE(app.ui.shows("2015年 9月"));
    EXPECT_EQ(chosen(), septemberWeekdays());

    app.server.reply("addClass", support::ScriptedReply::json({{"result", 1}, {"msg", "ok"}}).delayed(0.3));
    ASSERT_TRUE(app.ui.tap("完成"));
    EXPECT_EQ(app.ui.toastText().value_or(""), "创建中");
    app.ui.tap("完成");  // in flight: ignored
    app.runUntilIdle();

    ASSERT_EQ(app.server.count("addClass"), 1);
    const auto request = app.server.last("addClass");
    const std::map<std::string, std::string> expected = {
        {"accountId", "100"},      {"schoolId", "15"},        {"gradeId", "3"},           {"termId", "7"},
        {"teacherAccountId", "40"}, {"personCount", "30"},     {"className", "大一班"},
        {"startDate", "2015-09-01"}, {"endDate", "2015-10-01"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(request.form.at(name), value) << name;
    EXPECT_FALSE(request.form.at("accountToken").empty());
    EXPECT_GE(std::stoll(request.form.at("unionCheck")), 1'400'000'000LL);
    // 22 weekdays of September; the end date, 1 October, is no course day
    EXPECT_EQ(curriculum(request), septemberWeekdays());

    // On success a toast appears and the navigation stack goes back to a single screen.
    EXPECT_EQ(app.ui.toastText().value_or(""), "创建成功");
    EXPECT_NE(app.ui.visibleViewController(), screen);
    EXPECT_EQ(app.ui.visibleNavigationController()->viewControllers().size(), 1u);
}

// Taps toggle days: removing a chosen day hides its marker and shows its number, choosing it again
// appends it to dateArray, a weekend day can be chosen and turns Ordinary when removed, and filler
// cells ignore taps.
TEST_F(CalendarScreenFixture, TapsChooseAndRemoveDaysInTheOrderSent) {
    open("2015-09-01", "2015-10-01");

    tapDay(9, 2);  // chosen in advance: removed, shows its number without the marker
    auto cell = cellOf(9, 2);
    EXPECT_EQ(cell->dayLabel()->text(), "2");
    EXPECT_TRUE(cell->imgview()->isHidden());
    EXPECT_EQ(chosen().size(), 21u);
    tapDay(9, 2);  // chosen again: goes to the end
    EXPECT_FALSE(cellOf(9, 2)->imgview()->isHidden());

    // A weekend day inside the period starts as Weekend, not Chosen.
    EXPECT_EQ(screen->calendarMonth()[0][pathOf(2015, 9, 5).row]->style, CalendarDayModel::Weekend);
    tapDay(9, 5);  // a weekend day of the period is chosen...
    EXPECT_FALSE(cellOf(9, 5)->imgview()->isHidden());
    EXPECT_EQ(chosen().back(), "2015-09-05");
    tapDay(9, 5);  // ...and removed again, to an ordinary day
    EXPECT_EQ(screen->calendarMonth()[0][pathOf(2015, 9, 5).row]->style, CalendarDayModel::Ordinary);

    // A filler day (30 August, first entry of September) does nothing.
    auto filler = cellAt({0, 0});
    ASSERT_TRUE(filler);
    EXPECT_TRUE(filler->dayLabel()->isHidden());
    app.ui.tap(filler);
    EXPECT_EQ(screen->calendarMonth()[0][0]->style, CalendarDayModel::Filler);

    // A chosen Teachers' Day shows the holiday in orange with the marker.
    auto teachers = cellOf(9, 10);
    EXPECT_EQ(teachers->dayLabel()->text(), "教师节");
    EXPECT_EQ(teachers->dayLabel()->textColor(), gfx::Color::orange());
    EXPECT_FALSE(teachers->imgview()->isHidden());

    app.server.reply("addClass", {{"result", 1}});
    app.ui.tap("完成");
    app.runUntilIdle();
    // The re-chosen day was appended, so it is sent last while the first weekday stays first: 21
    // kept days plus that one make 22.
    auto sent = curriculum(app.server.last("addClass"));
    ASSERT_EQ(sent.size(), 22u);
    EXPECT_EQ(sent.back(), "2015-09-02");
    EXPECT_EQ(sent.front(), "2015-09-01");
}

// A refused create toasts the server's msg and keeps the screen and the choice; a retry after the
// toast hides sends a new unionCheck with the same curriculum.
TEST_F(CalendarScreenFixture, RefusalKeepsTheChoiceAndRetrySendsANewUnionCheck) {
    open("2015-09-01", "2015-10-01");
    tapDay(9, 5);
    const auto before = chosen();

    app.server.reply("addClass", support::ScriptedReply::json({{"result", 0}, {"msg", "班级名称已存在"}}).delayed(0.2));
    app.ui.tap("完成");
    app.ui.tap("完成");
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("addClass"), 1);
    EXPECT_EQ(app.ui.toastText().value_or(""), "班级名称已存在");
    EXPECT_EQ(app.ui.visibleViewController(), screen);
    EXPECT_EQ(chosen(), before);
    EXPECT_FALSE(cellOf(9, 5)->imgview()->isHidden());
    const auto firstCheck = app.server.last("addClass").form.at("unionCheck");

    app.advance(2.5);  // the toast hides
    EXPECT_FALSE(app.ui.toastText().has_value());
    app.server.reply("addClass", {{"result", 1}});
    app.ui.tap("完成");
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("addClass"), 2);
    EXPECT_NE(app.server.last("addClass").form.at("unionCheck"), firstCheck);
    EXPECT_EQ(curriculum(app.server.last("addClass")), before);
    EXPECT_NE(app.ui.visibleViewController(), screen);
}

// A 500 answer shows no toast, keeps the screen and its 22 days, and lets the next tap send again.
TEST_F(CalendarScreenFixture, FailedRequestOnlyEndsTheBusyMessage) {
    open("2015-09-01", "2015-10-01");
    app.server.reply("addClass", support::ScriptedReply::status(500));
    app.ui.tap("完成");
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("addClass"), 1);
    EXPECT_FALSE(app.ui.toastText().has_value());
    EXPECT_EQ(app.ui.visibleViewController(), screen);
    EXPECT_EQ(chosen().size(), 22u);

    app.ui.tap("完成");  // the screen takes a new tap after the failure
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("addClass"), 2);
}

// A one-day period chooses only its first day; removing it leaves dateArray empty, so "完成" toasts
// a request for dates and no addClass goes out.
TEST_F(CalendarScreenFixture, NoChosenDayAsksForDatesAndSendsNothing) {
    open("2015-09-01", "2015-09-02");
    ASSERT_EQ(chosen(), std::vector<std::string>{"2015-09-01"});
    tapDay(9, 1);
    app.ui.tap("完成");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "请选择上课日期");
    EXPECT_EQ(app.server.count("addClass"), 0);
}

TEST_F(CalendarScreenFixture, MonthHeaderSticksUntilItsLastRowPushesItUp) {
    open("2015-09-01", "2015-10-01");
    auto collection = screen->collectionView();
    const double inset = collection->contentInset().top;
    // September: header 0-65, five rows of 70 to 415; October's header from 415.
    struct Case {
        double visibleTop;  // content offset plus the top inset
        double septemberY;
        double octoberY;
    };
    // Each case scrolls so that visibleTop is the top of the visible area: the first header
    // follows it until its bottom, 65 lower, reaches the end of its rows at 415, so it stops at
    // 350, while the next month's header stays at 415 until the visible top passes it.
    for (const Case& c : {Case{0, 0, 415}, Case{100, 100, 415}, Case{300, 300, 415}, Case{380, 350, 415},
                          Case{500, 350, 500}}) {
        collection->setContentOffset({0, c.visibleTop - inset});
        collection->layoutIfNeeded();
        auto september = collection->supplementaryViewForElementKind(ui::CollectionElementKindSectionHeader, {0, 0});
        auto october = collection->supplementaryViewForElementKind(ui::CollectionElementKindSectionHeader, {1, 0});
        // Once the pushed-up header lies wholly above the visible top it is not checked, as it may
        // no longer be laid out.
        if (c.septemberY + 65 > c.visibleTop) {
            ASSERT_TRUE(september) << c.visibleTop;
            EXPECT_DOUBLE_EQ(september->frame().minY(), c.septemberY) << c.visibleTop;
        }
        ASSERT_TRUE(october) << c.visibleTop;
        EXPECT_DOUBLE_EQ(october->frame().minY(), c.octoberY) << c.visibleTop;
    }
}

// Lunar names stay in the model: a day with a festival shows the festival's name and other days
// show their number.
TEST_F(CalendarScreenFixture, DaysShowHolidaysButNoLunarNames) {
    open("2015-02-16", "2015-03-06");
    app.screenshot("calendar-february-2015");
    EXPECT_TRUE(app.ui.shows("2015年 2月"));
    auto springFestival = cellOf(2, 19);  // 正-初一
    EXPECT_EQ(springFestival->model()->Chinese_calendar, "初一");
    EXPECT_EQ(springFestival->dayLabel()->text(), "春节");
    auto ordinary = cellOf(2, 20);
    EXPECT_EQ(ordinary->model()->Chinese_calendar, "初二");
    EXPECT_EQ(ordinary->dayLabel()->text(), "20");
    EXPECT_FALSE(app.ui.shows("初二")) << "the lunar name is kept in the model only";
    EXPECT_EQ(cellOf(3, 5)->dayLabel()->text(), "元宵");
}

TEST_F(CalendarScreenFixture, DaysPastTheLunarTableStillShowTheirHolidays) {
    // Lunar 2100, the last year of the table, ends in February 2101.
    open("2101-03-01", "2101-03-08");
    app.screenshot("calendar-march-2101");
    // The exclusive end day is not chosen but still shows its solar holiday, and a day beyond the
    // lunar table has an empty lunar name.
    EXPECT_EQ(cellOf(3, 8, 2101)->dayLabel()->text(), "妇女节");
    EXPECT_EQ(cellOf(3, 2, 2101)->model()->Chinese_calendar, "");
    EXPECT_EQ(chosen().size(), 5u);  // 1 to 7 March without the weekend
}

// The whole creation: the form's values, through "下一步" and the calendar, to "addClass".
TEST(CreateClassFlow, FormThroughCalendarCreatesTheClass) {
    using classes::ok;
    // Each lookup the form makes gets a one-entry reply, so every choice list offers a single
    // entry that is picked by its title.
    AppHarness app;
    app.signInAs(Role::Teacher);
    app.server.reply("myInstitution", ok({{"schId", 15}, {"schName", "阳光幼儿园"}, {"schProvinceId", "3"}}));
    app.server.reply("getGradeList", ok({{{"gradeId", 2}, {"gradeName", "大班"}}}));
    app.server.reply("getTermList", ok({{{"termId", 5}, {"termName", "2015秋季"}}}));
    app.server.reply("schoolTeacherList", ok({{{"aId", 41}, {"aNickname", "王老师"}}}));
    auto form = classes::pushOnKindergartenTab(app, CreateClassVController::create());
    ASSERT_TRUE(form);

    ASSERT_TRUE(app.ui.tap("所属园所"));
    app.runUntilIdle();
    // The school row is only tapped; the grade, term and teacher rows each open a list whose
    // single entry is then tapped.
    for (const auto& [row, choice] : std::vector<std::pair<std::string, std::string>>{
             {"选择年级", "大班"}, {"选择学期", "2015秋季"}, {"添加老师", "王老师"}}) {
        ASSERT_TRUE(app.ui.tap(row));
        app.runUntilIdle();
        ASSERT_TRUE(app.ui.tap(choice)) << row;
        app.runUntilIdle();
    }
    app.ui.layout();
    ASSERT_TRUE(app.ui.type(form->classNameTF, "大一班"));
    ASSERT_TRUE(app.ui.type(form->studentsNumbTF, "30"));
    // Each date field opens its wheels, which are turned to the day and confirmed with "确定",
    // setting the period's start and end.
    for (const auto& [field, wheels, day] :
         {std::tuple{form->startTimeTF, form->datePicker, "2015-09-01"}, std::tuple{form->endTimeTF, form->endPicker, "2015-10-01"}}) {
        app.ui.layout();
        ASSERT_TRUE(app.ui.tap(field));
        wheels->turnToDate(*NSDate_WQCalendarLogic::dateFromString(day));
        ASSERT_TRUE(app.ui.tap("确定"));
        app.runUntilIdle();
    }
    // "下一步" pushes the calendar screen, and the ids sent to addClass come from the entries picked
    // on the form: grade 2, term 5, teacher 41.
    ASSERT_TRUE(app.ui.tap("下一步"));
    app.runUntilIdle();
    ASSERT_TRUE(classes::visible<CalendarVController>(app));
    EXPECT_TRUE(app.ui.shows("2015年 9月"));

    app.server.reply("addClass", {{"result", 1}});
    ASSERT_TRUE(app.ui.tap("完成"));
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("addClass"), 1);
    const auto request = app.server.last("addClass");
    const std::map<std::string, std::string> expected = {
        {"schoolId", "15"},     {"gradeId", "2"},           {"termId", "5"},
        {"teacherAccountId", "41"}, {"personCount", "30"}, {"className", "大一班"},
        {"startDate", "2015-09-01"}, {"endDate", "2015-10-01"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(request.form.at(name), value) << name;
    EXPECT_EQ(curriculum(request), septemberWeekdays());
    EXPECT_EQ(app.ui.toastText().value_or(""), "创建成功");
    // After the create, the navigation stack is back to a single screen.
    EXPECT_EQ(app.ui.visibleNavigationController()->viewControllers().size(), 1u);
}
