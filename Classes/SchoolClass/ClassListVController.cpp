/*
 * Lists one kindergarten's classes by name and leads to the class creation form and the class
 * detail screen. `schIdStr_` must be set before the screen first appears, because each appearance
 * posts "queryClassList" with it. The reply's "returnResult" array then replaces `ClassArray_` and
 * reloads `tabV_`. The row count, the cell titles and the selected record all read that one array,
 * so a row index is also an index into it.
 */
#include "Classes/SchoolClass/ClassListVController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/ClassInfoVController.h"
#include "Classes/SchoolClass/CreateClassVController.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void ClassListVController::viewDidLoad() {
    navigationItem().setTitleView(Common::doMyNavigation("班级"));
    view()->setBackgroundColor(gfx::Color::whiteColor());
    auto self = std::static_pointer_cast<ClassListVController>(shared_from_this());

    auto add = ui::Button::create({{0, 0}, {30, 30}});
    add->setBackgroundImage(gfx::Image::named("add"));
    add->addTarget(self, &ClassListVController::rightClick, ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(add));

    const auto screen = ui::Screen::size();
    // The table is 20 points shorter than the screen, and its insets below keep the first row
    // clear of the bars.
    tabV_ = ui::TableView::create({{0, 0}, {screen.width, screen.height - 20}}, ui::TableViewStyle::Grouped);
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tabV_->setContentInset({barBottom, 0, 0, 0});
    tabV_->setContentOffset({0, -barBottom});
    tabV_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tabV_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tabV_);
}

// Refetching on every appearance also brings in a class just made in the creation form once that
// form is popped.
void ClassListVController::viewWillAppear(bool) { classArrayData(); }

void ClassListVController::classArrayData() {
    auto fields = SchoolClassRequest::signedInFields();
    fields.set("schoolId", schIdStr_);
    TCHttpTool::POST(SchoolClassRequest::url("queryClassList"), fields,
                     [weak = weakSelf<ClassListVController>()](const nlohmann::json& reply) {
                         auto self = weak.lock();
                         if (!self || !TCHttpTool::succeeded(reply)) return;
                         self->ClassArray_ = fnd::json::array(reply, "returnResult");
                         self->tabV_->reloadData();
                     },
                     nullptr);
}

void ClassListVController::rightClick() {
    if (auto nav = navigationController()) nav->pushViewController(CreateClassVController::create(), true);
}

std::shared_ptr<ui::TableViewCell> ClassListVController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("classIdeohnts");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "classIdeohnts");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->textLabel()->setTextColor(gfx::Color::gray());
    // A row the array no longer has gets an empty title rather than reading past the array.
    const bool inList = ip.row >= 0 && size_t(ip.row) < ClassArray_.size();
    cell->textLabel()->setText(inList ? fnd::json::text(ClassArray_[size_t(ip.row)], "claName") : "");
    return cell;
}

void ClassListVController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    // Same bounds check; the detail screen then receives its own copy of the chosen row's record
    // through setDict.
    if (ip.row < 0 || size_t(ip.row) >= ClassArray_.size()) return;
    auto info = ClassInfoVController::create();
    info->setDict(ClassArray_[size_t(ip.row)]);
    if (auto nav = navigationController()) nav->pushViewController(info, true);
}
