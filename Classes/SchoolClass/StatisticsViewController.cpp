/*
 * Drives the class statistics screen: each day change posts queryClassStatistics, and showReply
 * stores the reply, sorts its day records and rebuilds the whole page in _initViews. The page is a
 * scroll view built top to bottom: the week strip of seven day circles, the binding and
 * notice-activity blocks, the pupil movement block, then the lesson gauge that circleRidiusView
 * places under the rule tagged kLessonRuleTag. curDate_ and flag_ move together, flag_ being the
 * circle tag (200 plus the weekday) of the shown day, so a circle tap can step the date by the
 * difference in tags. A timer started with each gauge pushes pencent_ into the chart, and each
 * rebuild or disappearance invalidates the previous one.
 */
#include "Classes/SchoolClass/StatisticsViewController.h"

#include <algorithm>
#include <cmath>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {

const gfx::Color kGrey = gfx::Color::rgb255(51, 51, 51);
const gfx::Color kGreen = gfx::Color::rgb255(34, 189, 107);
const gfx::Color kRuleColor = gfx::Color::rgb255(210, 210, 210);
// Circle buttons are tagged 200 to 206, Monday to Sunday, and flag_ holds the tag of the shown
// day.
constexpr int kCircleTag = 200;
// Marks the rule above the lesson section so circleRidiusView can find its position.
constexpr int kLessonRuleTag = 2014;

// A shared null returned by reference wherever a record or key is missing, so callers can read
// through it without checks.
const nlohmann::json& nullRecord() {
    static const nlohmann::json none;
    return none;
}

fnd::Date startOfDay(fnd::Date date) {
    // Cut to the day by its "yyyy-MM-dd" text, as the screen keeps its dates.
    const auto text = fnd::DateFormatter::format(date, "yyyy-MM-dd");
    // If the text fails to parse, the original date is kept rather than lost.
    return fnd::DateFormatter::parse(text, "yyyy-MM-dd").value_or(date);
}

std::string todayText() { return fnd::DateFormatter::format(fnd::Date::now(), "yyyy-MM-dd"); }

// "%@" of a figure; a JSON null (or a missing value) as `whenNull`.
std::string figure(const nlohmann::json& value, const std::string& whenNull = "") {
    // For example, 12 gives "12", and a null present count gives "0" where the week strip passes
    // that default.
    return value.is_null() ? whenNull : fnd::json::text(value);
}

const nlohmann::json& valueOf(const nlohmann::json& record, const char* key) {
    // Non-object records, such as the null of a missing day, yield null for every key.
    if (!record.is_object()) return nullRecord();
    auto it = record.find(key);
    return it == record.end() ? nullRecord() : *it;
}

std::shared_ptr<ui::Label> makeLabel(const gfx::Rect& frame, const std::string& text, double size,
                                     const gfx::Color& color, bool centred = true) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(gfx::Font::named("AppleGothic", size));
    label->setTextColor(color);
    label->setBackgroundColor(gfx::Color::clear());
    if (centred) label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

std::shared_ptr<ui::View> makeRule(const gfx::Rect& frame) {
    auto rule = ui::View::create(frame);
    rule->setBackgroundColor(kRuleColor);
    return rule;
}

// "HH:mm" from "HH:mm:ss" (null as "00:00:00").
std::string hoursAndMinutes(const std::string& time) {
    // For example, "08:30:00" gives "08:30", and a text without a colon gives "00:00".
    const auto parts = fnd::text::split(time, ":");
    if (parts.size() < 2) return "00:00";
    return parts[0] + ":" + parts[1];
}

std::string timeOrMidnight(const nlohmann::json& value) {
    // Any non-string value, null included, reads as midnight.
    return value.is_string() ? value.get<std::string>() : "00:00:00";
}

// Seconds since midnight of "HH:mm:ss"; nothing for another text.
std::optional<double> secondsOfDay(const std::string& time) {
    const auto parsed = fnd::DateFormatter::parse(time, "HH:mm:ss");
    // Both texts parse with the same format, so the difference is just the time of day; for
    // example, "01:00:30" gives 3630.
    const auto midnight = fnd::DateFormatter::parse("00:00:00", "HH:mm:ss");
    if (!parsed || !midnight) return std::nullopt;
    return parsed->timeIntervalSince(*midnight);
}

// The second part of a day's status: "已结课" on a day that is not today; today, where the
// clock ("HHmmss" as a number) stands against the lesson's start and end.
std::string lessonState(const nlohmann::json& day) {
    // Compares the record's date text with today's in the same yyyy-MM-dd form.
    if (fnd::json::text(valueOf(day, "regcCurrDate")) != todayText()) return "已结课";
    // Times become integers by dropping colons, e.g. "08:30:00" becomes 83000, so they compare in
    // order with the HHmmss clock.
    auto clock = [](const std::string& time) { return fnd::text::integerValue(fnd::text::replaceAll(time, ":", "")); };
    const int64_t now = fnd::text::integerValue(fnd::DateFormatter::format(fnd::Date::now(), "HHmmss"));
    const int64_t start = clock(timeOrMidnight(valueOf(day, "startTime")));
    const int64_t end = clock(timeOrMidnight(valueOf(day, "endTime")));
    // A clock equal to the start or the end counts as in class.
    return now < start ? "未上课" : now > end ? "已下课" : "上课中";
}

}  // namespace

StatisticsViewController::~StatisticsViewController() {
    // Stops any pending gauge timer along with the controller.
    if (percentTimer_) percentTimer_->invalidate();
}

int32_t StatisticsViewController::getWeekdayNum(fnd::Date date) {
    const int weekday = fnd::Calendar().components(date).weekday;
    // The calendar counts Sunday as 1, so Sunday maps to 6 and the other days shift down by two,
    // e.g. Monday 2 gives 0 and Wednesday 4 gives 2.
    return weekday == 1 ? 6 : weekday - 2;
}

bool StatisticsViewController::hasLessonTime(const std::string& start, const std::string& end) {
    // Empty or unparsable times count as midnight, so two missing times mean no lesson.
    return secondsOfDay(start.empty() ? "00:00:00" : start).value_or(0) !=
           secondsOfDay(end.empty() ? "00:00:00" : end).value_or(0);
}

double StatisticsViewController::lessonProgress(const std::string& start, const std::string& end,
                                                const std::string& now) {
    // This guard keeps the division below from running with equal start and end, which would
    // divide by zero.
    if (!hasLessonTime(start, end)) return 0;
    const double s = secondsOfDay(start.empty() ? "00:00:00" : start).value_or(0);
    const double e = secondsOfDay(end.empty() ? "00:00:00" : end).value_or(0);
    const double n = secondsOfDay(now).value_or(0);
    // For example, 08:00 to 10:00 at 09:30 gives 5400/7200*100 = 75; before the start the result
    // is negative, and after the end it is above 100.
    return (n - s) / (e - s) * 100;
}

void StatisticsViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("统计"));
    // Indexed by getWeekdayNum, Monday first.
    weekLabelArr_ = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

    auto more = ui::Button::create({{0, 0}, {20, 20}});
    more->setImage(gfx::Image::named("more_operate1"));
    more->addTarget(weakSelf<StatisticsViewController>().lock(), &StatisticsViewController::rightButtonAction,
                    ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(more));

    // Today at day start; flag_ is derived from it so the first circle tap steps from today's
    // circle.
    curDate_ = startOfDay(fnd::Date::now());
    flag_ = kCircleTag + getWeekdayNum(curDate_);
    loadWithDate(curDate_);
}

void StatisticsViewController::viewDidDisappear(bool) {
    // Reset as well, so _initViews's invalidate check skips it until a new gauge starts a timer.
    if (percentTimer_) percentTimer_->invalidate();
    percentTimer_.reset();
}

void StatisticsViewController::loadWithDate(std::optional<fnd::Date> date) {
    auto& defaults = fnd::UserDefaults::standard();
    // These are the same sign-in fields SchoolClassRequest builds, plus the class number.
    net::FormFields fields{{"accountId", fnd::json::text(defaults.objectForKey("aId"))},
                           {"accountToken", defaults.stringForKey("aToken")},
                           {"classId", classID_}};
    if (date) fields.set("date", fnd::DateFormatter::format(*date, "yyyy-MM-dd"));
    TCHttpTool::POST(
        DataManager::sharedManager().hostURL + "queryClassStatistics", fields,
        [weak = weakSelf<StatisticsViewController>()](const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->showReply(reply);
        },
        [weak = weakSelf<StatisticsViewController>()](const net::Error&) {
            // The failure HUD shows only while the screen still exists.
            if (weak.lock()) Common::showHUDWithTitle("网络有问题", gfx::Image(), 0, 1);
        });
    // showReply dismisses this HUD first thing.
    Common::showHUDWithTitle("加载中...");
}

void StatisticsViewController::showReply(const nlohmann::json& reply) {
    Common::dismissGlobalHUD();
    // On a failed reply the old page stays as it was.
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    dataDic_ = fnd::json::object(reply, "returnResult");
    auto model = BaseModel::initContentWithDic<StatisticsModel>(dataDic_);
    // A missing or non-array week list becomes empty so the sorting and indexing below work on an
    // array.
    if (!model.weekAttendanceBeanList.is_array()) model.weekAttendanceBeanList = nlohmann::json::array();
    // mondayStr_ is taken once, from the first reply's first record as received, and marks the
    // week the screen opened on. The week strip shows "今天" only when the shown week starts with
    // it.
    if (!isMonday_) {
        const auto& days = model.weekAttendanceBeanList;
        mondayStr_ = days.empty() ? "" : fnd::json::text(valueOf(days[0], "regcCurrDate"));
        isMonday_ = true;
    }
    sortedDays_ = model.weekAttendanceBeanList;
    // Sorting the yyyy-MM-dd text sorts by date, and records with equal dates keep their order.
    // sortedRecord then reads weekday i at index i of this order.
    std::stable_sort(sortedDays_.begin(), sortedDays_.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return fnd::json::text(valueOf(a, "regcCurrDate")) < fnd::json::text(valueOf(b, "regcCurrDate"));
    });
    // Holds exactly one model; _initViews and buildMovementBlock read data_[0].
    data_ = {model};
    _initViews();
}

const nlohmann::json& StatisticsViewController::sortedRecord(int weekday) const {
    // Out-of-range weekdays, e.g. 5 when the reply had five records, give the shared null.
    if (weekday < 0 || static_cast<size_t>(weekday) >= sortedDays_.size()) return nullRecord();
    return sortedDays_[static_cast<size_t>(weekday)];
}

const nlohmann::json& StatisticsViewController::receivedRecord(int weekday) const {
    // Same lookup in the order the server sent. circleRidiusView reads lesson times this way,
    // while the strip uses the sorted order.
    if (data_.empty()) return nullRecord();
    const auto& days = data_[0].weekAttendanceBeanList;
    if (weekday < 0 || static_cast<size_t>(weekday) >= days.size()) return nullRecord();
    return days[static_cast<size_t>(weekday)];
}

void StatisticsViewController::_initViews() {
    const gfx::Size screen = ui::Screen::size();
    const double width = screen.width;
    // The previous page and its timer go before the new page is built, so each reply replaces the
    // whole page.
    if (scrollView_) scrollView_->removeFromSuperview();
    if (percentTimer_) percentTimer_->invalidate();

    // The screen's view starts below the navigation bar, so the page sits at its top before and
    // after a pull-to-refresh alike.
    scrollView_ = ui::ScrollView::create({{0, 0}, {width, screen.height * 1.5}});
    scrollView_->setBackgroundColor(gfx::Color::whiteColor());
    scrollView_->setContentSize({width, 1360});
    // Pulling down calls downLoad, and the weak capture keeps the header from holding the
    // controller.
    refreshHeader_ = ui::RefreshHeader::attach(scrollView_, [weak = weakSelf<StatisticsViewController>()] {
        if (auto self = weak.lock()) self->downLoad();
    });
    view()->addSubview(scrollView_);
    auto& page = *scrollView_;

    buildWeekStrip(page, width);

    // showReply has just set data_, so index 0 exists.
    const StatisticsModel& model = data_[0];
    page.addSubview(makeRule({{0, 220}, {width, 1}}));
    // Vertical rules at one third and two thirds split both figure blocks into three columns, 200
    // points tall from y 220 to 420.
    page.addSubview(makeRule({{width / 3, 220}, {1, 200}}));
    page.addSubview(makeRule({{2 * width / 3, 220}, {1, 200}}));
    buildFigureBlock(page, width, 220, {"净绑定(N)", "总绑定(G)", "绑定率(%)"},
                     {model.distinctBind, model.totalBind, model.bindRate});
    page.addSubview(makeRule({{0, 320}, {width, 1}}));
    buildFigureBlock(page, width, 320, {"评论(C)", "赞(P)", "互动(L)"},
                     {model.replyNum, model.upsNumer, model.interaction});
    buildMovementBlock(page, width);

    auto lessonRule = makeRule({{0, 580}, {width, 1}});
    lessonRule->setTag(kLessonRuleTag);
    page.addSubview(lessonRule);
    page.addSubview(makeLabel({{10, 601}, {100, 30}}, "课程时间", 18, kGrey));
    // Must come after the tagged rule is added, since the gauge positions itself under it.
    circleRidiusView();
}

void StatisticsViewController::buildWeekStrip(ui::View& page, double width) {
    // chosen is the day being shown and today is the device's current weekday; they differ after
    // moving to another day.
    const int chosen = getWeekdayNum(curDate_);
    const int today = getWeekdayNum(fnd::Date::now());
    const double column = (width - 40) / 7;
    // The shown week is the opening week when its earliest record's date equals mondayStr_.
    const bool currentWeek = !sortedDays_.empty() &&
                             fnd::json::text(valueOf(sortedDays_[0], "regcCurrDate")) == mondayStr_;
    auto self = weakSelf<StatisticsViewController>().lock();
    for (int i = 0; i < 7; ++i) {
        // Columns are (width-40)/7 wide with 5-point gaps from x 10; for example, width 320 gives
        // 40 and x at 10, 55, 100 and so on.
        const double x = 10 + i * (column + 5);
        const gfx::Color colour = i == chosen ? kGreen : kGrey;
        auto weekday = makeLabel({{x, 10}, {column, 14}}, weekLabelArr_[static_cast<size_t>(i)], 12, colour);
        weekday->setTag(100 + i);
        page.addSubview(weekday);

        const nlohmann::json& day = sortedRecord(i);
        // blue_ marks the shown day and white_ the others. No lesson gives circle_wu, a lesson
        // with no registered pupils circle_null, fewer present than registered circle_half, and
        // otherwise circle_full.
        const std::string prefix = i == chosen ? "blue_" : "white_";
        std::string image = prefix + "circle_wu";
        if (fnd::json::integer(valueOf(day, "isExistCourse")) == 1) {
            const int64_t registered = fnd::json::integer(valueOf(day, "regPersonCount"));
            const int64_t present = fnd::json::integer(valueOf(day, "punctualAttendCount"));
            if (registered < 1)
                image = i == chosen ? "blue_circle_null" : "white_circle_null.png";
            else
                image = prefix + (present < registered ? "circle_half" : "circle_full");
        }
        // A square 12 points narrower than its column.
        const double side = column - 12;
        auto circle = ui::Button::create({{x - 1, 30}, {side, side}});
        // Tag 200 plus the weekday; dataButtonAction reads it back.
        circle->setTag(kCircleTag + i);
        circle->setBackgroundImage(gfx::Image::named(image));
        circle->setSelected(false);
        circle->addTarget(self, &StatisticsViewController::dataButtonAction, ui::ControlEvent::TouchUpInside);
        page.addSubview(circle);

        std::string dateText;
        // A "yyyy-MM-dd" date shows as "MM/dd", and a missing record leaves the label empty.
        const auto parts = fnd::text::split(fnd::json::text(valueOf(day, "regcCurrDate")), "-");
        if (parts.size() >= 3) dateText = parts[1] + "/" + parts[2];
        // Today's column in the opening week shows "今天" instead of its date.
        if (i == today && currentWeek) dateText = "今天";
        auto date = makeLabel({{x, 80}, {column, 14}}, dateText, 11, colour);
        date->setTag(300 + i);
        page.addSubview(date);
    }

    // The chosen day: pupils present and the state of its lesson.
    const nlohmann::json& day = sortedRecord(chosen);
    const nlohmann::json& registered = valueOf(day, "regPersonCount");
    const nlohmann::json& present = valueOf(day, "punctualAttendCount");
    std::string status;
    // A null count (no record or a null value) means no class, and zero registered means not
    // started. Otherwise the status is attendance plus lesson state, e.g. 18 of 20 present on a
    // past day gives "非全勤|已结课".
    if (registered.is_null()) {
        status = "今日无课";
    } else if (fnd::json::integer(registered) == 0) {
        status = "还未上课";
    } else {
        // The counts decide the first part on any day, past days included.
        const std::string attendance =
            fnd::json::integer(present) < fnd::json::integer(registered) ? "非全勤" : "全勤";
        status = attendance + "|" + lessonState(day);
    }
    // The large number is the present count, with "0" when it is null.
    page.addSubview(makeLabel({{(width - 200) / 2, 100}, {200, 80}}, figure(present, "0"), 50, kGrey));
    page.addSubview(makeLabel({{(width - 200) / 2, 150}, {200, 70}}, status, 18, kGrey));
}

void StatisticsViewController::buildFigureBlock(ui::View& page, double width, double ruleY,
                                                const std::vector<std::string>& headers,
                                                const std::vector<std::string>& values) {
    const double ruleBottom = ruleY + 1;
    for (size_t i = 0; i < headers.size(); ++i) {
        // Each 90-point label is centred in its third, with the offset cut to whole points. For
        // example, width 320 gives (106.67-90)/2 = 8.33, cut to 8, so x is 8, 114.67 and 221.33.
        const double x = static_cast<int>((width / 3 - 90) / 2) + static_cast<double>(i) * width / 3;
        page.addSubview(makeLabel({{x, ruleBottom + 15}, {90, 20}}, headers[i], 12, kGrey));
        page.addSubview(makeLabel({{x, ruleBottom + 45}, {90, 35}}, values[i], 30, kGrey));
    }
}

void StatisticsViewController::buildMovementBlock(ui::View& page, double width) {
    page.addSubview(makeRule({{0, 420}, {width, 1}}));
    const double ruleBottom = 421;
    page.addSubview(makeLabel({{10, ruleBottom + 20}, {100, 30}}, "宝宝流动", 18, kGrey));
    const StatisticsModel& model = data_[0];
    const std::vector<std::string> headers = {"新入班", "转班入", "转班出", "退班"};
    // 新入班 reads the raw reply rather than the model's integer field, with null as "0"; the other
    // three are the model's text.
    const std::vector<std::string> values = {figure(valueOf(dataDic_, "newRegClassCount"), "0"),
                                             model.turnInClassPersonNum, model.turnOutClassPersonNum,
                                             model.exitSchoolNum};
    for (size_t i = 0; i < headers.size(); ++i) {
        const double x = static_cast<double>(i) * width / 4;
        page.addSubview(makeLabel({{x, ruleBottom + 60}, {width / 4, 20}}, headers[i], 12, kGrey));
        page.addSubview(makeLabel({{x, ruleBottom + 80}, {width / 4, 40}}, values[i], 22, kGrey));
    }
}

void StatisticsViewController::circleRidiusView() {
    const double width = ui::Screen::size().width;
    // Looks up the shown weekday in the records as received, not in the sorted ones.
    const nlohmann::json& lesson = receivedRecord(getWeekdayNum(curDate_));
    const std::string start = timeOrMidnight(valueOf(lesson, "startTime"));
    const std::string end = timeOrMidnight(valueOf(lesson, "endTime"));
    const fnd::Date now = fnd::Date::now();
    // Progress of the current clock through the shown weekday's lesson, computed before knowing
    // whether that day is today.
    pencent_ = static_cast<float>(lessonProgress(start, end, fnd::DateFormatter::format(now, "HH:mm:ss")));

    auto rule = scrollView_->viewWithTag(kLessonRuleTag);
    // The gauge starts 10 points below the tagged rule at y 580, i.e. at 591, and is width-80
    // tall.
    const double top = rule->frame().origin.y + rule->frame().size.height + 10;
    chart_ = PercentageChart::create({{20, top}, {width - 40, width - 80}});
    const fnd::Date today = startOfDay(now);
    // Neither before nor after today means the same day, so only today's gauge shows the current
    // HH:mm.
    if (!(curDate_ < today) && !(curDate_ > today)) chart_->setText(fnd::DateFormatter::format(now, "HH:mm"));
    // Future days and days without a lesson show 0, and past days with a lesson show 99.99. Today
    // is clamped: 75 stays, -10 becomes 0, and 99.5 or 120 become 99.99.
    if (curDate_ > today || !hasLessonTime(start, end)) {
        // A later day, or nothing to run (a day without a lesson): an empty gauge.
        pencent_ = 0;
    } else if (curDate_ < today) {
        pencent_ = 99.99f;
    } else {
        if (pencent_ < 0) pencent_ = 0;
        if (pencent_ > 99) pencent_ = 99.99f;
    }
    chart_->setMainColor(kGreen);
    chart_->setSecondaryColor(gfx::Color::rgb255(66, 212, 135));
    chart_->setLineColor(gfx::Color::rgb255(0, 172, 81));
    chart_->setFontName("Helvetica-Bold");
    chart_->setFontSize(15);

    // The chart gets its value only when this timer fires, not when it is created.
    percentTimer_ = fnd::Timer::scheduled(1.0, false, [weak = weakSelf<StatisticsViewController>()](fnd::Timer&) {
        if (auto self = weak.lock()) self->percentAction();
    });
    scrollView_->addSubview(chart_);
    // The start and end labels sit 20 points above the gauge's bottom edge, at its two sides.
    const double labelsY = top + (width - 80) - 20;
    scrollView_->addSubview(makeLabel({{10, labelsY}, {60, 20}}, hoursAndMinutes(start), 12, kGrey, false));
    scrollView_->addSubview(makeLabel({{width - 50, labelsY}, {50, 20}}, hoursAndMinutes(end), 12, kGrey, false));
}

void StatisticsViewController::percentAction() {
    if (chart_) chart_->setPercentage(pencent_);
}

void StatisticsViewController::dataButtonAction(ui::Button& circle) {
    const int tag = circle.tag();
    // Tapping the day already shown does nothing.
    if (tag == flag_) return;
    // Steps by whole days from the shown date. For example, going from tag 202 (Wednesday) to 205
    // (Saturday) adds 3 × 86400 s, and startOfDay drops any time shift.
    curDate_ = startOfDay(curDate_.addingTimeInterval((tag - flag_) * 86400.0));
    flag_ = tag;
    loadWithDate(curDate_);
}

bool StatisticsViewController::dayHasLesson(fnd::Date day) const {
    // Only the last reply's records are checked, so days outside that week are not marked.
    const std::string text = fnd::DateFormatter::format(day, "yyyy-MM-dd");
    for (const auto& record : sortedDays_)
        if (fnd::json::text(valueOf(record, "regcCurrDate")) == text)
            return fnd::json::integer(valueOf(record, "isExistCourse")) == 1;
    return false;
}

void StatisticsViewController::rightButtonAction() {
    // Created once and reused; its date and delegate are set again on each opening.
    if (!datePicker_) datePicker_ = ui::MonthDatePickerSheet::create();
    datePicker_->setDate(curDate_);
    datePicker_->setDelegate(weakSelf<StatisticsViewController>());
    datePicker_->showsClearButton = false;
    datePicker_->closesOnSelection = true;
    datePicker_->selectedDayBackgroundColor = gfx::Color::rgb255(125, 208, 0);
    datePicker_->todayColor = gfx::Color::rgb255(242, 121, 53);
    // A day is marked when the last reply has a lesson on it.
    datePicker_->hasItems = [weak = weakSelf<StatisticsViewController>()](fnd::Date day) {
        auto self = weak.lock();
        return self && self->dayHasLesson(day);
    };
    datePicker_->pushesParentBack = false;
    datePicker_->animationDuration = 1.0;
    datePicker_->shadowOpacity = 0.3;
    datePicker_->presentInView(view());
}

void StatisticsViewController::datePickerDonePressed(ui::MonthDatePickerSheet& picker, fnd::Date date) {
    // A date picked in any week resets flag_ from its weekday, so later circle taps step from it.
    curDate_ = startOfDay(date);
    flag_ = kCircleTag + getWeekdayNum(curDate_);
    loadWithDate(curDate_);
    picker.dismiss();
}

void StatisticsViewController::datePickerCancelPressed(ui::MonthDatePickerSheet& picker) { picker.dismiss(); }

void StatisticsViewController::downLoad() {
    isRefresh_ = true;
    // A pull while a load is being started only ends the refresh animation.
    if (scrollViewState_) {
        if (refreshHeader_) refreshHeader_->endRefreshing();
        return;
    }
    scrollViewState_ = true;
    loadWithDate(curDate_);
    // The header ends right after the request is posted, not when its reply arrives, so
    // scrollViewState_ is true only during loadWithDate.
    if (refreshHeader_) refreshHeader_->endRefreshing();
    scrollViewState_ = false;
}

void StatisticsViewController::doback() {
    if (auto nav = navigationController()) nav->popViewController(true);
}
