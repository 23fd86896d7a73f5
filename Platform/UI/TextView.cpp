#include "Platform/UI/TextView.h"

#include <cmath>

#include "Platform/UI/KeyboardHost.h"

namespace ui {

TextView::TextView(const gfx::Rect& frame) : ScrollView(frame) { setBackgroundColor(gfx::Color::whiteColor()); }

std::shared_ptr<TextView> TextView::create(const gfx::Rect& frame) { return std::make_shared<TextView>(frame); }

void TextView::setText(const std::string& t) {
    text_ = t;
    attributed_ = {t, {}};
    updateContentSize();
}

void TextView::setAttributedText(const AttributedText& t) {
    attributed_ = t;
    text_ = t.text;
    updateContentSize();
}

void TextView::setFont(const gfx::Font& f) {
    font_ = f;
    updateContentSize();
}

void TextView::setDelegate(const std::weak_ptr<TextViewDelegate>& d) {
    textDelegate_ = d;
    ScrollView::setDelegate(d);
}

gfx::Size TextView::textContentSize() const {
    double width = std::max(0.0, bounds().width() - containerInset_.left - containerInset_.right - 10);
    gfx::Size text = gfx::measureText(text_.empty() ? std::string(" ") : text_, font_, width > 0 ? width : 1e9);
    return {bounds().width(), std::ceil(text.height) + containerInset_.top + containerInset_.bottom};
}

void TextView::updateContentSize() { setContentSize(textContentSize()); }

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = shared_from_this();
    if (auto d = textDelegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    if (auto current = View::firstResponder(); current && !current->resignFirstResponder()) return false;
    setFirstResponder(keep);
    if (auto d = textDelegate()) d->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto keep = shared_from_this();
    if (auto d = textDelegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    setFirstResponder(nullptr);
    if (auto d = textDelegate()) d->textViewDidEndEditing(*this);
    return true;
}

bool TextView::replaceRange(TextRange range, const std::string& replacement) {
    auto keep = shared_from_this();
    size_t length = utf16Length(text_);
    if (range.location > length) range.location = length;
    if (range.location + range.length > length) range.length = length - range.location;
    if (auto d = textDelegate(); d && !d->shouldChangeTextInRange(*this, range, replacement)) return false;
    text_ = replaceUtf16Range(text_, range, replacement);
    attributed_ = {text_, {}};
    updateContentSize();
    if (auto d = textDelegate()) d->textViewDidChange(*this);
    return true;
}

bool TextView::insertText(const std::string& s) { return replaceRange({utf16Length(text_), 0}, s); }

bool TextView::deleteBackward() {
    if (text_.empty()) return false;
    auto points = codePoints(text_);
    size_t last = utf16Length(points.back());
    return replaceRange({utf16Length(text_) - last, last}, "");
}

void TextView::reloadInputViews() {
    ++inputReloads_;
    if (isFirstResponder()) KeyboardHost::update();
}

bool TextView::handleTap(gfx::Point) {
    if (!editable_) return false;
    becomeFirstResponder();
    return true;
}

}  // namespace ui
