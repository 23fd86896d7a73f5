/*
 * Loads the kindergarten's teachers by "schoolTeacherList" into teacherArray_ and shows one row
 * for each. Each row's cell carries a toggled action panel whose two buttons find their row again
 * from their tags. The set button makes a teacher administrator or takes the right back, and both
 * replies carry the new list that replaces teacherArray_. The delete button removes the teacher
 * and then asks for the whole list again. All three actions go through act(), whose acting_ flag
 * lets one post out at a time.
 */
#include "Classes/Kindergarten/TeacherManageVController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Kindergarten/InviteParentsViewController.h"
#include "Classes/Kindergarten/ManageTeacherCell.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void TeacherManageVController::viewDidLoad() {
    createUI();
    // The list is asked for before the bar button exists; its reply reloads tabV_, so createUI
    // must run first.
    getDataArray();
    auto invite = ui::Button::create({{0, 0}, {40, 30}});
    invite->setTitle("邀请");
    invite->setTitleColor(gfx::Color::whiteColor());
    invite->addTarget(weakSelf<TeacherManageVController>().lock(), &TeacherManageVController::rightBtnAction,
                      ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(invite));
}

void TeacherManageVController::createUI() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitle("教师管理");
    const auto screen = ui::Screen::size();
    tabV_ = ui::TableView::create({{0, 0}, {screen.width, screen.height - 64}}, ui::TableViewStyle::Grouped);
    tabV_->setDataSource(weakSelf<TeacherManageVController>());
    tabV_->setDelegate(weakSelf<TeacherManageVController>());
    view()->addSubview(tabV_);
}

void TeacherManageVController::getDataArray() {
    auto fields = SchoolClassRequest::signedInFields();
    // No handler for a network error is passed, and a refused reply only shows its "msg", leaving
    // the shown list as it was.
    fields.set("schoolId", std::to_string(schId_));
    TCHttpTool::POST(SchoolClassRequest::url("schoolTeacherList"), fields,
                     [weak = weakSelf<TeacherManageVController>()](const nlohmann::json& reply) {
                         auto self = weak.lock();
                         if (!self) return;
                         if (TCHttpTool::succeeded(reply)) self->showNewList(reply);
                         else Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
                     },
                     nullptr);
}

void TeacherManageVController::showNewList(const nlohmann::json& reply) {
    teacherArray_ = fnd::json::array(reply, "returnResult");
    tabV_->reloadData();
}

void TeacherManageVController::reloadAfterDelete(const nlohmann::json&) { getDataArray(); }

std::shared_ptr<ui::TableViewCell> TeacherManageVController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   ui::IndexPath ip) {
    // There is one identifier per row ("cell0", "cell1", ...), so a row only gets back its own
    // cell, and button targets are added once, when the cell is made.
    const std::string identifier = "cell" + std::to_string(ip.row);
    auto cell = std::dynamic_pointer_cast<ManageTeacherCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = ManageTeacherCell::create(identifier);
        auto self = weakSelf<TeacherManageVController>().lock();
        cell->setBtn->addTarget(self, &TeacherManageVController::setBtnClick, ui::ControlEvent::TouchUpInside);
        cell->canBtn->addTarget(self, &TeacherManageVController::canBtnClick, ui::ControlEvent::TouchUpInside);
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // After each redraw, the next tap on the row counts as the first one.
    cell->setTapCount(0);
    if (ip.row >= 0 && size_t(ip.row) < teacherArray_.size()) cell->showTeacher(teacherArray_[size_t(ip.row)]);
    // Row 2 gets tags 302 and 902; cellOfButton subtracts the same offsets to find the row again.
    cell->setBtn->setTag(ip.row + kSetTagOffset);
    cell->canBtn->setTag(ip.row + kDeleteTagOffset);
    return cell;
}

void TeacherManageVController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<ManageTeacherCell>(table.cellForRowAtIndexPath(ip));
    if (!cell) return;
    // Even counts show the panel and odd ones hide it: the first tap (0) shows it, the second (1)
    // hides it again.
    const int count = cell->tapCount();
    cell->bgView->setHidden(count % 2 == 1);
    cell->setTapCount(count + 1);
}

void TeacherManageVController::didDeselectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    if (auto cell = std::dynamic_pointer_cast<ManageTeacherCell>(table.cellForRowAtIndexPath(ip)))
        cell->bgView->setHidden(true);
}

std::shared_ptr<ManageTeacherCell> TeacherManageVController::cellOfButton(const ui::Button& button,
                                                                          int tagOffset) const {
    // A tag whose row lies past the list, for example after the list shrank, answers no cell, and
    // nothing is sent.
    const int row = button.tag() - tagOffset;
    if (row < 0 || size_t(row) >= teacherArray_.size()) return nullptr;
    // Walks up from the button to the first enclosing ManageTeacherCell, whose teacher the action
    // uses.
    for (auto view = button.superview(); view; view = view->superview())
        if (auto cell = std::dynamic_pointer_cast<ManageTeacherCell>(view)) return cell;
    return nullptr;
}

void TeacherManageVController::setBtnClick(ui::Button& button) {
    // This is posted before the row check, so it goes out even when the tap sends nothing.
    fnd::NotificationCenter::defaultCenter().post("hidenView");
    auto cell = cellOfButton(button, kSetTagOffset);
    if (!cell) return;
    // Taking the right back sends no "schoolId" and making an administrator sends it; either
    // reply's list replaces the shown one.
    if (cell->isAdministrator())
        act("cancelEmployeeToTeacher", {}, cell->teacherId(), &TeacherManageVController::showNewList);
    else
        act("setTeacherToEmployee", std::to_string(schId_), cell->teacherId(), &TeacherManageVController::showNewList);
}

void TeacherManageVController::canBtnClick(ui::Button& button) {
    fnd::NotificationCenter::defaultCenter().post("hidenView");
    auto cell = cellOfButton(button, kDeleteTagOffset);
    if (!cell) return;
    // The delete reply is not read; the list is asked for anew.
    act("deleteTeacher", {}, cell->teacherId(), &TeacherManageVController::reloadAfterDelete);
}

void TeacherManageVController::act(const std::string& endpoint, const std::string& schoolId, int64_t teacherId,
                                   void (TeacherManageVController::*done)(const nlohmann::json& reply)) {
    // Taps arriving while an action is out are dropped, not queued.
    if (acting_) return;
    acting_ = true;
    auto fields = SchoolClassRequest::signedInFields();
    // An empty schoolId leaves the field out.
    if (!schoolId.empty()) fields.set("schoolId", schoolId);
    fields.set("teacherAccountId", std::to_string(teacherId));
    auto weak = weakSelf<TeacherManageVController>();
    TCHttpTool::POST(
        SchoolClassRequest::url(endpoint), fields,
        [weak, done](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            // The flag is cleared only while the screen lives. A success runs `done` on the
            // screen, and a refusal shows the server's "msg".
            self->acting_ = false;
            if (TCHttpTool::succeeded(reply)) ((*self).*done)(reply);
            else Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        },
        [weak](const net::Error&) {
            if (auto self = weak.lock()) self->acting_ = false;
        });
}

void TeacherManageVController::rightBtnAction() {
    auto invite = InviteParentsViewController::create();
    invite->setSchID(std::to_string(schId_));
    invite->setManagerBS("3");
    if (auto nav = navigationController()) nav->pushViewController(invite, true);
}
