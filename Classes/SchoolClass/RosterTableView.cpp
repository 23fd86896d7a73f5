#include "Classes/SchoolClass/RosterTableView.h"

#include "Platform/UI/TapGestureRecognizer.h"

std::shared_ptr<RosterTableView> RosterTableView::create(const gfx::Rect& frame) {
    auto table = std::make_shared<RosterTableView>(frame);
    table->setBackgroundColor(gfx::Color::whiteColor());
    return table;
}

void RosterTableView::reloadData() {
    const double width = frame().size.width;
    while (cells_.size() > data_.size()) {
        cells_.back()->removeFromSuperview();
        cells_.pop_back();
    }
    while (cells_.size() < data_.size()) {
        size_t row = cells_.size();
        auto cell = RosterCell::create({{0, row * kRowHeight}, {width, kRowHeight}});
        auto tap = ui::TapGestureRecognizer::create();
        tap->addAction([weak = weakSelf<RosterTableView>(), row](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->didSelectRow(row);
        });
        cell->addGestureRecognizer(tap);
        addSubview(cell);
        cells_.push_back(cell);
    }
    for (size_t row = 0; row < data_.size(); ++row) cells_[row]->setModel(data_[row]);
    setContentSize({width, data_.size() * kRowHeight});
}

void RosterTableView::didSelectRow(size_t row) {
    if (row >= data_.size() || !onSelect) return;
    onSelect(data_[row]);
}
