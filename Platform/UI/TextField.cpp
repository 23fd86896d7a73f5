/*
 * Implements a single-line editable field: line breaks in any incoming text become spaces, and the
 * caret is kept in UTF-16 units on a character boundary. Every edit goes through replaceRange,
 * which lets the delegate veto it and then sends EditingChanged. Secure text is shown as one
 * bullet per code point, so shownIndex and locationOfShownIndex convert between text positions and
 * byte offsets in what is drawn. When the text plus caret is wider than the text area, it is laid
 * out unwrapped and scrolled, with scroll_ clamped so the caret stays in view after each edit or
 * caret move.
 */
#include "Platform/UI/TextField.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "Platform/Foundation/Text.h"
#include "Platform/Graphics/TextLayout.h"
#include "Platform/UI/TextEditing.h"

namespace ui {

namespace {

constexpr std::string_view kBullet = "\u2022";  // a character of a secure text, as shown

// The text on one line, as a field holds it: each line break (LF, CR, CR LF, U+2028 or U+2029)
// made one space.
std::string onOneLine(const std::string& text) {
    // CR LF goes first so that it becomes one space, not two.
    std::string line = fnd::text::replaceAll(text, "\r\n", " ");
    for (const char* lineBreak : {"\n", "\r", "\u2028", "\u2029"}) line = fnd::text::replaceAll(line, lineBreak, " ");
    return line;
}

}  // namespace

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

void TextField::setText(const std::string& t) {
    text_ = onOneLine(t);
    // Setting the text puts the caret at its end.
    caret_ = utf16Length(text_);
    keepCaretInSight();
}

void TextField::setCaretLocation(size_t location) {
    caret_ = characterBoundaryAtOrBefore(text_, location);
    keepCaretInSight();
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // keep holds the field while delegate calls and actions run.
    auto keep = shared_from_this();
    // The order matters: the delegate may refuse, then the current first responder must resign,
    // and only then does the field take over, clear itself if asked and report the start.
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (auto current = View::firstResponder(); current && !current->resignFirstResponder()) return false;
    setFirstResponder(keep);
    // This clearing sends no EditingChanged.
    if (clearsOnBeginEditing) setText("");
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
    // Out-of-range values are clamped: with "abc", {5, 2} becomes {3, 0} and {2, 5} becomes {2,
    // 1}.
    if (range.location > length) range.location = length;
    if (range.location + range.length > length) range.length = length - range.location;
    // The delegate sees the replacement already flattened to one line.
    const std::string line = onOneLine(replacement);
    if (auto d = delegate(); d && !d->shouldChangeCharacters(*this, range, line)) return false;
    text_ = replaceUtf16Range(text_, range, line);
    caret_ = std::min(range.location + utf16Length(line), utf16Length(text_));
    keepCaretInSight();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    return true;
}

bool TextField::insertText(const std::string& s) { return replaceRange({caret_, 0}, s); }

bool TextField::deleteBackward() { return deleteCharacterBefore(*this); }

bool TextField::deleteForward() { return deleteCharacterAfter(*this); }

bool TextField::pressKey(EditingKey key) {
    // Backspace, Delete, Left and Right go to the shared code; of the other keys, only Home and
    // End move the caret.
    if (const auto done = pressCharacterKey(*this, key)) return *done;
    const size_t was = caret_;
    switch (key) {
    case EditingKey::Home: setCaretLocation(0); break;
    case EditingKey::End: setCaretLocation(utf16Length(text_)); break;
    default: break;  // one line: nothing above or below
    }
    return caret_ != was;
}

bool TextField::clear() {
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    setText("");
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    return true;
}

bool TextField::pressReturn() {
    auto keep = shared_from_this();
    bool verdict = true;
    // With no delegate, Return is accepted; the field does not resign here.
    if (auto d = delegate()) verdict = d->textFieldShouldReturn(*this);
    if (verdict) sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    return verdict;
}

std::string TextField::displayedText() const {
    if (text_.empty()) return placeholder_;
    if (!secure_) return text_;
    std::string dots;
    // One bullet per code point, so a 3-code-point text shows as 3 bullets, 9 bytes.
    for (size_t i = 0, n = codePoints(text_).size(); i < n; ++i) dots += kBullet;
    return dots;
}

gfx::Rect TextField::textRect() const {
    // Without a border style the text leaves room before it for the caret at its start, a point
    // clear of a border drawn around the field.
    double left = borderStyle_ == TextFieldBorderStyle::None ? borderWidth() + 1 + kCaretWidth : 7;
    // Both sides share the inset unless a shown side view sets its own edge.
    double right = left;
    const bool editing = isEditing();
    auto shows = [editing](TextFieldViewMode m) {
        return m == TextFieldViewMode::Always || (m == TextFieldViewMode::WhileEditing && editing) ||
               (m == TextFieldViewMode::UnlessEditing && !editing);
    };
    const double width = bounds().width();
    if (leftView_ && shows(leftViewMode_)) left = leftView_->frame().maxX();
    if (rightView_ && shows(rightViewMode_)) right = width - rightView_->frame().minX();
    return {left, 0, std::max(0.0, width - left - right), bounds().height()};
}

gfx::TextStyle TextField::textStyle() const {
    gfx::TextStyle style;
    style.font = font_;
    style.color = showsPlaceholder() ? placeholderColor_ : textColor_;
    style.alignment = toGfx(alignment_);
    // While editing the whole text stays on its line; else a long one ends in "…".
    style.lineBreak = isEditing() && !showsPlaceholder() ? gfx::LineBreakMode::Clip : gfx::LineBreakMode::TruncateTail;
    style.maxLines = 1;
    style.verticallyCentered = true;
    return style;
}

double TextField::layoutWidth() const {
    const double width = textRect().width();
    // An infinite width lets a text that does not fit, with room for the caret, lay out on one
    // unwrapped line that scrolls.
    if (!isEditing() || showsPlaceholder()) return width;
    const bool fits = gfx::measureText(displayedText(), font_).width + kCaretWidth <= width;
    return fits ? width : std::numeric_limits<double>::infinity();
}

double TextField::textScroll() const {
    const double layout = layoutWidth();
    // Text that fits never scrolls.
    if (std::isfinite(layout)) return 0;
    const double width = textRect().width();
    const std::string shown = displayedText();
    const double whole = gfx::measureText(shown, font_).width + kCaretWidth;
    const double caretX = gfx::caretRect(shown, textStyle(), layout, shownIndex(caret_)).x();
    // The least scroll from the last one that shows the caret whole.
    const double least = std::max(0.0, caretX + kCaretWidth - width);
    // The scroll stays between least and most: with area width 100, text 250 wide and caretX 180,
    // least is 80 + kCaretWidth and most is the smaller of 180 and 150 + kCaretWidth.
    const double most = std::max(least, std::min(caretX, whole - width));
    return std::clamp(scroll_, least, most);
}

gfx::Rect TextField::caretRect(size_t location) const {
    const gfx::Rect area = textRect();
    const std::string shown = showsPlaceholder() ? std::string() : displayedText();
    const gfx::TextCaret caret =
        gfx::textCaret(shown, textStyle(), layoutWidth(), shownIndex(location), gfx::CaretAffinity::Downstream);
    // Before the first character the caret stands in the room left of the text, clear of it.
    const double before = caret.startsLine ? kCaretWidth : 0;
    const double last = std::max(area.x(), area.maxX() - kCaretWidth);
    // The caret is shifted by the scroll and clamped inside the area, except that at a line start
    // it may stand kCaretWidth to the left of it.
    const double x = std::clamp(area.x() + caret.rect.x() - textScroll() - before, area.x() - before, last);
    return {x, (area.height() - caret.rect.height()) / 2, kCaretWidth, caret.rect.height()};
}

size_t TextField::shownIndex(size_t location) const {
    const size_t bytes = utf8OffsetOfUtf16(text_, location);
    // For plain text the shown index is the UTF-8 byte offset of the UTF-16 location.
    if (!secure_) return bytes;
    // For secure text it is the number of bullets before the location times the bullet's byte
    // length.
    return codePoints(text_.substr(0, bytes)).size() * kBullet.size();
}

size_t TextField::locationOfShownIndex(size_t index) const {
    if (!secure_) return utf16OffsetOfUtf8(text_, index);
    // Reverses shownIndex: "a😀b" shown as bullets maps index 6 to 2 bullets, so 1 + 2 = 3 UTF-16
    // units.
    const size_t bullets = index / kBullet.size();
    size_t units = 0, count = 0;
    for (const auto& point : codePoints(text_)) {
        if (count++ >= bullets) break;
        units += utf16Length(point);
    }
    return units;
}

// Storing the clamped scroll makes the next clamp start from the current view, so the text scrolls
// only as far as the caret needs.
void TextField::keepCaretInSight() { scroll_ = textScroll(); }

bool TextField::handleTap(gfx::Point p) {
    // A disabled field leaves the tap to others; a field that cannot begin editing still takes it.
    if (!isEnabled()) return false;
    const bool wasEditing = isEditing();
    if (!becomeFirstResponder()) return true;
    // The tap that begins editing puts the caret at the end, as the phone's field does; later
    // taps put it where they land.
    if (!wasEditing) {
        setCaretLocation(utf16Length(text_));
        return true;
    }
    const gfx::Rect area = textRect();
    // While the placeholder shows, there is no text to place the caret in.
    if (showsPlaceholder()) return true;
    const gfx::TextStyle style = textStyle();
    const std::string shown = displayedText();
    // The line is centred in the field as it is drawn: aim at its middle.
    const double lineTop = gfx::caretRect(shown, style, layoutWidth(), 0).height() / 2;
    // The tap's x is moved into the text's coordinates by the area's left edge and the scroll.
    const size_t index = gfx::caretIndexAt(shown, style, layoutWidth(), {p.x - area.x() + textScroll(), lineTop});
    // The drawn index is mapped back, so taps on bullets place the caret the same way.
    setCaretLocation(locationOfShownIndex(index));
    return true;
}

}  // namespace ui
