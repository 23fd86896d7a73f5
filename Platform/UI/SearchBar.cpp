/*
 * Builds a bar holding a rounded text field and a hidden cancel button, and relays their events to
 * the search bar delegate. Edits come in through the field's editing-changed action, editing and
 * the return key through the TextFieldDelegate methods, and cancel through the button's action.
 * The bar becomes the field's delegate in attach(), which needs shared_from_this, so it runs in
 * create() and again in layoutSubviews.
 */
#include "Platform/UI/SearchBar.h"

namespace ui {

// An empty frame gets a 320 x 44 size at the same origin.
SearchBar::SearchBar(const gfx::Rect& frame) : View(frame.isEmpty() ? gfx::Rect{frame.origin, {320, 44}} : frame) {
    setBackgroundColor(barTint_);
    field_ = TextField::create();
    field_->setBorderStyle(TextFieldBorderStyle::RoundedRect);
    field_->setFont(gfx::Font::system(14));
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    auto* self = this;
    field_->addAction([self](Control&) {
        auto keep = self->sharedSelf();
        if (auto d = self->delegate()) d->textDidChange(*self, self->text());
    }, ControlEvent::EditingChanged);
    cancel_ = Button::create(ButtonType::System);
    cancel_->setTitle("取消");
    cancel_->setTitleColor(tintColor());
    cancel_->setHidden(true);
    cancel_->addAction([self](Control&) {
        auto keep = self->sharedSelf();
        if (auto d = self->delegate()) d->searchBarCancelButtonClicked(*self);
    }, ControlEvent::TouchUpInside);
    addSubview(field_);
    addSubview(cancel_);
}

std::shared_ptr<SearchBar> SearchBar::create(const gfx::Rect& frame) {
    auto bar = std::make_shared<SearchBar>(frame);
    bar->attach();
    return bar;
}

void SearchBar::attach() {
    // Runs once; later calls from layoutSubviews return here.
    if (attached_) return;
    attached_ = true;
    field_->setDelegate(std::static_pointer_cast<SearchBar>(shared_from_this()));
}

// The animated flag is ignored; the cancel button just shows or hides, and layout is requested.
void SearchBar::setShowsCancelButton(bool s, bool) {
    showsCancel_ = s;
    cancel_->setHidden(!s);
    setNeedsLayout();
}

void SearchBar::layoutSubviews() {
    attach();
    double w = bounds().width(), h = bounds().height();
    // Width 320 with cancel gives field x 8 and width 320 - 16 - 52 = 252, and button x 320 - 52 -
    // 4 = 264, width 52. Without it the field is 304 wide and the button 0.
    double cancelWidth = showsCancel_ ? 52 : 0;
    field_->setFrame({8, (h - 28) / 2, w - 16 - cancelWidth, 28});
    cancel_->setFrame({w - cancelWidth - 4, (h - 30) / 2, cancelWidth, 30});
}

bool SearchBar::textFieldShouldBeginEditing(TextField&) {
    auto d = delegate();
    // With no delegate, editing may begin.
    return !d || d->searchBarShouldBeginEditing(*this);
}

void SearchBar::textFieldDidBeginEditing(TextField&) {
    if (auto d = delegate()) d->searchBarTextDidBeginEditing(*this);
}

void SearchBar::textFieldDidEndEditing(TextField&) {
    if (auto d = delegate()) d->searchBarTextDidEndEditing(*this);
}

bool SearchBar::textFieldShouldReturn(TextField&) {
    auto keep = sharedSelf();
    if (auto d = delegate()) d->searchBarSearchButtonClicked(*this);
    // Answers true whether or not a delegate is set.
    return true;
}

}  // namespace ui
