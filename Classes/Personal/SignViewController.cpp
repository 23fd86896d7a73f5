#include "Classes/Personal/SignViewController.h"

#include <algorithm>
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

// The number a piece starts with; nothing without a digit there (or with too many).
std::optional<int64_t> leadingNumber(std::string_view piece) {
    size_t digits = 0;
    while (digits < piece.size() && piece[digits] >= '0' && piece[digits] <= '9') ++digits;
    if (digits == 0 || digits > 9) return std::nullopt;
    int64_t value = 0;
    for (size_t i = 0; i < digits; ++i) value = value * 10 + (piece[i] - '0');
    return value;
}

// Year, month and day of a "yyyy-MM-dd..." text, split at "-".
std::optional<EntryDay> entryDay(std::string_view text) {
    std::string_view pieces[3];
    for (int i = 0; i < 3; ++i) {
        const size_t dash = text.find('-');
        if (i < 2 && dash == std::string_view::npos) return std::nullopt;
        pieces[i] = i < 2 ? text.substr(0, dash) : text;
        if (i < 2) text.remove_prefix(dash + 1);
    }
    const auto year = leadingNumber(pieces[0]), month = leadingNumber(pieces[1]), day = leadingNumber(pieces[2]);
    if (!year || !month || !day) return std::nullopt;
    return EntryDay{*year, *month, *day};
}

int32_t runLength(const nlohmann::json& entry) {
    const int64_t value = fnd::json::integer(entry, "ciContinuousNumber");
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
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
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    dataModel_ = BaseModel::initContentWithDic<SignDayModel>(fnd::json::field(reply, "returnResult"));
    // A picture argument gives the toast its multi-line label.
    if (!dataModel_->signedInBefore())
        Common::showHUDWithTitle(congratulationText(*dataModel_), gfx::Image::named("beans"), 0, 1);
    dayModelArr_ = loadCurrentMonthArr();
    calendarCollectionView_->reloadData();
}

std::string SignViewController::congratulationText(const SignDayModel& model) {
    return "恭喜您！成功领取" + BeansModel::shown(model.todayGetBeans) + "个Zorbel豆,明天继续签到可领取" +
           BeansModel::shown(model.tomorrowCanGet) + "个。";
}

// ---- the month grid

std::vector<DayModel> SignViewController::loadCurrentMonthArr() const {
    return loadMonthArr(fnd::Date::now(), dataModel_ ? dataModel_->checkInList : nlohmann::json::array());
}

std::vector<DayModel> SignViewController::loadMonthArr(fnd::Date now, const nlohmann::json& checkInList) {
    std::vector<DayModel> days;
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
    for (int day = length - fillers + 1; day <= length; ++day) {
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
    const nlohmann::json entries = fnd::json::array(checkInList);
    for (int day = 1; day <= length; ++day) {
        DayModel model = DayModel::calendarDayWithYear(uint64_t(today.year), uint64_t(today.month), uint64_t(day));
        for (const auto& entry : entries) {
            const std::string created = fnd::json::text(entry, "ciCreateTime");
            const auto signedOn = entryDay(created);
            if (!signedOn || signedOn->year != today.year || signedOn->month != today.month || signedOn->day != day)
                continue;
            model.resultCount = runLength(entry);
            model.ciContinuousNumber = model.resultCount;
            model.ciCreateTime = created;
        }
        model.style = day == today.day ? DayModel::Today : DayModel::Ordinary;
        array.push_back(model);
    }
}

// ---- collection

std::shared_ptr<ui::CollectionViewCell> SignViewController::cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                                   ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<SignDayCell>(collection.dequeueReusableCell(SignDayCell::kReuseIdentifier, ip));
    if (cell && ip.row >= 0 && size_t(ip.row) < dayModelArr_.size()) cell->setModel(dayModelArr_[size_t(ip.row)]);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> SignViewController::viewForSupplementaryElementOfKind(
    ui::CollectionView& collection, const std::string& kind, ui::IndexPath ip) {
    auto header = std::dynamic_pointer_cast<SignReusableHeaderView>(
        collection.dequeueReusableSupplementaryView(kind, SignReusableHeaderView::kReuseIdentifier, ip));
    if (header) {
        header->setModel(dataModel_);
        header->setNeedsLayout();
    }
    return header;
}

// ---- the older request object

void SignViewController::doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) {
    if (request.tag == kCheckInTag) showCheckIn(reply);
}

void SignViewController::doNetWorkFailed(const net::Error&, const NetWorkRequest& request) {
    if (request.tag == kCheckInTag) Common::dismissGlobalHUD();
}
