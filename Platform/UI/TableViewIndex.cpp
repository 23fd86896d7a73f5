/*
 * Shows section index titles as a vertically centred stack of 14-high labels and maps taps to the
 * nearest title, passing its index and text to onSelect.
 */
#include "Platform/UI/TableViewIndex.h"

#include <algorithm>
#include <cmath>

namespace ui {

TableViewIndex::TableViewIndex() : View() {}

void TableViewIndex::setTitles(const std::vector<std::string>& titles) {
    // Equal titles skip rebuilding the labels.
    if (titles == titles_) return;
    titles_ = titles;
    for (auto& l : labels_) l->removeFromSuperview();
    labels_.clear();
    for (auto& t : titles_) {
        auto l = Label::create();
        l->setText(t);
        l->setFont(gfx::Font::boldSystem(11));
        l->setTextColor(textColor_);
        l->setTextAlignment(TextAlignment::Center);
        l->setUserInteractionEnabled(false);
        addSubview(l);
        labels_.push_back(l);
    }
    setNeedsLayout();
}

void TableViewIndex::setTextColor(const gfx::Color& c) {
    textColor_ = c;
    for (auto& l : labels_) l->setTextColor(c);
}

void TableViewIndex::layoutSubviews() {
    double w = bounds().width(), h = bounds().height();
    double top = (h - kRowHeight * labels_.size()) / 2;
    for (size_t i = 0; i < labels_.size(); ++i) labels_[i]->setFrame({0, top + kRowHeight * i, w, kRowHeight});
}

int TableViewIndex::indexAt(gfx::Point p) const {
    if (titles_.empty()) return -1;
    double top = (bounds().height() - kRowHeight * titles_.size()) / 2;
    // Rows start at top: with height 100 and 3 titles, top is 29, and y 50 falls in row
    // floor(21/14) = 1. Points above or below the column clamp to the first or last title.
    int i = int(std::floor((p.y - bounds().y() - top) / kRowHeight));
    return std::clamp(i, 0, int(titles_.size()) - 1);
}

bool TableViewIndex::handleTap(gfx::Point p) {
    int i = indexAt(p);
    // Only an empty column declines the tap.
    if (i < 0) return false;
    if (onSelect) onSelect(i, titles_[size_t(i)]);
    return true;
}

}  // namespace ui
