/*
 * Lets the user choose who sees a new class message. When the view loads, the class roster is
 * requested and only its object records are kept in classRosterArr. The table shows two fixed rows
 * above one row per pupil. Every mark is drawn from DataManager's rangeArr, and a tap edits that
 * shared list directly. The whole table is then reloaded, so that both the fixed rows and the
 * pupil rows are redrawn from the list.
 */
#include "Classes/Notice/RangeViewController.h"

#include <algorithm>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

void RangeViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::rgb255(250, 250, 250));
    navigationItem().setTitleView(Common::doMyNavigation("权限限制"));

    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    // The inset and the matching negative offset place the first row below the status and
    // navigation bars and start the table scrolled to that position.
    tableView_->setContentInset({barBottom, 0, 0, 0});
    tableView_->setContentOffset({0, -barBottom});
    tableView_->setDataSource(weakSelf<RangeViewController>());
    tableView_->setDelegate(weakSelf<RangeViewController>());
    view()->addSubview(tableView_);

    // Without a network, no request is sent and the table shows only the two fixed rows.
    if (!Common::GetNetWorkStateShowHUDWithTitle()) return;
    auto& defaults = fnd::UserDefaults::standard();
    TCHttpTool::POST(
        DataManager::sharedManager().hostURL + "queryStudentList",
        {{"accountId", fnd::json::text(defaults.objectForKey("aId"))},
         {"accountToken", defaults.stringForKey("aToken")},
         {"classId", classID}},
        [weak = weakSelf<RangeViewController>()](const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->takeRoster(reply);
        },
        [weak = weakSelf<RangeViewController>()](const net::Error&) {
            if (weak.lock()) Common::showHUDWithTitle("获取班级信息失败", gfx::Image(), 0, 1);
        });
}

void RangeViewController::takeRoster(const nlohmann::json& reply) {
    // A failed reply shows its "msg" and leaves the earlier roster in place.
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    // Only pupil records are listed (a reply without a list lists nobody).
    classRosterArr = nlohmann::json::array();
    for (const auto& pupil : fnd::json::array(reply, "returnResult"))
        if (pupil.is_object()) classRosterArr.push_back(pupil);
    tableView_->reloadData();
}

std::string RangeViewController::readerId(const nlohmann::json& pupil) { return fnd::json::text(pupil, "stuId"); }

std::shared_ptr<ui::TableViewCell> RangeViewController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    const auto& readers = DataManager::sharedManager().rangeArr;
    // Rows 0 and 1 use their own reuse identifier. Every reused cell is still cleared, because it
    // still carries the mark and label from its last use.
    const bool fixedRow = ip.row < 2;
    auto cell = table.dequeueReusableCellWithIdentifier(fixedRow ? "cell12" : "cell3");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, fixedRow ? "cell12" : "cell3");
    for (auto& subview : std::vector(cell->contentView()->subviews())) subview->removeFromSuperview();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    auto mark = ui::ImageView::create();
    auto name = ui::Label::create();
    name->setBackgroundColor(gfx::Color::clear());
    if (fixedRow) {
        mark->setFrame({15, 15, 20, 20});
        // Row 0 is marked while rangeArr is empty (the whole class), and row 1 is marked while
        // rangeArr holds anyone.
        const bool chosen = ip.row == 0 ? readers.empty() : !readers.empty();
        if (chosen) mark->setImage(gfx::Image::named("permision_radio_selected"));
        name->setFrame({50, 15, 100, 20});
        name->setFont(gfx::Font::named("AppleGothic", 14));
        name->setText(nameArr[size_t(ip.row)]);
    } else {
        const size_t index = size_t(ip.row - 2);
        // A row past the end of the roster is drawn from an empty object, giving a blank name and
        // no box.
        const nlohmann::json pupil = index < classRosterArr.size() ? classRosterArr[index] : nlohmann::json::object();
        cell->setSeparatorInset({0, 50, 0, 0});
        mark->setFrame({50, 15, 20, 20});
        // A pupil without an id has no box: it cannot be chosen.
        const std::string id = readerId(pupil);
        // Pupils are matched to rangeArr by their id text.
        const bool chosen = std::find(readers.begin(), readers.end(), id) != readers.end();
        if (!id.empty())
            mark->setImage(gfx::Image::named(chosen ? "permision_check_selected" : "permision_check_noselected"));
        name->setFrame({80, 15, 100, 20});
        name->setFont(gfx::Font::named("AppleGothic", 12));
        name->setText(fnd::json::text(pupil, "stuName"));
    }
    cell->contentView()->addSubview(mark);
    cell->contentView()->addSubview(name);
    return cell;
}

void RangeViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto& readers = DataManager::sharedManager().rangeArr;
    // Row 1 changes nothing by itself: rangeArr stays empty, and row 0 stays marked, until a pupil
    // is chosen.
    if (ip.row == 0) {
        readers.clear();
    } else if (ip.row >= 2 && size_t(ip.row - 2) < classRosterArr.size()) {
        const std::string id = readerId(classRosterArr[size_t(ip.row - 2)]);
        if (id.empty()) return;  // the post would go to "range" 2 with no reader
        auto found = std::find(readers.begin(), readers.end(), id);
        // The tap toggles the pupil. If rangeArr is {"7"} and the pupil with id "7" is tapped, the
        // list becomes empty and row 0 is marked again.
        if (found != readers.end())
            readers.erase(found);
        else
            readers.push_back(id);
    }
    table.reloadData();
}
