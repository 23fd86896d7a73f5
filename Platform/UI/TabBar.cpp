/*
 * Rebuilds one TabBarButton per item on every setItems call, removing the old buttons first, and
 * lays them out in equal columns over the full bar height. Each button's tag is its index, and its
 * touch-up-inside calls onSelect with that index.
 */
#include "Platform/UI/TabBar.h"

namespace ui {

TabBar::TabBar(const gfx::Rect& frame) : View(frame) { setBackgroundColor(barTint_); }

void TabBar::setItems(std::vector<const TabBarItem*> items, int selected) {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const TabBarItem& item = *items[i];
        bool isSelected = int(i) == selected;
        auto button = std::make_shared<TabBarButton>();
        button->setTitle(item.title);
        button->setTitleColor(item.titleColor(isSelected));
        button->titleLabel()->setFont(titleFont);
        // The selected image is used only on the selected tab, and only when one is set.
        gfx::Image image = isSelected && !item.selectedImage.isNull() ? item.selectedImage : item.image;
        button->setImage(image);
        button->setSelected(isSelected);
        button->setTag(int(i));
        auto* self = this;
        button->addAction([self, i](Control&) {
            if (self->onSelect) self->onSelect(i);
        }, ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    setNeedsLayout();
    // Laid out at once, so the new buttons have frames when setItems returns.
    layoutIfNeeded();
}

void TabBar::layoutSubviews() {
    if (buttons_.empty()) return;
    // Width 375 with 5 buttons gives columns of 75.
    double w = bounds().width() / buttons_.size(), h = bounds().height();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto& b = buttons_[i];
        b->setFrame({w * i, 0, w, h});
    }
}

}  // namespace ui
