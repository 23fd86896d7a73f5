/*
 * Runs the sign-in screen. viewDidLoad posts the check-in request and builds the calendar
 * collection view, with this controller as data source and delegate. The reply reaches
 * showCheckIn, which stores the parsed SignDayModel, shows a toast for a new sign-in, rebuilds
 * dayModelArr_ from the reply's checkInList and reloads the grid. The array holds the previous
 * month's filler days, then every day of this month. Cells read it by row, and the header gets
 * dataModel_ each time it is dequeued. Free helpers parse each entry's date text and run length
 * strictly before any day is marked.
 */
#include "Classes/Personal/SignViewController.h"

#include <limits>
#include <string_view>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/NetWorkRequest.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Other/NSDate+WQCalendarLogic.h"
#include "Classes/Personal/BeansModel.h"
#include "Classes/Personal/SignDayCell.h"
#include "Classes/Personal/SignDayFlowLayout.h"
#include "Classes/Personal/SignReusableHeaderView.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Screen.h"

namespace {

struct EntryDay {
    int64_t year, month, day;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number of `count` digits at `at`; nothing when any of them is not a digit.
std::optional<int64_t> digitsAt(std::string_view text, size_t at, size_t count) {
    // Bounds come first, so text that is too short yields nothing instead of being read past its
    // end.
    if (at + count > text.size()) return std::nullopt;
    int64_t value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        // At most count digits are read; with four the largest value is 9999, which never
        // overflows.
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The day of a "ciCreateTime": text that begins "yyyy-MM-dd" (a time may follow, not another
// digit); nothing for any other shape.
std::optional<EntryDay> entryDay(const nlohmann::json& created) {
    if (!created.is_string()) return std::nullopt;
    const std::string_view text = created.get_ref<const std::string&>();
    const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    // The short-circuit matters. text[4] and text[7] are only read after all three digit runs
    // succeeded, which proves the text has at least ten characters. Month and day ranges are not
    // checked here.
    if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Rejects text whose eleventh character is also a digit, so a longer number is never read as
    // the day.
    if (text.size() > 10 && isDigit(text[10])) return std::nullopt;
    return EntryDay{*year, *month, *day};
}

// The run length of a "ciContinuousNumber": a whole JSON number, or a text of decimal digits
// alone ("3"), from 0 to the 32-bit limit; nothing for any other value.
std::optional<int32_t> runLength(const nlohmann::json& run) {
    if (run.is_string()) {
        const std::string& text = run.get_ref<const std::string&>();
        if (text.empty()) return std::nullopt;
        int64_t value = 0;
        for (char c : text) {
            if (!isDigit(c)) return std::nullopt;
            value = value * 10 + (c - '0');
            // The check runs after every digit, so the int64 never comes near overflow.
            // "2147483648" is rejected at its last digit.
            if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
        }
        return int32_t(value);
    }
    // Unsigned and signed JSON integers are told apart. Negative numbers, fractional numbers and
    // any other type fall through to nothing.
    if (run.is_number_unsigned()) {
        const uint64_t value = run.get<uint64_t>();
        if (value <= uint64_t(std::numeric_limits<int32_t>::max())) return int32_t(value);
    } else if (run.is_number_integer()) {
        const int64_t value = run.get<int64_t>();
        if (value >= 0 && value <= std::numeric_limits<int32_t>::max()) return int32_t(value);
    }
    return std::nullopt;
}

}  // namespace

void SignViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("签到"));
    requestCheckIn();
    _initViews();
}

void SignViewController::_initViews() {
    const gfx::Size screen = ui::Screen::size();
    calendarCollectionView_ =
        ui::CollectionView::create({{10, 30}, {screen.width - 20, screen.height - 64 - 70}}, SignDayFlowLayout::create());
    calendarCollectionView_->registerClass(SignDayCell::kReuseIdentifier, [] { return SignDayCell::create(); });
    calendarCollectionView_->registerSupplementaryClass(ui::CollectionElementKindSectionHeader,
                                                        SignReusableHeaderView::kReuseIdentifier,
                                                        [] { return SignReusableHeaderView::create(); });
    // shared_from_this needs the controller to be owned by a shared_ptr, as create() arranges.
    auto self = std::static_pointer_cast<SignViewController>(shared_from_this());
    calendarCollectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    calendarCollectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    calendarCollectionView_->setBackgroundColor(gfx::Color::whiteColor());
    view()->addSubview(calendarCollectionView_);
}

void SignViewController::requestCheckIn() {
    auto& defaults = fnd::UserDefaults::standard();
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "checkIn",
                     {{"accountId", defaults.stringForKey("aId")},
                      {"accountToken", defaults.stringForKey("aToken")},
                      {"clientType", 2}},
                     [weak = weakSelf<SignViewController>()](const nlohmann::json& reply) {
                         if (auto self = weak.lock()) self->showCheckIn(reply);
                     },
                     [](const net::Error&) { Common::dismissGlobalHUD(); });
}

void SignViewController::showCheckIn(const nlohmann::json& reply) {
    Common::dismissGlobalHUD();
    // A failed reply shows its "msg" text and leaves dataModel_ and the grid unchanged.
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    dataModel_ = BaseModel::initContentWithDic<SignDayModel>(fnd::json::field(reply, "returnResult"));
    // A picture argument gives the toast its multi-line label.
    if (!dataModel_->signedInBefore()) {
        auto toast = Common::showHUDWithTitle(congratulationText(*dataModel_), gfx::Image::named("beans"), 0, 1);
        // Its lines lie over the calendar's digits: an opaque panel lets none of them through.
        if (toast) toast->box()->setBackgroundColor(gfx::Color::black());
    }
    // The month is taken from the clock when the reply is handled, not when it was requested.
    dayModelArr_ = loadCurrentMonthArr();
    calendarCollectionView_->reloadData();
}

std::string SignViewController::congratulationText(const SignDayModel& model) {
    return "恭喜您！成功领取" + BeansModel::shown(model.todayGetBeans) + "个Zorbel豆,明天继续签到可领取" +
           BeansModel::shown(model.tomorrowCanGet) + "个。";
}

// ---- the month grid

std::vector<DayModel> SignViewController::loadCurrentMonthArr() const {
    // Without a reply, an empty list gives a grid with only today marked.
    return loadMonthArr(fnd::Date::now(), dataModel_ ? dataModel_->checkInList : nlohmann::json::array());
}

std::vector<DayModel> SignViewController::loadMonthArr(fnd::Date now, const nlohmann::json& checkInList) {
    std::vector<DayModel> days;
    // Order matters: the current month uses the array's size after the fillers as the index of its
    // 1st.
    calculateDaysInPreviousMonthWithDate(now, days);
    calculateDaysInCurrentMonthWithDate(now, checkInList, days);
    return days;
}

void SignViewController::calculateDaysInPreviousMonthWithDate(fnd::Date date, std::vector<DayModel>& array) {
    const fnd::Calendar calendar = NSDate_WQCalendarLogic::currentCalendar();
    const fnd::Date first = calendar.firstDayOfMonth(date);
    // Columns run Monday to Sunday: the 1st sits after this many days of the month before.
    const int fillers = (calendar.components(first).weekday + 5) % 7;
    const fnd::Date previous = calendar.addingMonths(first, -1);
    const fnd::DateComponents month = calendar.components(previous);
    const int length = calendar.numberOfDaysInMonth(previous);
    // A 30-day previous month with 3 fillers adds days 28, 29 and 30. Zero fillers skip the loop.
    for (int day = length - fillers + 1; day <= length; ++day) {
        // Fillers carry the previous month's year and month.
        DayModel model = DayModel::calendarDayWithYear(uint64_t(month.year), uint64_t(month.month), uint64_t(day));
        model.style = DayModel::Filler;
        array.push_back(model);
    }
}

void SignViewController::calculateDaysInCurrentMonthWithDate(fnd::Date date, const nlohmann::json& checkInList,
                                                             std::vector<DayModel>& array) {
    const fnd::Calendar calendar = NSDate_WQCalendarLogic::currentCalendar();
    const fnd::DateComponents today = calendar.components(date);
    const int length = calendar.numberOfDaysInMonth(date);
    const size_t firstDay = array.size();
    for (int day = 1; day <= length; ++day) {
        DayModel model = DayModel::calendarDayWithYear(uint64_t(today.year), uint64_t(today.month), uint64_t(day));
        // The date passed is the current one, so its day component picks out today's slot.
        model.style = day == today.day ? DayModel::Today : DayModel::Ordinary;
        array.push_back(model);
    }
    // One pass over the list: each well-formed entry of this month marks its day; a later
    // entry of a day overrides an earlier one.
    for (const auto& entry : fnd::json::array(checkInList)) {
        const nlohmann::json& created = fnd::json::field(entry, "ciCreateTime");
        const auto signedOn = entryDay(created);
        const auto run = runLength(fnd::json::field(entry, "ciContinuousNumber"));
        // The day range test keeps the index inside this month's slots. Day 31 in a 30-day month
        // is skipped.
        if (!signedOn || !run || signedOn->year != today.year || signedOn->month != today.month ||
            signedOn->day < 1 || signedOn->day > length)
            continue;
        // With 3 fillers, day 5 lands at index 3 + 4 = 7.
        DayModel& model = array[firstDay + size_t(signedOn->day - 1)];
        // A run of 0 still records the entry, but SignDayCell only marks counts of 1 or more.
        model.resultCount = *run;
        model.ciContinuousNumber = *run;
        // Safe to read as a string because entryDay already accepted it.
        model.ciCreateTime = created.get<std::string>();
    }
}

// ---- collection

std::shared_ptr<ui::CollectionViewCell> SignViewController::cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                                   ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<SignDayCell>(collection.dequeueReusableCell(SignDayCell::kReuseIdentifier, ip));
    // A row outside the array leaves the dequeued cell as it was.
    if (cell && ip.row >= 0 && size_t(ip.row) < dayModelArr_.size()) cell->setModel(dayModelArr_[size_t(ip.row)]);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> SignViewController::viewForSupplementaryElementOfKind(
    ui::CollectionView& collection, const std::string& kind, ui::IndexPath ip) {
    auto header = std::dynamic_pointer_cast<SignReusableHeaderView>(
        collection.dequeueReusableSupplementaryView(kind, SignReusableHeaderView::kReuseIdentifier, ip));
    if (header) {
        // Each dequeue hands the header the latest reply, and setNeedsLayout makes it rebuild with
        // it.
        header->setModel(dataModel_);
        header->setNeedsLayout();
    }
    return header;
}

// ---- the older request object

void SignViewController::doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) {
    // Only the sign-in's tag is handled; other requests are ignored.
    if (request.tag == kCheckInTag) showCheckIn(reply);
}

void SignViewController::doNetWorkFailed(const net::Error&, const NetWorkRequest& request) {
    if (request.tag == kCheckInTag) Common::dismissGlobalHUD();
}
