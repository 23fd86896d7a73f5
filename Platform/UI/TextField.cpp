#include "Platform/UI/TextField.h"

namespace ui {

TextField::TextField(const gfx::Rect& frame) : Control(frame) { setContentHorizontalAlignment(ContentHorizontalAlignment::Left); }

std::shared_ptr<TextField> TextField::create(const gfx::Rect& frame) { return std::make_shared<TextField>(frame); }

void TextField::setLeftView(const std::shared_ptr<View>& v) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = v;
    if (v) addSubview(v);
}

void TextField::setRightView(const std::shared_ptr<View>& v) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = v;
    if (v) addSubview(v);
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (auto current = View::firstResponder(); current && !current->resignFirstResponder()) return false;
    setFirstResponder(keep);
    if (clearsOnBeginEditing) text_.clear();
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    setFirstResponder(nullptr);
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    return true;
}

bool TextField::replaceRange(TextRange range, const std::string& replacement) {
    auto keep = shared_from_this();
    size_t length = utf16Length(text_);
    if (range.location > length) range.location = length;
    if (range.location + range.length > length) range.length = length - range.location;
    if (auto d = delegate(); d && !d->shouldChangeCharacters(*this, range, replacement)) return false;
    text_ = replaceUtf16Range(text_, range, replacement);
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    return true;
}

bool TextField::insertText(const std::string& s) { return replaceRange({utf16Length(text_), 0}, s); }

bool TextField::deleteBackward() {
    if (text_.empty()) return false;
    auto points = codePoints(text_);
    size_t last = utf16Length(points.back());
    return replaceRange({utf16Length(text_) - last, last}, "");
}

bool TextField::clear() {
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    text_.clear();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    return true;
}

bool TextField::pressReturn() {
    auto keep = shared_from_this();
    bool verdict = true;
    if (auto d = delegate()) verdict = d->textFieldShouldReturn(*this);
    if (verdict) sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    return verdict;
}

std::string TextField::displayedText() const {
    if (text_.empty()) return placeholder_;
    if (!secure_) return text_;
    std::string dots;
    for (size_t i = 0, n = codePoints(text_).size(); i < n; ++i) dots += "\u2022";
    return dots;
}

bool TextField::handleTap(gfx::Point) {
    if (!isEnabled()) return false;
    becomeFirstResponder();
    return true;
}

}  // namespace ui
