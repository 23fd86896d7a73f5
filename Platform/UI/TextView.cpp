/*
 * A multi-line editing view built on a scroll view: text_ is the plain text, and caret_ is a
 * UTF-16 position whose affinity picks the line where a line wraps. Every edit goes through
 * replaceRange, which clamps the range, asks the delegate, replaces the text, drops the
 * attributes, moves the caret, resizes the content, tells the delegate and scrolls. Layout is done
 * by gfx functions that take byte offsets, so positions are converted between UTF-16 and UTF-8 at
 * each call. Beginning to edit asks the delegate and then makes the current first responder
 * resign, and either refusal stops it.
 */
#include "Platform/UI/TextView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Graphics/TextLayout.h"
#include "Platform/UI/TextEditing.h"
#include "Platform/UI/KeyboardHost.h"

namespace ui {

TextView::TextView(const gfx::Rect& frame) : ScrollView(frame) { setBackgroundColor(gfx::Color::whiteColor()); }

std::shared_ptr<TextView> TextView::create(const gfx::Rect& frame) { return std::make_shared<TextView>(frame); }

void TextView::setText(const std::string& t) {
    text_ = t;
    // Plain text replaces the attributed text with one that has no attributes.
    attributed_ = {t, {}};
    caret_ = utf16Length(text_);
    caretAffinity_ = gfx::CaretAffinity::Downstream;
    updateContentSize();
    scrollCaretIntoSight();
}

void TextView::setAttributedText(const AttributedText& t) {
    attributed_ = t;
    text_ = t.text;
    caret_ = utf16Length(text_);
    caretAffinity_ = gfx::CaretAffinity::Downstream;
    updateContentSize();
    scrollCaretIntoSight();
}

void TextView::setCaretLocation(size_t location) { moveCaret({location, gfx::CaretAffinity::Downstream}); }

void TextView::moveCaret(gfx::CaretPlace place) {
    // The caret is snapped back onto a character boundary, so it never sits inside a surrogate
    // pair or a cluster.
    caret_ = characterBoundaryAtOrBefore(text_, place.index);
    caretAffinity_ = place.affinity;
    scrollCaretIntoSight();
}

void TextView::setFont(const gfx::Font& f) {
    font_ = f;
    updateContentSize();
}

void TextView::setDelegate(const std::weak_ptr<TextViewDelegate>& d) {
    textDelegate_ = d;
    // The same delegate also goes to the scroll view, so it gets the scroll callbacks as well.
    ScrollView::setDelegate(d);
}

gfx::Size TextView::textContentSize() const {
    // The 10 is the 5 of padding on each side that textRect leaves. A width of zero is measured
    // with no bound, and an empty text is measured as a space so that it still takes one line.
    double width = std::max(0.0, bounds().width() - containerInset_.left - containerInset_.right - 10);
    gfx::Size text = gfx::measureText(text_.empty() ? std::string(" ") : text_, font_, width > 0 ? width : 1e9);
    return {bounds().width(), std::ceil(text.height) + containerInset_.top + containerInset_.bottom};
}

void TextView::updateContentSize() { setContentSize(textContentSize()); }

void TextView::setFrame(const gfx::Rect& frame) {
    // Only a change of size lays the text out again; a move alone keeps the content and the
    // scroll.
    const bool resized = frame.size != this->frame().size;
    ScrollView::setFrame(frame);
    if (!resized) return;
    updateContentSize();
    scrollCaretIntoSight();
}

gfx::Rect TextView::textRect() const {
    const gfx::EdgeInsets& in = containerInset_;
    return {in.left + 5, in.top, bounds().width() - in.left - in.right - 10, contentSize().height};
}

gfx::TextStyle TextView::textStyle() const {
    gfx::TextStyle style;
    style.font = font_;
    style.color = textColor_;
    style.alignment = toGfx(alignment_);
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    return style;
}

gfx::Rect TextView::caretRect(size_t location, gfx::CaretAffinity affinity) const {
    const gfx::Rect area = textRect();
    const gfx::TextCaret caret =
        gfx::textCaret(text_, textStyle(), area.width(), utf8OffsetOfUtf16(text_, location), affinity);
    // A caret at a line's start is drawn in the margin left of the first character, and min keeps
    // it inside the area.
    const double x = area.x() + caret.rect.x() - (caret.startsLine ? kCaretWidth : 0);
    return {std::min(x, area.maxX()), area.y() + caret.rect.y(), kCaretWidth, caret.rect.height()};
}

// The caret's line whole in sight, with the margin above or below it where there is room.
void TextView::scrollCaretIntoSight() {
    const double height = bounds().height();
    if (!isEditing() || height <= 0) return;
    const gfx::Rect line = caretRect();
    double y = contentOffset().y;
    // With height 100, insets of 8, a line at 150–170 and offset 0, the second branch gives y =
    // 170 + 8 − 100 = 78.
    if (line.minY() - containerInset_.top < y) y = line.minY() - containerInset_.top;
    else if (line.maxY() + containerInset_.bottom > y + height) y = line.maxY() + containerInset_.bottom - height;
    // This clamp keeps the whole line in sight even where the inset margin cannot fit too.
    y = std::clamp(y, line.maxY() - height, line.minY());
    // The max keeps the range valid when the content is shorter than the view.
    y = std::clamp(y, minimumOffset().y, std::max(minimumOffset().y, maximumOffset().y));
    setContentOffset({contentOffset().x, y});
}

gfx::CaretPlace TextView::caretPlaceAt(gfx::Point inText) const {
    const gfx::CaretPlace place = gfx::caretPlaceAt(text_, textStyle(), textRect().width(), inText);
    return {utf16OffsetOfUtf8(text_, place.index), place.affinity};
}

gfx::CaretPlace TextView::caretPlaceOnNextLine(bool up) const {
    const double width = textRect().width();
    const gfx::Rect caret =
        gfx::textCaret(text_, textStyle(), width, utf8OffsetOfUtf16(text_, caret_), caretAffinity_).rect;
    const double height = gfx::measureText(text_, font_, width).height;
    // Past the first or the last line: the start or the end of the text.
    if (up && caret.minY() < 0.5) return {0};
    if (!up && caret.maxY() > height - 0.5) return {utf16Length(text_)};
    // Aims at the middle of the line above or below, at the caret's same x.
    const double y = up ? caret.minY() - caret.height() / 2 : caret.maxY() + caret.height() / 2;
    return caretPlaceAt({caret.x(), y});
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // Holds a reference so that the view outlives delegate calls during the change of responder.
    auto keep = shared_from_this();
    if (auto d = textDelegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    if (auto current = View::firstResponder(); current && !current->resignFirstResponder()) return false;
    setFirstResponder(keep);
    // Scrolling waits until this view is first responder, because scrollCaretIntoSight does
    // nothing when the view is not editing.
    scrollCaretIntoSight();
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
    // Both clamps keep the range inside the text: with length 5, {7, 3} becomes {5, 0}.
    if (range.location + range.length > length) range.length = length - range.location;
    if (auto d = textDelegate(); d && !d->shouldChangeTextInRange(*this, range, replacement)) return false;
    text_ = replaceUtf16Range(text_, range, replacement);
    attributed_ = {text_, {}};
    caret_ = std::min(range.location + utf16Length(replacement), utf16Length(text_));
    // Right after what it put in, on the line that text ends on.
    if (!replacement.empty()) caretAffinity_ = gfx::CaretAffinity::Upstream;
    updateContentSize();
    if (auto d = textDelegate()) d->textViewDidChange(*this);
    scrollCaretIntoSight();
    return true;
}

bool TextView::insertText(const std::string& s) { return replaceRange({caret_, 0}, s); }

bool TextView::deleteBackward() { return deleteCharacterBefore(*this); }

bool TextView::deleteForward() { return deleteCharacterAfter(*this); }

bool TextView::pressKey(EditingKey key) {
    // When the character-key helper answers, its answer stands; any other key is a caret move
    // handled below.
    if (const auto done = pressCharacterKey(*this, key)) return *done;
    const size_t was = caret_;
    // The ends of the line the caret is drawn on; where it wraps, End stays on it.
    const auto lineEnds = [this] {
        const auto [start, end] = gfx::caretLineAt(text_, textStyle(), textRect().width(),
                                                   utf8OffsetOfUtf16(text_, caret_), caretAffinity_);
        return std::pair{utf16OffsetOfUtf8(text_, start), utf16OffsetOfUtf8(text_, end)};
    };
    switch (key) {
    case EditingKey::Home: moveCaret({lineEnds().first, gfx::CaretAffinity::Downstream}); break;
    case EditingKey::End: moveCaret({lineEnds().second, gfx::CaretAffinity::Upstream}); break;
    case EditingKey::Up: moveCaret(caretPlaceOnNextLine(true)); break;
    case EditingKey::Down: moveCaret(caretPlaceOnNextLine(false)); break;
    default: break;
    }
    return caret_ != was;
}

void TextView::reloadInputViews() {
    // The count grows even when this view is not editing, but the keyboard host is updated only
    // while it is first responder.
    ++inputReloads_;
    if (isFirstResponder()) KeyboardHost::update();
}

bool TextView::handleTap(gfx::Point p) {
    if (!editable_) return false;
    // A tap that cannot start editing is still taken, and the caret stays where it was.
    if (!becomeFirstResponder()) return true;
    const gfx::Rect area = textRect();
    // The tap is moved into the text area's coordinates before the caret is placed.
    moveCaret(caretPlaceAt({p.x - area.x(), p.y - area.y()}));
    return true;
}

}  // namespace ui
