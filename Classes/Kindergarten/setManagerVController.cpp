/*
 * Lists the signed-in manager's fellow managers by nickname in a grouped table and offers an "邀请"
 * button. viewDidLoad builds the table, then asks for "managerList" once. A successful reply
 * replaces DataArray_ and reloads the table, and numberOfRowsInSection and cellForRowAtIndexPath
 * both read from that array. The invite button pushes the invitation screen onto the navigation
 * stack.
 */
#include "Classes/Kindergarten/setManagerVController.h"

#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Kindergarten/InviteParentsViewController.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"

void setManagerVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    createUI();
    getManagers();
    navigationItem().setTitle("设置管理员");
    auto invite = ui::Button::create({{0, 0}, {40, 30}});
    invite->setTitle("邀请");
    invite->setTitleColor(gfx::Color::whiteColor());
    invite->addTarget(weakSelf<setManagerVController>().lock(), &setManagerVController::completeClick,
                      ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(invite));
}

void setManagerVController::createUI() {
    // The table fills the view's bounds. create() keeps the view out from under the bars, so the
    // table starts below them.
    tabV_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    tabV_->setDataSource(weakSelf<setManagerVController>());
    tabV_->setDelegate(weakSelf<setManagerVController>());
    view()->addSubview(tabV_);
}

void setManagerVController::getManagers() {
    TCHttpTool::POST(SchoolClassRequest::url("managerList"), SchoolClassRequest::signedInFields(),
                     [weak = weakSelf<setManagerVController>()](const nlohmann::json& reply) {
                         auto self = weak.lock();
                         // A refused reply, or a screen already gone, changes nothing. The failure
                         // handler is nullptr, so a network error leaves the list as it was, which
                         // at first is empty.
                         if (!self || !TCHttpTool::succeeded(reply)) return;
                         // The whole list is replaced, not appended to.
                         self->DataArray_ = fnd::json::array(reply, "returnResult");
                         self->tabV_->reloadData();
                     },
                     nullptr);
}

std::shared_ptr<ui::TableViewCell> setManagerVController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("getMangers");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "getMangers");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setTextColor(gfx::Color::gray());
    // A row outside the list gets empty text: with two managers listed, row 3 shows "".
    const bool inList = ip.row >= 0 && size_t(ip.row) < DataArray_.size();
    cell->textLabel()->setText(inList ? fnd::json::text(DataArray_[size_t(ip.row)], "aNickname") : "");
    return cell;
}

void setManagerVController::completeClick() {
    auto invite = InviteParentsViewController::create();
    // The invitation screen is given "4" before it is pushed.
    invite->setManagerBS("4");
    // Without a navigation controller the tap does nothing.
    if (auto nav = navigationController()) nav->pushViewController(invite, true);
}
