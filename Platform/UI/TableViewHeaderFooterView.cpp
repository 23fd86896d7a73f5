/*
 * Lays out a section title label: plain tables give it a grey band that it fills, and grouped ones
 * give it a smaller multi-line grey title, sized to fit and pinned 6 points inside the edge that
 * faces the rows.
 */
#include "Platform/UI/TableViewHeaderFooterView.h"

namespace ui {

TableViewHeaderFooterView::TableViewHeaderFooterView(bool grouped, bool footer)
    : View(), grouped_(grouped), footer_(footer), textLabel_(Label::create()) {
    if (grouped_) {
        textLabel_->setFont(gfx::Font::system(13));
        textLabel_->setTextColor(gfx::Color::rgb255(109, 109, 114));
        textLabel_->setNumberOfLines(0);
    } else {
        setBackgroundColor(gfx::Color::rgb255(247, 247, 247));
        textLabel_->setFont(gfx::Font::boldSystem(14));
        textLabel_->setTextColor(gfx::Color::rgb255(51, 51, 51));
    }
    addSubview(textLabel_);
}

void TableViewHeaderFooterView::layoutSubviews() {
    double w = bounds().width(), h = bounds().height();
    if (!grouped_) {
        textLabel_->setFrame({15, 0, w - 30, h});
        return;
    }
    gfx::Size s = textLabel_->sizeThatFits({w - 30, 0});
    // A footer's title sits 6 from the top, a header's 6 from the bottom.
    double y = footer_ ? 6 : h - s.height - 6;
    textLabel_->setFrame({15, y, w - 30, s.height});
}

}  // namespace ui
