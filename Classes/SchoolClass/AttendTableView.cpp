/*
 * Feeds the shared attendance list to the table. The factory wires the table as its own data
 * source and delegate. Each dequeued or new AttendCell gets the list, its row and this table as
 * the sender of its marks, and the row count always follows the current list.
 */
#include "Classes/SchoolClass/AttendTableView.h"

std::shared_ptr<AttendTableView> AttendTableView::create(const gfx::Rect& frame) {
    auto table = std::make_shared<AttendTableView>(frame);
    table->setBackgroundColor(gfx::Color::clear());
    // Both links are weak, so the table does not own itself. A table built with the constructor
    // alone gets no data source or delegate.
    table->setDataSource(table->weakSelf<AttendTableView>());
    table->setDelegate(table->weakSelf<AttendTableView>());
    return table;
}

void AttendTableView::setData(const std::shared_ptr<std::vector<AtteListModel>>& data) {
    // A null list becomes an empty one, so numberOfRowsInSection never reads through null.
    data_ = data ? data : std::make_shared<std::vector<AtteListModel>>();
}

void AttendTableView::replaceModel(const std::shared_ptr<std::vector<AtteListModel>>& data) {
    setData(data);
    reloadData();
}

std::shared_ptr<AttendCell> AttendTableView::cellForRow(size_t row) {
    return std::dynamic_pointer_cast<AttendCell>(ui::TableView::cellForRowAtIndexPath({0, static_cast<int>(row)}));
}

int AttendTableView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(data_->size()); }

std::shared_ptr<ui::TableViewCell> AttendTableView::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<AttendCell>(table.dequeueReusableCellWithIdentifier(AttendCell::kReuseIdentifier));
    if (!cell) {
        cell = AttendCell::create();
        // The delegate is set only when a cell is made; a reused cell keeps the one it already
        // has.
        cell->delegate = weakSelf<AttendTableView>();
    }
    cell->setModel(data_, ip.row, this);
    return cell;
}

void AttendTableView::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRowAtIndexPath(ip, false);
}
