/*
 * A picker over a JSON array of teacher rows. mutTeachArray_ holds the indexes of the chosen rows.
 * It is seeded in viewDidLoad from the current teachers' names and changed by each tap. "完成" joins
 * the chosen names and account ids with ",", posts them, and closes the picker without waiting for
 * the answer. sending_ stops a second post.
 */
#include "Classes/SchoolClass/ChangeViceTeachVController.h"

#include <algorithm>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Classes/SchoolClass/ViceCell.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void ChangeViceTeachVController::setViceTeachArray(const nlohmann::json& rows) {
    viceTeachArray_ = fnd::json::array(rows);
}

void ChangeViceTeachVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("修改其他老师"));

    // Each current name claims the first row with that sfName not yet chosen, so repeated names
    // take different rows and a name with no row is skipped. For example, names ["A", "A"] with A
    // at rows 2 and 5 give [2, 5].
    mutTeachArray_.clear();
    for (const auto& name : currentTeachers_) {
        for (size_t row = 0; row < viceTeachArray_.size(); ++row) {
            if (fnd::json::text(viceTeachArray_[row], "sfName") == name && !isChosen(row)) {
                mutTeachArray_.push_back(row);
                break;
            }
        }
    }

    auto self = std::static_pointer_cast<ChangeViceTeachVController>(shared_from_this());
    const auto screen = ui::Screen::size();
    tableView_ = ui::TableView::create({{0, 0}, {screen.width, screen.height - 44}}, ui::TableViewStyle::Grouped);
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tableView_->setContentInset({barBottom, 0, 0, 0});
    tableView_->setContentOffset({0, -barBottom});
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);

    auto done = ui::Button::create({{0, 0}, {40, 30}});
    done->setTitle("完成");
    done->setTitleColor(gfx::Color::whiteColor());
    done->addTarget(self, &ChangeViceTeachVController::btnClick, ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(done));
}

bool ChangeViceTeachVController::isChosen(size_t row) const {
    return std::find(mutTeachArray_.begin(), mutTeachArray_.end(), row) != mutTeachArray_.end();
}

std::shared_ptr<ui::TableViewCell> ChangeViceTeachVController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = ViceCell::cellWithTableView(table);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // A row index past the teacher list shows an empty, unchosen cell instead of reading out of
    // range.
    const bool inList = ip.row >= 0 && size_t(ip.row) < viceTeachArray_.size();
    cell->textLabel()->setText(inList ? fnd::json::text(viceTeachArray_[size_t(ip.row)], "sfName") : "");
    cell->setChosen(inList && isChosen(size_t(ip.row)));
    return cell;
}

void ChangeViceTeachVController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || size_t(ip.row) >= viceTeachArray_.size()) return;
    const size_t row = size_t(ip.row);
    // A tap appends a new row, keeping choice order, or removes a chosen one; only the tapped row
    // is redrawn.
    auto at = std::find(mutTeachArray_.begin(), mutTeachArray_.end(), row);
    if (at == mutTeachArray_.end())
        mutTeachArray_.push_back(row);
    else
        mutTeachArray_.erase(at);
    tableView_->reloadRowsAtIndexPaths({ip});
}

void ChangeViceTeachVController::btnClick() {
    if (sending_) return;
    auto keep = shared_from_this();  // the pop may release the picker
    std::string names, ids;
    // Names and ids are built in the same order, so position i of each refers to one teacher. For
    // example, choosing row 3 then row 1 gives "C,A" and the matching ids. An empty choice sends
    // empty strings.
    for (size_t i = 0; i < mutTeachArray_.size(); ++i) {
        const auto& row = viceTeachArray_[mutTeachArray_[i]];
        names += (i ? "," : "") + fnd::json::text(row, "sfName");
        ids += (i ? "," : "") + fnd::json::text(row, "aId");
    }
    changeTearchWithId(ids, names);
    // The picker closes right after posting; the answer is handled by the callbacks alone.
    if (auto nav = navigationController()) nav->popViewController(true);
}

void ChangeViceTeachVController::changeTearchWithId(const std::string& ids, const std::string& names) {
    if (sending_) return;
    // Set before posting, so any further call, from btnClick or directly, returns at once.
    sending_ = true;
    auto fields = SchoolClassRequest::signedInFields();
    fields.set("classId", clasId_);
    fields.set("teacherAccountIds", ids);
    // The picker has closed by the time the server answers: the reply reaches the class
    // teacher screen, if it is still there.
    TCHttpTool::POST(SchoolClassRequest::url("updateClassTeacher"), fields,
                     [delegate = delegate_, names](const nlohmann::json& reply) {
                         // On a refusal the server's "msg" is shown and the delegate hears
                         // nothing, so the class teacher screen keeps its old names.
                         if (!TCHttpTool::succeeded(reply)) {
                             Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
                             return;
                         }
                         Common::showHUDWithTitle("修改成功", gfx::Image(), 0, 1);
                         if (auto screen = delegate.lock()) screen->getViceTeacher(names);
                     },
                     [](const net::Error&) { Common::showHUDWithTitle("修改失败", gfx::Image(), 0, 1); });
}
