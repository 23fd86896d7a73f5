#include "Classes/SchoolClass/AttendTableView.h"

std::shared_ptr<AttendTableView> AttendTableView::create(const gfx::Rect& frame) {
    auto table = std::make_shared<AttendTableView>(frame);
    table->setBackgroundColor(gfx::Color::clear());
    return table;
}

void AttendTableView::setData(const std::shared_ptr<std::vector<AtteListModel>>& data) {
    data_ = data ? data : std::make_shared<std::vector<AtteListModel>>();
}

void AttendTableView::replaceModel(const std::shared_ptr<std::vector<AtteListModel>>& data) {
    setData(data);
    reloadData();
}

void AttendTableView::reloadData() {
    const double width = frame().size.width;
    const size_t rows = data_->size();
    while (cells_.size() > rows) {
        cells_.back()->removeFromSuperview();
        cells_.pop_back();
    }
    while (cells_.size() < rows) {
        auto cell = AttendCell::create({{0, cells_.size() * kRowHeight}, {width, kRowHeight}});
        cell->delegate = std::static_pointer_cast<AttendTableView>(sharedSelf<ui::ScrollView>());
        addSubview(cell);
        cells_.push_back(cell);
    }
    for (size_t row = 0; row < rows; ++row) cells_[row]->setModel(data_, static_cast<int64_t>(row), this);
    setContentSize({width, rows * kRowHeight});
}
