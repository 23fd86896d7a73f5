/*
 * Lists the kindergarten's teachers in a grouped table and, on a tap, closes the picker and posts
 * that teacher as the class's main teacher. Rows come from `gardenTeaArray_`, which must be set
 * before the table asks for them. The reply reaches only the weak delegate, and `sending_` lets a
 * picker start one request at most.
 */
#include "Classes/SchoolClass/changTearchVController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void changTearchVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("修改主班老师"));

    auto self = std::static_pointer_cast<changTearchVController>(shared_from_this());
    auto table = ui::TableView::create(ui::Screen::bounds(), ui::TableViewStyle::Grouped);
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    // The inset keeps the first row below the status and navigation bars, and the matching
    // negative offset makes the table start scrolled to exactly that inset.
    table->setContentInset({barBottom, 0, 0, 0});
    table->setContentOffset({0, -barBottom});
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(table);
}

void changTearchVController::setGardenTeaArray(const nlohmann::json& rows) { gardenTeaArray_ = fnd::json::array(rows); }

std::shared_ptr<ui::TableViewCell> changTearchVController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("indetsteaer");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "indetsteaer");
    // Rows outside the array get an empty title instead of reading past its end.
    const bool inList = ip.row >= 0 && size_t(ip.row) < gardenTeaArray_.size();
    cell->textLabel()->setText(inList ? fnd::json::text(gardenTeaArray_[size_t(ip.row)], "sfName") : "");
    return cell;
}

void changTearchVController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    // Taps are ignored once a change is being sent, or when they fall outside the rows.
    if (sending_ || ip.row < 0 || size_t(ip.row) >= gardenTeaArray_.size()) return;
    auto keep = shared_from_this();  // the pop may release the picker
    // The name and id are copied out of the row before the pop; `keep` holds the picker, and with
    // it the row, until they are read.
    const auto& row = gardenTeaArray_[size_t(ip.row)];
    const std::string name = fnd::json::text(row, "sfName");
    const std::string teacherId = fnd::json::text(row, "aId");
    if (auto nav = navigationController()) nav->popViewController(true);
    // The request starts after the pop, so its answer goes to whatever screen the delegate still
    // is.
    changeTearchWithId(teacherId, name);
}

void changTearchVController::changeTearchWithId(const std::string& teacherId, const std::string& name) {
    if (sending_) return;
    // Nothing resets `sending_`, so a second call on the same picker returns here without posting.
    sending_ = true;
    auto fields = SchoolClassRequest::signedInFields();
    fields.set("classId", clasId_);
    fields.set("teacherAccountId", teacherId);
    // The picker has closed by the time the server answers: the reply reaches the class
    // teacher screen, if it is still there.
    TCHttpTool::POST(SchoolClassRequest::url("updateClassTeacher"), fields,
                     [delegate = delegate_, name](const nlohmann::json& reply) {
                         // A reply the tool does not count as success shows the server's "msg",
                         // and the delegate is not told.
                         if (!TCHttpTool::succeeded(reply)) {
                             Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
                             return;
                         }
                         Common::showHUDWithTitle("修改成功", gfx::Image(), 0, 1);
                         // The name was captured when the request was made, so it is the tapped
                         // teacher's even though the picker is gone.
                         if (auto screen = delegate.lock()) screen->getTearchName(name);
                     },
                     [](const net::Error&) { Common::showHUDWithTitle("修改失败", gfx::Image(), 0, 1); });
}
