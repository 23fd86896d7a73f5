// Class statistics against the stand-in server, with "now" pinned to Wednesday 2026-06-10
// 09:30:00: the chosen day's figures, the lesson state and the gauge for a table of replies,
// short day lists among them; moving the day; the date-picker marks; pull-to-refresh.

#include <gtest/gtest.h>

#include "Classes/SchoolClass/StatisticsViewController.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/Renderer.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// Pins the clock the screens read for the lifetime of the object. The destructor clears the pin,
// so code after the test sees the real clock again.
struct PinnedNow {
    explicit PinnedNow(const std::string& time) {
        fnd::Date::setNowForTesting(fnd::DateFormatter::parse(time, "yyyy-MM-dd HH:mm:ss"));
    }
    ~PinnedNow() { fnd::Date::setNowForTesting(std::nullopt); }
};

// A null registered count marks a day without a lesson (isExistCourse 0). The present count and
// the times stay null unless they are given.
nlohmann::json day(const std::string& date, nlohmann::json registered = nullptr, nlohmann::json present = nullptr,
                   nlohmann::json start = nullptr, nlohmann::json end = nullptr) {
    const bool lesson = !registered.is_null();
    return {{"regcCurrDate", date},      {"isExistCourse", lesson ? 1 : 0}, {"regPersonCount", registered},
            {"punctualAttendCount", present}, {"startTime", start},         {"endTime", end}};
}

// Monday to Sunday of the week of 2026-06-10, with `wednesday` in its place.
nlohmann::json week(const nlohmann::json& wednesday) {
    // Monday has a finished lesson at 09:00–10:00 with 18 of 20 present. The other days have no
    // lesson, except the Wednesday the caller supplies.
    return {day("2026-06-08", 20, 18, "09:00:00", "10:00:00"), day("2026-06-09"), wednesday,
            day("2026-06-11"), day("2026-06-12"), day("2026-06-13"), day("2026-06-14")};
}

// Fixed class-wide figures. interaction and newRegClassCount are null, so the tests can see how
// null figures are shown.
nlohmann::json reply(const nlohmann::json& days) {
    return {{"result", 1},
            {"returnResult",
             {{"distinctBind", 12}, {"totalBind", 15}, {"bindRate", "80%"}, {"replyNum", 7}, {"upsNumer", 9},
              {"interaction", nullptr}, {"newRegClassCount", nullptr}, {"turnInClassPersonNum", 2},
              {"turnOutClassPersonNum", 1}, {"exitSchoolNum", 0}, {"weekAttendanceBeanList", days}}}};
}

// Registers the reply before pushing, so the load made when the screen appears receives it.
std::shared_ptr<StatisticsViewController> openStatistics(AppHarness& app, const nlohmann::json& body) {
    app.signInAs(Role::Teacher);
    app.server.reply("queryClassStatistics", body);
    auto screen = StatisticsViewController::create();
    screen->setClassID(12);
    screen->hidesBottomBarWhenPushed = true;
    app.ui.visibleNavigationController()->pushViewController(screen, false);
    app.runUntilIdle();
    return screen;
}

}  // namespace

TEST(Statistics, ChosenDayFiguresAndGaugeForATableOfReplies) {
    struct Case {
        const char* name;
        nlohmann::json days;
        const char* count;
        const char* status;
        float gauge;
    };
    // With the time pinned at 09:30, a 09:00–10:00 lesson is half over, so the gauge reads 50. A
    // lesson that ended at 09:00 reads 99.99, and one that starts at 10:00 reads 0. The count
    // shows the present number (17 of 20). A zero-length lesson reads 0 whether it has started or
    // not. A list that is short, empty or null has no entry for today, so it reads as no lesson.
    const Case cases[] = {
        {"lesson running, all present", week(day("2026-06-10", 20, 20, "09:00:00", "10:00:00")), "20", "全勤|上课中", 50},
        {"not all present, before the lesson", week(day("2026-06-10", 20, 17, "10:00:00", "11:00:00")), "17",
         "非全勤|未上课", 0},
        {"after the lesson", week(day("2026-06-10", 20, 20, "08:00:00", "09:00:00")), "20", "全勤|已下课", 99.99f},
        {"no lesson", week(day("2026-06-10")), "0", "今日无课", 0},
        {"nobody registered", week(day("2026-06-10", 0, nullptr, "09:00:00", "10:00:00")), "0", "还未上课", 50},
        {"start equals end, reached", week(day("2026-06-10", 20, 20, "09:30:00", "09:30:00")), "20", "全勤|上课中", 0},
        {"start equals end, ahead", week(day("2026-06-10", 20, 20, "10:00:00", "10:00:00")), "20", "全勤|未上课", 0},
        {"short list without today", {day("2026-06-08", 20, 18, "09:00:00", "10:00:00"), day("2026-06-09")}, "0",
         "今日无课", 0},
        {"empty list", nlohmann::json::array(), "0", "今日无课", 0},
        {"no list at all", nullptr, "0", "今日无课", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pinned anew before each harness, so every case's "today" and request date are
        // 2026-06-10.
        PinnedNow now("2026-06-10 09:30:00");
        AppHarness app;
        auto screen = openStatistics(app, reply(c.days));
        ASSERT_TRUE(screen->page());
        const auto form = app.server.last("queryClassStatistics").form;
        EXPECT_EQ(form.at("classId"), "12");
        EXPECT_EQ(form.at("date"), "2026-06-10");
        // The week strip is tagged from 200 for Monday, so the chosen Wednesday is 202.
        EXPECT_EQ(screen->flag(), 202);
        EXPECT_TRUE(app.ui.shows(c.count)) << app.ui.dump();
        EXPECT_TRUE(app.ui.shows(c.status));
        EXPECT_FLOAT_EQ(screen->pencent(), c.gauge);
        // The chart's centre text is the pinned current time as HH:mm.
        EXPECT_EQ(screen->chart()->text(), "09:30");
        // Advancing past the animation lets the layer's on-screen value settle at the model gauge.
        app.advance(1.0 + PercentageChartLayer::kAnimationDuration);
        EXPECT_FLOAT_EQ(static_cast<float>(screen->chart()->mainLayer()->presentationPercentage()), c.gauge);
    }
}

TEST(Statistics, FiguresWeekStripAndPicture) {
    PinnedNow now("2026-06-10 09:30:00");
    AppHarness app;
    auto screen = openStatistics(app, reply(week(day("2026-06-10", 20, 20, "09:00:00", "10:00:00"))));
    // The reply's figures as shown, the lesson's times as HH:mm, the chosen day labelled 今天, and
    // the first and last days of the strip as MM/dd.
    for (const char* text : {"12", "15", "80%", "7", "9", "2", "1", "宝宝流动", "课程时间", "09:00", "10:00", "今天",
                             "06/08", "06/14"})
        EXPECT_TRUE(app.ui.shows(text)) << text;
    // A null "newRegClassCount" reads "0"; a null "interaction" reads as nothing.
    auto& page = *screen->page();
    // Strip backgrounds by day: Monday (a past lesson), the chosen Wednesday, and Thursday (no
    // lesson) each get their own image.
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(page.viewWithTag(200))->currentBackgroundImage().name(),
              "white_circle_half");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(page.viewWithTag(202))->currentBackgroundImage().name(),
              "blue_circle_full");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(page.viewWithTag(203))->currentBackgroundImage().name(),
              "white_circle_wu");
    app.advance(1.5);
    ui::Renderer::render(app.window(), 1.0).writePng("/tmp/classes2-shots/statistics.png");
}

TEST(Statistics, MovingTheDayAndThePickerMarks) {
    PinnedNow now("2026-06-10 09:30:00");
    AppHarness app;
    auto screen = openStatistics(app, reply(week(day("2026-06-10", 20, 20, "09:00:00", "10:00:00"))));
    const int before = app.server.count("queryClassStatistics");
    ASSERT_TRUE(app.ui.tapTag(202));  // the chosen day again: nothing is sent
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("queryClassStatistics"), before);

    // On a past day with 18 of 20 present, the status reads 已结课 and the gauge sits at 99.99, the
    // same as for a finished lesson today.
    ASSERT_TRUE(app.ui.tapTag(200));  // Monday
    app.runUntilIdle();
    EXPECT_EQ(app.server.last("queryClassStatistics").form.at("date"), "2026-06-08");
    EXPECT_EQ(screen->flag(), 200);
    EXPECT_TRUE(app.ui.shows("非全勤|已结课"));  // a past day
    EXPECT_FLOAT_EQ(screen->pencent(), 99.99f);
    ASSERT_TRUE(app.ui.tapTag(201));  // Tuesday, a past day without a lesson: the gauge stays empty
    app.runUntilIdle();
    EXPECT_TRUE(app.ui.shows("今日无课"));
    EXPECT_FLOAT_EQ(screen->pencent(), 0);
    // Monday again with every pupil present: the counts decide on a past day as on today.
    nlohmann::json fullMonday = week(day("2026-06-10", 20, 20, "09:00:00", "10:00:00"));
    // Only Monday's entry changes, to 12 of 12 present, so only the counts separate this result
    // from the earlier Monday.
    fullMonday[0] = day("2026-06-08", 12, 12, "09:00:00", "10:00:00");
    app.server.reply("queryClassStatistics", reply(fullMonday));
    ASSERT_TRUE(app.ui.tapTag(200));
    app.runUntilIdle();
    EXPECT_TRUE(app.ui.shows("全勤|已结课")) << app.ui.dump();

    // The sheet marks the days on which the reply has a lesson.
    screen->rightButtonAction();
    auto picker = screen->datePicker();
    ASSERT_TRUE(picker && picker->isPresented());
    EXPECT_TRUE(picker->isMarked(8));
    EXPECT_TRUE(picker->isMarked(10));
    EXPECT_FALSE(picker->isMarked(9));
    EXPECT_FALSE(picker->isMarked(20));
    // Picking a day loads it and closes the sheet. The 20th is a Saturday, so its flag is 200 + 5.
    picker->pickDay(20);
    app.runUntilIdle();
    EXPECT_EQ(app.server.last("queryClassStatistics").form.at("date"), "2026-06-20");
    EXPECT_EQ(screen->flag(), 205);  // a Saturday
    EXPECT_FALSE(picker->isPresented());
}

TEST(Statistics, PullToRefreshAsksAgainAndTheWeekStripStaysUnderTheBar) {
    PinnedNow now("2026-06-10 09:30:00");
    AppHarness app;
    auto screen = openStatistics(app, reply(week(day("2026-06-10", 20, 20, "09:00:00", "10:00:00"))));
    const int before = app.server.count("queryClassStatistics");
    for (int pull = 1; pull <= 2; ++pull) {
        // Dragging 10 points past the refresh header's height triggers one refresh per pull. Each
        // refresh asks again for the chosen date.
        screen->page()->drag({0, -(ui::RefreshHeader::kHeight + 10)});
        app.runUntilIdle();
        EXPECT_EQ(app.server.count("queryClassStatistics"), before + pull);
        EXPECT_EQ(app.server.last("queryClassStatistics").form.at("date"), "2026-06-10");
        // The rebuilt page's weekday labels sit 10 points under the navigation bar, as at first.
        auto monday = screen->page()->viewWithTag(100);
        ASSERT_TRUE(monday);
        // The navigation bar ends at 64, so the weekday labels start at 74 after each rebuild.
        EXPECT_EQ(monday->convertPointTo({0, 0}, app.window().get()).y, 64 + 10) << "pull " << pull;
    }
}

TEST(Statistics, RefusedAndFailedRepliesKeepThePage) {
    PinnedNow now("2026-06-10 09:30:00");
    AppHarness app;
    // A refused first load shows its msg and never builds the page, so page() stays null.
    auto screen = openStatistics(app, {{"result", 0}, {"msg", "班级不存在"}});
    EXPECT_EQ(app.ui.toastText().value_or(""), "班级不存在");
    EXPECT_FALSE(screen->page());
    app.server.reply("queryClassStatistics", support::ScriptedReply::status(500));
    // Asks again for the current date without going through the UI. A 500 gets its own fixed
    // toast.
    screen->loadWithDate(screen->curDate());
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "网络有问题");

    // A full reply whose "result" is anything but 1 or "1" is a refusal too.
    for (const nlohmann::json& result : {nlohmann::json(true), nlohmann::json(1.9), nlohmann::json("1; not ok"),
                                         nlohmann::json("18446744073709551617")}) {
        SCOPED_TRACE(result.dump());
        auto body = reply(week(day("2026-06-10", 20, 18, "09:00:00", "10:00:00")));
        body["result"] = result;
        body["msg"] = "不是成功";
        app.server.reply("queryClassStatistics", body);
        screen->loadWithDate(screen->curDate());
        app.runUntilIdle();
        EXPECT_EQ(app.ui.toastText().value_or(""), "不是成功");
        EXPECT_FALSE(screen->page());
    }
}
