/*
 * Fills an eight-row grouped table from one class record held in `dict_`, and gives two of the
 * rows a disclosure arrow. Row titles come from `kTitles` by row index and row values come from
 * the record's fields. Selecting row `kQrRow` or `kTeachersRow` pushes the next screen with parts
 * of the same record. `setDict` must be called before the table asks for cells; until then every
 * field lookup reads an empty object.
 */
#include "Classes/SchoolClass/ClassInfoVController.h"

#include <array>

#include "Classes/AppShell/Common.h"
#include "Classes/SchoolClass/ClassQrVController.h"
#include "Classes/SchoolClass/ClassTearchVController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {

// Shared by the accessory choice in cellForRowAtIndexPath and the push in didSelectRowAtIndexPath;
// rows 4 and 7 also get no detail text.
constexpr int kQrRow = 4;
constexpr int kTeachersRow = 7;
const std::array<const char*, 8> kTitles = {"所属园所", "班级名称", "班级状态", "在读人数",
                                            "班级二维码", "开课时间", "结课时间", "带班老师"};

}  // namespace

void ClassInfoVController::viewDidLoad() {
    navigationItem().setTitleView(Common::doMyNavigation("班级详情"));
    view()->setBackgroundColor(gfx::Color::whiteColor());

    auto self = std::static_pointer_cast<ClassInfoVController>(shared_from_this());
    tableView_ = ui::TableView::create(ui::Screen::bounds(), ui::TableViewStyle::Grouped);
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    // The top inset and the matching negative offset start the first row just under the status and
    // navigation bars rather than behind them.
    tableView_->setContentInset({barBottom, 0, 0, 0});
    tableView_->setContentOffset({0, -barBottom});
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
}

std::shared_ptr<ui::TableViewCell> ClassInfoVController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("classInfoIdents");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "classInfoIdents");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const bool opens = ip.row == kQrRow || ip.row == kTeachersRow;
    cell->setAccessoryType(opens ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                 : ui::TableViewCellAccessoryType::None);
    // The bounds check gives a row outside the eight titles an empty title instead of reading past
    // `kTitles`.
    cell->textLabel()->setText(ip.row >= 0 && ip.row < int(kTitles.size()) ? kTitles[size_t(ip.row)] : "");

    std::string value;
    switch (ip.row) {
        case 0: value = fnd::json::text(dict_, "claSchoolName"); break;
        case 1: value = fnd::json::text(dict_, "claName"); break;
        // The status row always shows this fixed text, whatever the record holds.
        case 2: value = "在读"; break;
        case 3: value = fnd::json::text(dict_, "cladReadingCount"); break;
        case 5: value = fnd::json::text(dict_, "claStartDate"); break;
        case 6: value = fnd::json::text(dict_, "claEndDate"); break;
        default: break;
    }
    // Set on every call, even to an empty string for rows 4 and 7, so a reused cell never keeps
    // another row's value.
    cell->detailTextLabel()->setText(value);
    return cell;
}

void ClassInfoVController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    auto nav = navigationController();
    if (!nav) return;
    if (ip.row == kQrRow) {
        auto qr = ClassQrVController::create();
        qr->setDict(dict_);
        nav->pushViewController(qr, true);
    } else if (ip.row == kTeachersRow) {
        auto teachers = ClassTearchVController::create();
        // The teacher screen gets the record's "teacherList" array and its "claId" as text.
        teachers->setTearchArray(fnd::json::array(dict_, "teacherList"));
        teachers->setClassIdStr(fnd::json::text(dict_, "claId"));
        nav->pushViewController(teachers, true);
    }
}
