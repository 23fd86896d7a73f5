/*
 * Runs the roster table as its own data source and delegate. create links both to a weak reference
 * to the table. Rows come from the stored model list, and a tap pushes a details page built from
 * the tapped model.
 */
#include "Classes/SchoolClass/RosterTableView.h"

#include "Classes/Other/UIView+ViewController.h"
#include "Classes/SchoolClass/RosterInfoViewController.h"
#include "Platform/UI/NavigationController.h"

std::shared_ptr<RosterTableView> RosterTableView::create(const gfx::Rect& frame) {
    auto table = std::make_shared<RosterTableView>(frame);
    table->setBackgroundColor(gfx::Color::whiteColor());
    // Weak references, so the table does not keep itself alive through its own links.
    table->setDataSource(table->weakSelf<RosterTableView>());
    table->setDelegate(table->weakSelf<RosterTableView>());
    return table;
}

std::shared_ptr<RosterCell> RosterTableView::cellForRow(size_t row) {
    // Asks the base table for its shown cell rather than the data source, so no cell is made for a
    // row that is not shown.
    return std::dynamic_pointer_cast<RosterCell>(ui::TableView::cellForRowAtIndexPath({0, static_cast<int>(row)}));
}

int RosterTableView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(data_.size()); }

std::shared_ptr<ui::TableViewCell> RosterTableView::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<RosterCell>(table.dequeueReusableCellWithIdentifier(RosterCell::kReuseIdentifier));
    if (!cell) cell = RosterCell::create();
    // A row past the data keeps whatever model a reused cell last had.
    if (ip.row >= 0 && static_cast<size_t>(ip.row) < data_.size()) cell->setModel(data_[static_cast<size_t>(ip.row)]);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void RosterTableView::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || static_cast<size_t>(ip.row) >= data_.size()) return;
    // The details page goes on the navigation controller of the controller that owns this view;
    // without one, the tap does nothing.
    auto owner = UIView_ViewController::ViewController(*this);
    auto nav = owner ? owner->navigationController() : nullptr;
    if (!nav) return;
    auto details = RosterInfoViewController::create();
    details->setModel(data_[static_cast<size_t>(ip.row)]);
    nav->pushViewController(details, true);
}
