// The daily sign-in: the month grid for a table of months, which entries mark which day, and
// the screen against the stand-in server, rendered.

#include <algorithm>

#include <gtest/gtest.h>

#include "Classes/Personal/SignDayCell.h"
#include "Classes/Personal/SignReusableHeaderView.h"
#include "Classes/Personal/SignViewController.h"
#include "Classes/Personal/TaskViewController.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Screen.h"
#include "Tests/Personal/PersonalSupport.h"

using namespace personal;

namespace {

// Dates of these tests are wall-clock times in China.
struct ShanghaiTime {
    ShanghaiTime() { fnd::TimeZone::setDefault("Asia/Shanghai"); }
    ~ShanghaiTime() { fnd::TimeZone::setDefault(previous); }
    std::string previous = fnd::TimeZone::defaultName();
};

fnd::Date at(const std::string& time) {
    return *fnd::DateFormatter::parse(time, "yyyy-MM-dd HH:mm:ss");
}

struct PinnedNow {
    explicit PinnedNow(const std::string& time) { fnd::Date::setNowForTesting(at(time)); }
    ~PinnedNow() { fnd::Date::setNowForTesting(std::nullopt); }
    ShanghaiTime zone;
};

nlohmann::json entry(nlohmann::json created, nlohmann::json run) {
    return {{"ciCreateTime", created}, {"ciContinuousNumber", run}};
}

size_t indexOfFirstDay(const std::vector<DayModel>& days) {
    for (size_t i = 0; i < days.size(); ++i)
        if (days[i].style != DayModel::Filler) return i;
    return days.size();
}

}  // namespace

TEST(SignInGrid, FillersBeforeTheFirstDayAndTheMonthsDays) {
    ShanghaiTime zone;
    struct Case {
        const char* now;
        uint64_t today;
        size_t fillers;
        uint64_t firstFiller;  // day of the month before
        uint64_t days;
        size_t rows;
    };
    const Case cases[] = {
        {"2024-01-15 09:00:00", 15, 0, 0, 31, 5},   // begins on a Monday
        {"2023-10-01 00:00:00", 1, 6, 25, 31, 6},   // begins on a Sunday
        {"2024-02-29 23:59:59", 29, 3, 29, 29, 5},  // a leap February
        {"2023-02-10 09:00:00", 10, 2, 30, 28, 5},
        {"2025-03-31 12:00:00", 31, 5, 24, 31, 6},  // 31 days from a Saturday
        {"2100-02-10 09:00:00", 10, 0, 0, 28, 4},   // not a leap year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        const auto days = SignViewController::loadMonthArr(at(c.now), nlohmann::json::array());
        EXPECT_EQ(indexOfFirstDay(days), c.fillers);
        if (c.fillers) {
            EXPECT_EQ(days.front().day, c.firstFiller);
        }
        ASSERT_EQ(days.size(), c.fillers + c.days);
        EXPECT_EQ(days.back().day, c.days);
        EXPECT_EQ((days.size() + 6) / 7, c.rows);
        for (size_t i = c.fillers; i < days.size(); ++i)
            EXPECT_EQ(days[i].style, days[i].day == c.today ? DayModel::Today : DayModel::Ordinary) << days[i].day;
    }
}

TEST(SignInGrid, AnEntryMarksItsDayOnlyInItsOwnYearAndMonth) {
    ShanghaiTime zone;
    const nlohmann::json list = {
        entry("2024-02-29 08:00:00", 1),   // the month before: its filler stays blank
        entry("2024-03-01 08:00:00", 2),
        entry("2024-03-02 07:59:00", 3),   // today
        entry("2023-03-04 08:00:00", 9),   // the year before
        entry("2024-04-05 08:00:00", 9),   // the month after
        entry("2024-03-01 21:00:00", 5),   // a second entry of the 1st: the later counts
        entry("2024-02-01 08:00:00", 7),   // the 1st of another month overrides nothing
        entry("2024-03-01 22:00:00", -1),  // a refused entry overrides nothing
        // Shapes other than text beginning "yyyy-MM-dd" and a whole run from 0 up (a number, or
        // a text of decimal digits alone) mark nothing.
        entry("yesterday", 4),
        entry("2024-03", 4),
        entry(nullptr, 4),
        entry(20240306, 4),
        entry("2024-3-8 08:00:00", 6),
        entry("0002024-003-0009", 4),
        entry("2024-03-090", 4),
        entry("2024-03-07", nullptr),
        entry("2024-03-10 08:00:00", -4),
        entry("2024-03-11 08:00:00", nlohmann::json::parse("12345678901234567890")),
        entry("2024-03-12 08:00:00", 2147483648LL),
        entry("2024-03-13 08:00:00", 2.5),
        entry("2024-03-14 08:00:00", "3"),
        entry("2024-03-15 08:00:00", 2147483647),  // the largest run there is
        entry("2024-03-16 08:00:00", "0007"),
        entry("2024-03-17 08:00:00", "2147483647"),
        entry("2024-03-18 08:00:00", "2147483648"),
        entry("2024-03-19 08:00:00", "-3"),
        entry("2024-03-20 08:00:00", "3a"),
        entry("2024-03-21 08:00:00", " 3"),
        entry("2024-03-22 08:00:00", "+3"),
        entry("2024-03-23 08:00:00", ""),
        entry("2024-03-24 08:00:00", "3.0"),
        entry("2024-03-25 08:00:00", "99999999999999999999999"),
    };
    const auto days = SignViewController::loadMonthArr(at("2024-03-02 10:00:00"), list);
    const size_t first = indexOfFirstDay(days);
    ASSERT_EQ(first, 4u);  // 1 March 2024 is a Friday
    for (size_t i = 0; i < first; ++i) EXPECT_EQ(days[i].resultCount, 0) << "filler " << days[i].day;
    std::map<uint64_t, int32_t> marked;
    for (size_t i = first; i < days.size(); ++i)
        if (days[i].resultCount) marked[days[i].day] = days[i].resultCount;
    EXPECT_EQ(marked, (std::map<uint64_t, int32_t>{
                          {1, 5}, {2, 3}, {14, 3}, {15, 2147483647}, {16, 7}, {17, 2147483647}}));
    EXPECT_EQ(days[first + 1].style, DayModel::Today);
}

TEST(SignInGrid, CellsShowTheirDay) {
    struct Case {
        int64_t style;
        int32_t run;
        const char* text;
        bool square;
    };
    const Case cases[] = {{DayModel::Filler, 3, "", false},
                          {DayModel::Ordinary, 0, "9", false},
                          {DayModel::Ordinary, 2, "9", true},
                          {DayModel::Today, 0, "今天", true}};
    auto cell = SignDayCell::create();
    for (const Case& c : cases) {  // one reused cell: each model sets everything
        SCOPED_TRACE(c.text);
        DayModel day = DayModel::calendarDayWithYear(2024, 3, 9);
        day.style = c.style;
        day.resultCount = c.run;
        cell->setModel(day);
        EXPECT_EQ(cell->day_lab()->text(), c.text);
        EXPECT_EQ(cell->dayImgView()->backgroundColor(), c.square ? gfx::Color::rgb255(255, 180, 0) : gfx::Color::clear());
        if (c.square) {
            EXPECT_EQ(cell->day_lab()->textColor(), gfx::Color::whiteColor());
        }
    }
}

struct SignScreenFixture : ::testing::Test {
    PinnedNow now{"2024-03-02 10:00:00"};
    AppHarness app;

    std::shared_ptr<SignViewController> open(const nlohmann::json& checkIn) {
        app.signInAs(Role::Teacher);
        app.defaults().setInteger(12, "TCClassesID");
        app.defaults().setString("小一班", "TCClassesName");
        app.server.reply("checkInResult", ok({{"isTodayCheckIn", 0}}));
        app.server.enqueue("checkIn", checkIn);
        app.ui.tap("任务");
        app.runUntilIdle();
        app.ui.tap("签到");
        app.runUntilIdle();
        return visible<SignViewController>(app);
    }
    std::shared_ptr<SignReusableHeaderView> header(SignViewController& screen) {
        auto view = screen.calendarCollectionView()->supplementaryViewForElementKind(ui::CollectionElementKindSectionHeader,
                                                                                   {0, 0});
        return std::dynamic_pointer_cast<SignReusableHeaderView>(view);
    }
};

TEST_F(SignScreenFixture, ANewSignInIsCongratulatedAndTheMonthIsMarked) {
    const nlohmann::json result = {{"isTodayCheckIn", 0},
                                   {"todayGetBeans", 5},
                                   {"tomorrowCanGet", 6},
                                   {"continuousNumber", 4},
                                   {"allBeans", 1265},
                                   {"checkInList",
                                    {entry("2024-02-28 08:03:00", 1), entry("2024-02-29 08:02:00", 2),
                                     entry("2024-03-01 08:01:00", 3), entry("2024-03-02 08:00:00", 4)}}};
    auto screen = open(ok(result));
    ASSERT_TRUE(screen);
    const auto sent = app.server.last("checkIn");
    EXPECT_EQ(sent.form.at("accountId"), "100");
    EXPECT_EQ(sent.form.at("clientType"), "2");
    EXPECT_EQ(app.ui.toastText().value_or(""), "恭喜您！成功领取5个Zorbel豆,明天继续签到可领取6个。");
    // Its long text wraps within the screen's sides.
    auto toast = ui::ProgressHUD::HUDForView(app.window());
    ASSERT_TRUE(toast && toast->customView());
    app.ui.layout();
    const gfx::Rect label = toast->customView()->convertRectTo(toast->customView()->bounds(), nullptr);
    EXPECT_GE(label.minX(), 0);
    EXPECT_LE(label.maxX(), ui::Screen::size().width);
    // Nothing of the calendar shows through the panel behind the text: the strip of panel above
    // the text is one dark colour, whatever lies behind it.
    const gfx::Image lit = ui::Renderer::render(app.window(), 1.0);
    const gfx::Rect panel = toast->box()->convertRectTo(toast->box()->bounds(), nullptr);
    const gfx::Color panelColour = lit.pixel(int(panel.minX()) + 11, int(panel.minY()) + 11);
    EXPECT_LT(std::max({panelColour.r, panelColour.g, panelColour.b}), 0.1);
    int showingThrough = 0;
    for (int y = int(panel.minY()) + 11; y < int(label.minY()) - 1; ++y)
        for (int x = int(panel.minX()) + 11; x < int(panel.maxX()) - 11; ++x)
            if (lit.pixel(x, y) != panelColour) ++showingThrough;
    EXPECT_EQ(showingThrough, 0);
    EXPECT_EQ(screen->dayModelArr().size(), 4u + 31u);
    auto head = header(*screen);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->babyName()->text(), "1265");
    EXPECT_EQ(head->babyNickName()->text(), "已连续领取4天");
    for (const char* text : {"+6", "明日领取", "一", "日"}) EXPECT_TRUE(app.ui.shows(text)) << text;

    auto cell = [&](size_t index) {
        return std::dynamic_pointer_cast<SignDayCell>(screen->calendarCollectionView()->cellForItemAtIndexPath({0, int(index)}));
    };
    EXPECT_EQ(cell(4)->day_lab()->text(), "1");  // signed: white on the square
    EXPECT_EQ(cell(4)->day_lab()->textColor(), gfx::Color::whiteColor());
    EXPECT_EQ(cell(5)->day_lab()->text(), "今天");
    EXPECT_EQ(cell(6)->day_lab()->textColor(), gfx::Color::black());
    EXPECT_EQ(cell(3)->day_lab()->text(), "");  // 29 February: a blank filler

    // The picture: today's square is orange, an unsigned day's place white.
    app.advance(1.5);
    const std::string path = app.screenshot("sign-in-calendar");
    const gfx::Image shot = ui::Renderer::render(app.window(), 1.0);
    auto centre = [&](size_t index) {
        const gfx::Rect frame = cell(index)->frame();
        const gfx::Rect inWindow = screen->calendarCollectionView()->convertRectTo(frame, nullptr);
        return shot.pixel(int(inWindow.center().x), int(inWindow.minY() + 3));
    };
    EXPECT_EQ(centre(5), gfx::Color::rgb255(255, 180, 0));
    EXPECT_EQ(centre(10), gfx::Color::whiteColor());
    EXPECT_FALSE(path.empty());

    // One sign-in per opening.
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("checkIn"), 1);
}

TEST_F(SignScreenFixture, AnEarlierSignInOrARefusalShowsNoCongratulation) {
    auto screen = open(ok({{"isTodayCheckIn", 1}, {"todayGetBeans", 5}}));
    ASSERT_TRUE(screen);
    EXPECT_EQ(app.ui.toastText(), std::nullopt);
    EXPECT_EQ(screen->dayModelArr().size(), 4u + 31u);  // no list: today alone is marked
    EXPECT_TRUE(app.ui.shows("今天"));
    // The missing figures read 0.
    EXPECT_EQ(header(*screen)->babyName()->text(), "0");
    EXPECT_TRUE(app.ui.shows("+0"));

    app.ui.swipeBack();
    // The tasks list asks for the sign-in state again as it shows; its answer takes the global
    // toast down, so it comes before the next tap, as it would for a person.
    app.runUntilIdle();
    app.server.enqueue("checkIn", refused("今日签到已关闭"));
    app.ui.tap("签到");
    app.runUntilIdle();
    screen = visible<SignViewController>(app);
    ASSERT_TRUE(screen);
    EXPECT_EQ(app.ui.toastText().value_or(""), "今日签到已关闭");
    EXPECT_TRUE(screen->dayModelArr().empty());
    EXPECT_EQ(header(*screen)->babyNickName()->text(), "已连续领取0天");
    EXPECT_EQ(app.server.count("checkIn"), 2);
}
