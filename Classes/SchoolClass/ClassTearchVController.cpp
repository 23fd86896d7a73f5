/*
 * Shows a two-row table: row 0 is the main teacher and row 1 the other teachers, joined by commas.
 * On load, readTeachers splits the class record given to setTearchArray into the main name and the
 * other names, and takes the kindergarten id from the first entry. getDataArray then posts for
 * that kindergarten's teachers, and both pickers receive that list. The pickers report back
 * through getTearchName and getViceTeacher, which replace the shown text and reload the table. Row
 * 1 stays closed until the list has arrived.
 */
#include "Classes/SchoolClass/ClassTearchVController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/ChangeViceTeachVController.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Classes/SchoolClass/changTearchVController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {

// Joins with commas and no spaces, so {"A","B"} gives "A,B" and an empty list gives "".
// getViceTeacher splits on the same comma.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + names[i];
    return out;
}

}  // namespace

void ClassTearchVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("班级老师"));

    // The table needs shared pointers to this controller as its data source and delegate, so the
    // controller must already be owned by a shared_ptr, as create makes it.
    auto self = std::static_pointer_cast<ClassTearchVController>(shared_from_this());
    tableView_ = ui::TableView::create(ui::Screen::bounds(), ui::TableViewStyle::Grouped);
    // The inset keeps the first row below the status and navigation bars, and the negative offset
    // starts the table scrolled to the top of that inset.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tableView_->setContentInset({barBottom, 0, 0, 0});
    tableView_->setContentOffset({0, -barBottom});
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);

    // This must run before getDataArray, because it sets scholIdStr_, which the request sends.
    readTeachers();
    getDataArray();
}

void ClassTearchVController::readTeachers() {
    viceNames_.clear();
    for (const auto& entry : fnd::json::array(tearchArray_)) {
        // An entry whose "mainTeacher" reads as 1 gives the main name; if several do, the last one
        // wins. If none does, mianStr_ stays empty and row 0 shows "". Every other entry adds to
        // viceNames_ in record order.
        if (fnd::json::integer(fnd::json::text(entry, "mainTeacher")) == 1)
            mianStr_ = fnd::json::text(entry, "sfName");
        else
            viceNames_.push_back(fnd::json::text(entry, "sfName"));
    }
    viceStr_ = joined(viceNames_);
    // The kindergarten id comes from the first entry only. With an empty record, the request goes
    // out without "schoolId".
    if (!fnd::json::array(tearchArray_).empty())
        scholIdStr_ = fnd::json::text(fnd::json::array(tearchArray_).front(), "sfSchoolId");
}

void ClassTearchVController::getDataArray() {
    auto fields = SchoolClassRequest::signedInFields();
    if (scholIdStr_) fields.set("schoolId", *scholIdStr_);
    TCHttpTool::POST(SchoolClassRequest::url("schoolTeacherList"), fields,
                     [weak = weakSelf<ClassTearchVController>()](const nlohmann::json& reply) {
                         auto self = weak.lock();
                         if (!self) return;
                         if (TCHttpTool::succeeded(reply)) {
                             self->teaArray_ = fnd::json::array(reply, "returnResult");
                             // The flag, not the size of teaArray_, marks the arrival, so a list
                             // that arrived empty still opens the row-1 picker.
                             self->teaArrayArrived_ = true;
                         } else {
                             // On a refusal the flag stays false, so row 1 stays closed for the
                             // life of this screen.
                             Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
                         }
                     },
                     nullptr);
}

void ClassTearchVController::getTearchName(const std::string& name) {
    mianStr_ = name;
    tableView_->reloadData();
}

void ClassTearchVController::getViceTeacher(const std::string& names) {
    viceStr_ = names;
    // Empty text clears the list without splitting. viceNames_ stays in step with viceStr_, so
    // reopening the picker starts from the last set it sent.
    viceNames_ = names.empty() ? std::vector<std::string>{} : fnd::text::split(names, ",");
    tableView_->reloadData();
}

std::shared_ptr<ui::TableViewCell> ClassTearchVController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("teaindets");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "teaindets");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->textLabel()->setText(ip.row == 0 ? "主班老师" : "其他老师");
    cell->detailTextLabel()->setText(ip.row == 0 ? mianStr_.value_or("") : viceStr_);
    return cell;
}

void ClassTearchVController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    auto nav = navigationController();
    // Outside a navigation stack, a tap opens nothing.
    if (!nav) return;
    auto self = std::static_pointer_cast<ClassTearchVController>(shared_from_this());
    if (ip.row == 0) {
        auto picker = changTearchVController::create();
        picker->setDelegate(std::static_pointer_cast<changTearchVControllerDelegate>(self));
        // Row 0 opens at once, with whatever teachers have arrived so far.
        picker->setGardenTeaArray(teaArray_);
        picker->setClasId(classIdStr_);
        nav->pushViewController(picker, true);
    } else if (ip.row == 1) {
        // The other-teacher picker starts from the class's current teachers and sends the whole
        // set on "完成": without the kindergarten's teachers it could only send an empty set, so
        // it opens once they have arrived.
        if (!teaArrayArrived_) return;
        auto picker = ChangeViceTeachVController::create();
        picker->setDelegate(std::static_pointer_cast<ChangeViceTeachVControllerDelegate>(self));
        picker->setViceTeachArray(teaArray_);
        picker->setCurrentTeachers(viceNames_);
        picker->setClasId(classIdStr_);
        nav->pushViewController(picker, true);
    }
}
