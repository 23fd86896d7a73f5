// Pickers, the search bar, the month sheet and the web view stand-in.

#include <gtest/gtest.h>

#include "Platform/Foundation/Calendar.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/MonthDatePickerSheet.h"
#include "Platform/UI/PickerView.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/SearchBar.h"
#include "Platform/UI/WebView.h"
#include "UITestFixture.h"

using namespace ui;

namespace {

// The region picker: the city column follows the province, the district column the city.
class RegionPicker : public PickerViewDataSource, public PickerViewDelegate {
public:
    // One row of the second wheel, carrying the rows of the third wheel.
    struct City {
        std::string name;
        std::vector<std::string> districts;
    };
    // The last province has no cities, so selecting it leaves the later wheels empty.
    std::vector<std::pair<std::string, std::vector<City>>> provinces = {
        {"北京", {{"北京市", {"东城区", "西城区", "海淀区"}}}},
        {"广东", {{"广州市", {"天河区", "越秀区"}}, {"深圳市", {"南山区", "福田区", "罗湖区", "宝安区"}}}},
        {"西藏", {}},
    };
    // One entry per selection: the titles of all selected rows joined in wheel order.
    std::vector<std::string> taken;

    // Always three wheels, even when the later ones have no rows.
    int numberOfComponentsInPickerView(PickerView&) override { return 3; }
    // Row counts come from the current selection. Wheel 1 follows the selected province and wheel
    // 2 the selected city; an unselected wheel (-1) gives the wheels after it zero rows.
    int numberOfRowsInComponent(PickerView& p, int c) override {
        if (c == 0) return int(provinces.size());
        auto* cities = citiesOf(p);
        if (c == 1) return cities ? int(cities->size()) : 0;
        auto* city = cityOf(p);
        return city ? int(city->districts.size()) : 0;
    }
    // Relies on the picker asking only for rows it has counted, so the lookups for wheels 1 and 2
    // are not null here.
    std::string titleForRow(PickerView& p, int row, int c) override {
        if (c == 0) return provinces.at(size_t(row)).first;
        if (c == 1) return citiesOf(p)->at(size_t(row)).name;
        return cityOf(p)->districts.at(size_t(row));
    }
    // Reloads the wheels to the right of the changed one before reading them back. A new province
    // refreshes both later wheels, and a new city only the district wheel.
    void didSelectRow(PickerView& p, int, int c) override {
        if (c == 0) {
            p.reloadComponent(1);
            p.reloadComponent(2);
        } else if (c == 1) {
            p.reloadComponent(2);
        }
        take(p);
    }
    // Skips wheels with no selection, so with the city-less province chosen only the province name
    // is recorded.
    void take(PickerView& p) {
        std::string text;
        for (int c = 0; c < 3; ++c)
            if (p.selectedRowInComponent(c) >= 0) text += p.titleForRow(p.selectedRowInComponent(c), c);
        taken.push_back(text);
    }

private:
    // The selected row of wheel 0 picks the city list; -1 means no selection and gives null.
    const std::vector<City>* citiesOf(PickerView& p) {
        int r = p.selectedRowInComponent(0);
        return r < 0 ? nullptr : &provinces.at(size_t(r)).second;
    }
    // Also bounds-checks the city row, since after a province change the old row may exceed the
    // new city list.
    const City* cityOf(PickerView& p) {
        auto* cities = citiesOf(p);
        int r = p.selectedRowInComponent(1);
        return cities && r >= 0 && r < int(cities->size()) ? &cities->at(size_t(r)) : nullptr;
    }
};

TEST_F(UITest, RegionPickerColumnsFollowTheColumnsBeforeThem) {
    auto region = std::make_shared<RegionPicker>();
    auto picker = PickerView::create({0, 400, 375, 216});
    picker->setDataSource(region);
    picker->setDelegate(region);
    window()->addSubview(picker);
    driver.layout();
    // At the start row 0 is selected everywhere, and the first province has one city with three
    // districts.
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 1);
    EXPECT_EQ(picker->numberOfRowsInComponent(2), 3);
    EXPECT_TRUE(driver.shows("海淀区")) << "rows below the chosen one show on the wheel";

    // a finger on the row below 北京 turns the province wheel to 广东
    ASSERT_TRUE(driver.tap("广东"));
    // The province moves to row 1. Its first city has two districts, and both later wheels restart
    // at row 0, giving the recorded text below.
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(2), 2);
    EXPECT_EQ(region->taken.back(), "广东广州市天河区");

    // City row 1 is the second city, and district row 3 is the last of its four districts.
    ASSERT_TRUE(picker->turnComponentToRow(1, 1));
    ASSERT_TRUE(picker->turnComponentToRow(2, 3));
    EXPECT_EQ(region->taken.back(), "广东深圳市宝安区");
    // An overwrite flag of 0 keeps any directory already set in the environment.
    setenv("TOVIRA_SCREENSHOT_DIR", "screenshots", 0);
    EXPECT_FALSE(Renderer::saveScreenshot("region_picker").empty());
    // back to 广州: its two districts; the district wheel stays within them
    ASSERT_TRUE(picker->turnComponentToRow(1, 0));
    // District row 3 does not exist in the two-district city, so the wheel settles on its last
    // row, 1.
    EXPECT_EQ(picker->selectedRowInComponent(2), 1);
    EXPECT_EQ(region->taken.back(), "广东广州市越秀区");

    // a province without cities leaves both later wheels empty
    ASSERT_TRUE(picker->turnComponentToRow(0, 2));
    EXPECT_EQ(picker->selectedRowInComponent(1), -1);
    EXPECT_EQ(picker->selectedRowInComponent(2), -1);
    EXPECT_EQ(region->taken.back(), "西藏");
    // The city wheel has no rows, so turning it fails; the next line asks for province row 3, past
    // the three provinces.
    EXPECT_FALSE(picker->turnComponentToRow(1, 0));
    EXPECT_FALSE(picker->turnComponentToRow(0, 3));
}

TEST_F(UITest, DatePickerKeepsItsDateWithinTheLimits) {
    fnd::Calendar calendar;
    fnd::Date min = *calendar.date(2015, 9, 1), max = *calendar.date(2015, 10, 1);
    auto picker = DatePicker::create();
    picker->setDatePickerMode(DatePickerMode::Date);
    int changes = 0;
    picker->addAction([&](Control&) { ++changes; }, ControlEvent::ValueChanged);
    picker->setMinimumDate(min);
    picker->setMaximumDate(max);
    // Worked limits: a date inside the range is kept, 2014-01-01 is raised to the minimum, and
    // 2016-01-01 is lowered to the maximum.
    struct Case {
        fnd::Date asked, shown;
    } cases[] = {
        {*calendar.date(2015, 9, 10), *calendar.date(2015, 9, 10)},
        {*calendar.date(2014, 1, 1), min},
        {*calendar.date(2016, 1, 1), max},
    };
    for (auto& c : cases) {
        picker->turnToDate(c.asked);
        EXPECT_EQ(picker->date(), c.shown);
    }
    // Each turnToDate counts as one change, including the one that needed no clamping.
    EXPECT_EQ(changes, 3);
    picker->setDate(*calendar.date(2015, 9, 20));
    EXPECT_EQ(changes, 3) << "a date set in code sends nothing";
    window()->addSubview(picker);
    driver.layout();
    EXPECT_TRUE(driver.shows("2015年"));
    EXPECT_TRUE(driver.shows("9月"));
    EXPECT_TRUE(driver.shows("20日"));
}

// A finger turns one wheel at a time, row by row; each wheel stops at its ends and the date
// stays within the limits.
TEST_F(UITest, DateWheelsTurnRowByRow) {
    fnd::Calendar calendar;
    auto picker = DatePicker::create({0, 0, 320, 216});
    picker->setDatePickerMode(DatePickerMode::Date);
    picker->setMaximumDate(calendar.date(2027, 6, 30));
    int changes = 0;
    picker->addAction([&](Control&) { ++changes; }, ControlEvent::ValueChanged);
    struct Case {
        const char* what;
        fnd::Date from;
        int wheel, rows;
        fnd::Date to;
        bool moved;
    };
    // Worked turns: one month from March 31 gives April 30; -5 months from March moves only two
    // and stops at January, yet still counts as moved; Feb 27 2016 plus 5 days stops at the leap
    // day, the 29th; three years from Dec 2026 is capped at the maximum; December cannot go up a
    // month; wheel 3 does not exist.
    const Case cases[] = {
        {"year up", *calendar.date(2015, 3, 31), 0, 1, *calendar.date(2016, 3, 31), true},
        {"month to a shorter one", *calendar.date(2015, 3, 31), 1, 1, *calendar.date(2015, 4, 30), true},
        {"month stops at January", *calendar.date(2015, 3, 31), 1, -5, *calendar.date(2015, 1, 31), true},
        {"day stops at the month's end", *calendar.date(2016, 2, 27), 2, 5, *calendar.date(2016, 2, 29), true},
        {"past the maximum", *calendar.date(2026, 12, 1), 0, 3, *calendar.date(2027, 6, 30), true},
        {"already at the end", *calendar.date(2015, 12, 31), 1, 1, *calendar.date(2015, 12, 31), false},
        {"no such wheel", *calendar.date(2015, 3, 31), 3, 1, *calendar.date(2015, 3, 31), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picker->setDate(c.from);
        const int before = changes;
        EXPECT_EQ(picker->turnWheel(c.wheel, c.rows), c.moved);
        EXPECT_EQ(picker->date(), c.to);
        // A successful turn sends exactly one ValueChanged, and a refused turn sends none.
        EXPECT_EQ(changes - before, c.moved ? 1 : 0);
    }
    // the wheels from the left, and a tap on the row below the middle of the month wheel
    EXPECT_EQ(picker->wheelAt({20, 100}), 0);
    EXPECT_EQ(picker->wheelAt({160, 100}), 1);
    EXPECT_EQ(picker->wheelAt({300, 100}), 2);
    window()->addSubview(picker);
    picker->setDate(*calendar.date(2015, 3, 10));
    driver.layout();
    // The row below March on the month wheel is April, and the day of the month is kept.
    ASSERT_TRUE(driver.tap(driver.find("4月")));
    EXPECT_EQ(picker->date(), *calendar.date(2015, 4, 10));
}

// Records each text change and each search. Resigning first responder in the search callback is
// what ends editing.
class SearchListener : public SearchBarDelegate {
public:
    std::vector<std::string> changes;
    std::vector<std::string> searches;
    void textDidChange(SearchBar&, const std::string& text) override { changes.push_back(text); }
    void searchBarSearchButtonClicked(SearchBar& bar) override {
        searches.push_back(bar.text());
        bar.resignFirstResponder();
    }
};

TEST_F(UITest, SearchBarReportsTypingAndTheSearchKey) {
    auto listener = std::make_shared<SearchListener>();
    auto bar = SearchBar::create({0, 64, 375, 40});
    bar->setPlaceholder("Zorbel号/手机号");
    bar->setDelegate(listener);
    window()->addSubview(bar);
    ASSERT_TRUE(driver.type("Zorbel号/手机号", "138"));
    // Typing reports each growing prefix, one change per character.
    EXPECT_EQ(listener->changes, (std::vector<std::string>{"1", "13", "138"}));
    ASSERT_TRUE(driver.pressReturn());
    EXPECT_EQ(listener->searches, std::vector<std::string>{"138"});
    EXPECT_FALSE(bar->searchField()->isEditing());
}

// The done handler dismisses the sheet itself, while the cancel handler only counts.
class SheetListener : public MonthDatePickerSheetDelegate {
public:
    std::vector<fnd::Date> done;
    int cancels = 0;
    void datePickerDonePressed(MonthDatePickerSheet& sheet, fnd::Date d) override {
        done.push_back(d);
        sheet.dismiss();
    }
    void datePickerCancelPressed(MonthDatePickerSheet&) override { ++cancels; }
};

TEST_F(UITest, MonthSheetMarksTheDaysWithItemsAndReportsThePickedDay) {
    fnd::Calendar calendar;
    auto listener = std::make_shared<SheetListener>();
    auto sheet = MonthDatePickerSheet::create();
    sheet->closesOnSelection = true;
    // Marks every day whose number divides by 5.
    sheet->hasItems = [&](fnd::Date d) { return calendar.components(d).day % 5 == 0; };
    sheet->setDelegate(listener);
    sheet->setDate(*calendar.date(2015, 9, 16));
    sheet->presentInView(window());
    driver.layout();
    EXPECT_TRUE(driver.shows("2015年9月"));
    EXPECT_EQ(sheet->buttonForDay(31), nullptr) << "September has 30 days";
    // So the 10th is marked and the 11th is not. The first-day check below assumes seven equal
    // columns of 375/7 ≈ 53.57 points, which puts the centre of column index 2 at 2.5 × 53.57 ≈
    // 133.93.
    EXPECT_TRUE(sheet->isMarked(10));
    EXPECT_FALSE(sheet->isMarked(11));
    // 1 September 2015 was a Tuesday: the third column
    EXPECT_NEAR(sheet->buttonForDay(1)->frame().midX(), 375 / 7.0 * 2.5, 0.01);
    setenv("TOVIRA_SCREENSHOT_DIR", "screenshots", 0);
    EXPECT_FALSE(Renderer::saveScreenshot("month_sheet").empty());

    // Moves to the next month. The day tapped there is reported as a date in October, and the
    // listener's dismiss closes the sheet.
    ASSERT_TRUE(driver.tap(">"));
    EXPECT_TRUE(driver.shows("2015年10月"));
    ASSERT_TRUE(driver.tap(sheet->buttonForDay(3)));
    ASSERT_EQ(listener->done.size(), 1u);
    EXPECT_EQ(listener->done[0], *calendar.date(2015, 10, 3));
    EXPECT_FALSE(sheet->isPresented());

    sheet->presentInView(window());
    ASSERT_TRUE(driver.tap("取消"));
    EXPECT_EQ(listener->cancels, 1);
    EXPECT_FALSE(sheet->isPresented());
}

// The title tag is matched in any case and with attributes, and its text is trimmed; a missing or
// unclosed title gives an empty string.
TEST(WebViewPage, TitleIsReadFromThePage) {
    struct Case {
        const char* html;
        const char* title;
    } cases[] = {
        {"<html><head><TITLE> 豆说明 </TITLE></head></html>", "豆说明"},
        {"<title lang=\"zh\">注册协议</title>", "注册协议"},
        {"<html><body>no title</body></html>", ""},
        {"<title>unterminated", ""},
    };
    for (auto& c : cases) EXPECT_EQ(WebView::titleOfPage(c.html), c.title) << c.html;
}

// The view shows the page's body as text: a line per paragraph, heading, line break and list
// item; no tags, scripts, styles or title; entities decoded; blanks collapsed.
TEST(WebViewPage, ShowsTheTextOfThePagesBody) {
    // A numeric entity of zero is dropped while an unknown named entity stays as written; a '<p>'
    // inside a script is not taken as markup; a tag cut off at the end is dropped.
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"<html><head><title>豆</title><style>p{color:red}</style></head><body><h3>说明</h3>"
         "<ul><li>签到</li><li>发相册</li></ul><p>a &amp; b&nbsp;c &#20320;&#x597D;</p></body></html>",
         "说明\n• 签到\n• 发相册\na & b c 你好"},
        {"<p>one\n   two</p><br/><script>var x = '<p>';</script>three", "one two\nthree"},
        {"<title>only a title</title>", ""},
        {"plain &unknown; &#0; text", "plain &unknown; text"},
        {"<body><p>cut <b", "cut"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(WebView::textOfPage(c.html), c.text) << c.html;
}

// Counts start and finish callbacks and keeps each failure message.
class PageListener : public WebViewDelegate {
public:
    int started = 0, finished = 0;
    std::vector<std::string> failures;
    void webViewDidStartLoad(WebView&) override { ++started; }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    void webViewDidFailLoad(WebView&, const std::string& e) override { failures.push_back(e); }
};

TEST_F(UITest, WebViewKeepsTheAddressAndStaysBlankWhenThePageCannotBeLoaded) {
    auto listener = std::make_shared<PageListener>();
    auto web = WebView::create({0, 64, 375, 603});
    web->setDelegate(listener);
    web->loadRequest("http://127.0.0.1:1/upload/license/reg_license.html");  // nothing listens there
    EXPECT_TRUE(web->isLoading());
    EXPECT_EQ(web->url(), "http://127.0.0.1:1/upload/license/reg_license.html");
    // Runs the fixture's loop until loading ends. A failed load must give one start, one failure,
    // no finish, and leave no title or html.
    ASSERT_TRUE(loop.runUntil([&] { return !web->isLoading(); }));
    EXPECT_EQ(listener->started, 1);
    EXPECT_EQ(listener->finished, 0);
    EXPECT_EQ(listener->failures.size(), 1u);
    EXPECT_TRUE(web->title().empty());
    EXPECT_TRUE(web->html().empty());
}

}  // namespace
