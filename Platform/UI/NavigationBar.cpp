/*
 * Lays out the top item of a navigation stack by removing and re-adding every subview on each
 * layout. Left items, or a generated back button, run from the left edge; right items run from the
 * right edge; a title view or label is centred on the full width. Button views are cached per item
 * in itemButtons_, keyed weakly so repeated layouts reuse them. The top item's onChange hook
 * requests a relayout, and the hook is cleared when the items are replaced or the bar is
 * destroyed.
 */
#include "Platform/UI/NavigationBar.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

namespace ui {

NavigationBar::NavigationBar(const gfx::Rect& frame) : View(frame) { setBackgroundColor(barTint_); }

// The hooks capture this bar, so they are cleared before it goes, leaving items that outlive it
// with nothing to call.
NavigationBar::~NavigationBar() {
    for (auto& item : items_) item->onChange = nullptr;
}

void NavigationBar::setBarStyle(BarStyle s) {
    barStyle_ = s;
    titleColor_ = s == BarStyle::Black ? gfx::Color::whiteColor() : gfx::Color::black();
    setNeedsLayout();
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
    // Clears the hooks on all old items; only the new top item gets one.
    for (auto& old : items_) old->onChange = nullptr;
    items_ = std::move(items);
    if (auto top = topItem()) {
        auto* self = this;
        top->onChange = [self] { self->setNeedsLayout(); };
    }
    setNeedsLayout();
    // Lays out at once, so subviews and backButton() match the new items when this returns.
    layoutIfNeeded();
}

std::shared_ptr<View> NavigationBar::viewFor(const std::shared_ptr<BarButtonItem>& item) {
    // A custom view is used as is: it is neither cached nor sized.
    if (item->customView) return item->customView;
    // A cached button keeps the title, image and enabled state it was created with.
    for (auto& [weak, view] : itemButtons_)
        if (weak.lock() == item) return view;
    auto button = Button::create(ButtonType::System);
    button->setTitle(item->title);
    button->setImage(item->image);
    button->setTitleColor(barStyle_ == BarStyle::Black ? gfx::Color::whiteColor() : tintColor());
    button->sizeToFit();
    // Buttons narrower than 30 points get a 30x30 frame: an icon 22 wide becomes 30x30.
    if (button->frame().width() < 30) button->setFrame({0, 0, 30, 30});
    std::weak_ptr<BarButtonItem> weak = item;
    // A weak capture lets a dropped item expire, so its cache entry is pruned on the next layout.
    button->addAction([weak](Control&) {
        if (auto i = weak.lock()) i->sendAction();
    }, ControlEvent::TouchUpInside);
    button->setEnabled(item->enabled);
    itemButtons_.push_back({weak, button});
    return button;
}

void NavigationBar::layoutSubviews() {
    // Iterates over a copy because removal changes the list.
    for (auto sub : std::vector(subviews())) sub->removeFromSuperview();
    // Drops cache entries whose item no longer exists.
    std::erase_if(itemButtons_, [](auto& e) { return e.first.expired(); });
    backButton_.reset();
    auto top = topItem();
    if (!top) return;
    double w = bounds().width(), h = bounds().height();

    double leftEdge = 8;
    // Left items take precedence, so the back button appears only when the top item has none.
    if (!top->leftBarButtonItems().empty()) {
        for (auto& item : top->leftBarButtonItems()) {
            auto v = viewFor(item);
            v->setFrame({leftEdge, (h - v->frame().height()) / 2, v->frame().width(), v->frame().height()});
            addSubview(v);
            leftEdge += v->frame().width() + 8;
        }
    } else if (items_.size() > 1 && !top->hidesBackButton()) {
        // The back title comes from the item below: its back item's title, else its title, else
        // the fixed fallback text.
        auto& below = items_[items_.size() - 2];
        std::string text = below->backBarButtonItem() ? below->backBarButtonItem()->title : below->title();
        if (text.empty()) text = "返回";
        auto back = Button::create(ButtonType::System);
        back->setTitle(text);
        back->setTitleColor(barStyle_ == BarStyle::Black ? gfx::Color::whiteColor() : tintColor());
        back->sizeToFit();
        back->setFrame({leftEdge, (h - 30) / 2, back->frame().width(), 30});
        auto* self = this;
        back->addAction([self](Control&) {
            // A back tap only calls onBack; taking the top item off is left to whoever sets it.
            if (self->onBack) self->onBack();
        }, ControlEvent::TouchUpInside);
        addSubview(back);
        backButton_ = back;
        leftEdge += back->frame().width() + 8;
    }

    double rightEdge = w - 8;
    // Right items run right to left, so the first is rightmost. With w=320 and widths 30 and 40,
    // they sit at x 282 and 234.
    for (auto& item : top->rightBarButtonItems()) {
        auto v = viewFor(item);
        rightEdge -= v->frame().width();
        v->setFrame({rightEdge, (h - v->frame().height()) / 2, v->frame().width(), v->frame().height()});
        addSubview(v);
        rightEdge -= 8;
    }

    std::shared_ptr<View> titleView = top->titleView();
    if (!titleView) {
        auto label = Label::create();
        label->setText(top->title());
        label->setFont(titleFont_);
        label->setTextColor(titleColor_);
        label->setTextAlignment(TextAlignment::Center);
        label->sizeToFit();
        titleView = label;
    }
    gfx::Size s = titleView->frame().size;
    // Centred on the whole bar, ignoring the side items: a 100-wide title in a 320 bar sits at x
    // 110.
    titleView->setFrame({(w - s.width) / 2, (h - s.height) / 2, s.width, s.height});
    addSubview(titleView);
}

}  // namespace ui
