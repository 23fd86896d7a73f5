/*
 * Keeps a cell's layers stacked and sized. The background sits at the bottom, and the selected
 * background sits just under the content view, shown only while selected. On layout, all three are
 * stretched to the cell's bounds.
 */
#include "Platform/UI/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(const gfx::Rect& frame) : CollectionReusableView(frame) {
    contentView_ = View::create(bounds());
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(const std::shared_ptr<View>& v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = v;
    // Index 0 puts the background under every other subview, the content view included. Passing
    // null only removes the old one.
    if (v) insertSubview(v, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(const std::shared_ptr<View>& v) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = v;
    if (v) {
        insertSubviewBelow(v, contentView_);
        // Matches the current selection at once, so a view set on an already selected cell shows
        // without another setSelected call.
        v->setHidden(!selected_);
    }
    setNeedsLayout();
}

void CollectionViewCell::setSelected(bool s) {
    selected_ = s;
    if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!s);
}

void CollectionViewCell::layoutSubviews() {
    contentView_->setFrame(bounds());
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
}

}  // namespace ui
