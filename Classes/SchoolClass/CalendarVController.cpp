/*
 * The controller turns the period strings into month grids through CalendarLogic and serves them
 * to the collection view as sections of day records. Taps toggle a record between chosen and not
 * chosen. "完成" posts the chosen days. dateArray_ holds the records styled Chosen; it is first
 * filled from the grid and then kept in step by each tap. creating_ lets only one creation request
 * be in flight.
 */
#include "Classes/SchoolClass/CalendarVController.h"

#include <algorithm>
#include <cstdio>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Other/NSDate+WQCalendarLogic.h"
#include "Classes/SchoolClass/AttendViewController.h"
#include "Classes/SchoolClass/CalendarDayCell.h"
#include "Classes/SchoolClass/CalendarMonthCollectionViewLayout.h"
#include "Classes/SchoolClass/CalendarMonthHeaderView.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {

// A missing date passes through as nullopt, which makes CalendarLogic start from today; otherwise
// the year, month and day components are copied into a year_month_day.
std::optional<CalendarLogic::Date> calendarDate(const std::optional<fnd::Date>& date) {
    if (!date) return std::nullopt;
    const fnd::DateComponents parts = NSDate_WQCalendarLogic::YMDComponents(*date);
    return std::chrono::year{parts.year} / std::chrono::month{unsigned(parts.month)} / std::chrono::day{unsigned(parts.day)};
}

std::string formValue(const nlohmann::json& dict, const char* key) { return fnd::json::text(dict, key); }

}  // namespace

void CalendarVController::viewDidLoad() {
    // initViews must run first, because buildCalendar calls reloadData on the collection view that
    // initViews creates.
    initViews();
    buildCalendar();
}

void CalendarVController::initViews() {
    const gfx::Size screen = ui::Screen::size();
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("课程安排"));

    auto finish = ui::Button::create({{0, 0}, {40, 30}});
    finish->setTitle("完成");
    finish->setTitleColor(gfx::Color::whiteColor());
    finish->titleLabel()->setFont(gfx::Font::system(15));
    finish->addAction(
        [weak = weakSelf<CalendarVController>()](ui::Control&) {
            if (auto self = weak.lock()) self->finishAction();
        },
        ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(finish));

    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    collectionView_ = ui::CollectionView::create({{0, 0}, {screen.width, screen.height - barBottom}},
                                                 CalendarMonthCollectionViewLayout::create(screen.width));
    collectionView_->setBackgroundColor(gfx::Color::whiteColor());
    // The months start below the navigation bar, as the phone insets a full-screen collection.
    collectionView_->setContentInset({barBottom, 0, 0, 0});
    // The offset matches the inset, so the first month appears directly under the bar instead of
    // behind it.
    collectionView_->setContentOffset({0, -barBottom});
    collectionView_->registerClass(CalendarDayCell::kReuseIdentifier, [] { return CalendarDayCell::create(); });
    collectionView_->registerSupplementaryClass(ui::CollectionElementKindSectionHeader,
                                                CalendarMonthHeaderView::kReuseIdentifier,
                                                [] { return CalendarMonthHeaderView::create(); });
    // shared_from_this needs the controller to be owned by a shared_ptr, as create() makes it.
    auto self = std::static_pointer_cast<CalendarVController>(shared_from_this());
    collectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    view()->addSubview(collectionView_);
}

void CalendarVController::buildCalendar() {
    const auto start = NSDate_WQCalendarLogic::dateFromString(startStr);
    const auto end = NSDate_WQCalendarLogic::dateFromString(endStr);
    // If either string fails to parse, the day count is 0. The end date is passed only as the
    // selection date, which plays no part in the grid.
    const int32_t days = start && end ? NSDate_WQCalendarLogic::getDayNumbertoDay(*start, *end) : 0;
    CalendarLogic logic;
    calendarMonth_ = logic.reloadCalendarView(calendarDate(start), calendarDate(end), days);
    collectionView_->reloadData();

    // The chosen list is rebuilt in grid order, month by month and cell by cell. After this, taps
    // append to it, so its order becomes tap order.
    dateArray_.clear();
    for (const auto& month : calendarMonth_)
        for (const auto& record : month)
            if (record->style == CalendarDayModel::Chosen) dateArray_.push_back(record);
}

std::shared_ptr<CalendarDayModel> CalendarVController::recordAt(ui::IndexPath ip) const {
    // Any index path outside the grid yields nullptr, whether the section or the row is out of
    // range; callers treat that as "no day".
    if (ip.section < 0 || size_t(ip.section) >= calendarMonth_.size()) return nullptr;
    const auto& month = calendarMonth_[size_t(ip.section)];
    if (ip.row < 0 || size_t(ip.row) >= month.size()) return nullptr;
    return month[size_t(ip.row)];
}

// ---- collection

int CalendarVController::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return int(calendarMonth_.size());
}

int CalendarVController::numberOfItemsInSection(ui::CollectionView&, int section) {
    if (section < 0 || size_t(section) >= calendarMonth_.size()) return 0;
    return int(calendarMonth_[size_t(section)].size());
}

std::shared_ptr<ui::CollectionViewCell> CalendarVController::cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                                    ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<CalendarDayCell>(
        collection.dequeueReusableCell(CalendarDayCell::kReuseIdentifier, ip));
    // A dequeued view that is not a CalendarDayCell comes back null and is returned unchanged.
    if (cell) cell->setModel(recordAt(ip));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> CalendarVController::viewForSupplementaryElementOfKind(
    ui::CollectionView& collection, const std::string& kind, ui::IndexPath ip) {
    auto header = std::dynamic_pointer_cast<CalendarMonthHeaderView>(
        collection.dequeueReusableSupplementaryView(kind, CalendarMonthHeaderView::kReuseIdentifier, ip));
    if (!header) return header;
    // The entry at index 15 always belongs to the month itself.
    if (auto record = recordAt({ip.section, 15})) {
        char title[64];
        std::snprintf(title, sizeof title, "%lu年 %lu月", static_cast<unsigned long>(record->year),
                      static_cast<unsigned long>(record->month));
        header->masterLabel()->setText(title);
    }
    return header;
}

void CalendarVController::didSelectItemAtIndexPath(ui::CollectionView& collection, ui::IndexPath ip) {
    auto record = recordAt(ip);
    if (!record) return;
    // Ordinary, Weekend and Selected days become Chosen and are appended. A Chosen day goes back
    // to Ordinary, even one that started as Weekend. Any other style ignores the tap and skips the
    // reload.
    switch (record->style) {
        case CalendarDayModel::Ordinary:
        case CalendarDayModel::Weekend:
        case CalendarDayModel::Selected:
            record->style = CalendarDayModel::Chosen;
            dateArray_.push_back(record);
            break;
        case CalendarDayModel::Chosen:
            record->style = CalendarDayModel::Ordinary;
            // Erase–remove drops every occurrence of the record, keeping the order of the other
            // chosen days.
            dateArray_.erase(std::remove(dateArray_.begin(), dateArray_.end(), record), dateArray_.end());
            break;
        default:
            return;
    }
    collection.reloadData();
}

// ---- creating the class

net::FormFields CalendarVController::addClassFields() const {
    auto& defaults = fnd::UserDefaults::standard();
    // The account comes from user defaults and the class values from dict. Each value is sent as
    // text under the server's field name.
    net::FormFields fields{{"accountId", fnd::json::text(defaults.objectForKey("aId"))},
                           {"accountToken", defaults.stringForKey("aToken")},
                           {"schoolId", formValue(dict, "schoolIDStr")},
                           {"gradeId", formValue(dict, "gradeIDStr")},
                           {"termId", formValue(dict, "SemesterIDStr")},
                           {"teacherAccountId", formValue(dict, "tearchIDStr")},
                           {"personCount", formValue(dict, "renshu")},
                           {"className", formValue(dict, "className")},
                           {"startDate", startStr},
                           {"endDate", endStr},
                           // never the same twice, so a retry after a refusal is a new request
                           {"unionCheck", AttendViewController::nextUnionCheck()}};
    // One indexed field per chosen day, curriculum[0].currDate, curriculum[1].currDate and so on,
    // in dateArray_ order.
    for (size_t i = 0; i < dateArray_.size(); ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "curriculum[%d].currDate", static_cast<int>(i));
        fields.set(name, dateArray_[i]->toString());
    }
    return fields;
}

void CalendarVController::finishAction() {
    if (creating_) return;
    // The progress HUD is shown before the empty check; with no days chosen it is replaced at once
    // by the prompt.
    Common::showHUDWithTitle("创建中");
    if (dateArray_.empty()) {
        Common::showHUDWithTitle("请选择上课日期", gfx::Image(), 0, 1);
        return;
    }
    // Set only after the empty check, so an attempt with no days does not block a later one.
    creating_ = true;
    TCHttpTool::POST(
        DataManager::sharedManager().hostURL + "addClass", addClassFields(),
        [weak = weakSelf<CalendarVController>()](const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->showCreateReply(reply);
        },
        [weak = weakSelf<CalendarVController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            // A network failure clears the guard and the HUD but keeps every chosen day, so "完成"
            // can simply be tapped again.
            self->creating_ = false;
            Common::dismissGlobalHUD();
        });
}

void CalendarVController::showCreateReply(const nlohmann::json& reply) {
    // The guard is cleared before the check, so after a refusal showing the server's "msg" the
    // user can retry with the same choice.
    creating_ = false;
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 2);
        return;
    }
    Common::dismissGlobalHUD();
    Common::showHUDWithTitle("创建成功", gfx::Image(), 0, 2);
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
