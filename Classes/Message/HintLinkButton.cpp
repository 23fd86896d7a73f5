/*
 * Measures text in the label's font and widens the label's first run of blanks until the button's
 * title fits in it. It then moves the button sideways so its centre sits at the middle of that
 * run. Only the label's text and the button's x change.
 */
#include "Classes/Message/HintLinkButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Graphics/Font.h"

namespace HintLinkButton {

namespace {

double widthOf(const std::string& text, const gfx::Font& font) { return gfx::measureText(text, font).width; }

}  // namespace

void placeOverBlanks(ui::Label& label, ui::Button& button) {
    const std::string text = label.text();
    const size_t start = text.find(' ');
    // With no blank at all, both the label and the button stay untouched.
    if (start == std::string::npos) return;
    // When the text ends in blanks, end is npos, the run reaches the end of the text and after is
    // empty.
    const size_t end = text.find_first_not_of(' ', start);
    const std::string before = text.substr(0, start);
    const std::string after = end == std::string::npos ? std::string() : text.substr(end);

    // A blank's width between two characters (a run of blanks alone may lose its end).
    const gfx::Font font = label.font();
    // Ten blanks between two characters are measured and averaged, so a line's trailing blanks
    // cannot drop out of the measure. Example: if 中中 measures 32 and the padded string 72, one
    // blank is 4.
    const double blank = (widthOf("中" + std::string(10, ' ') + "中", font) - widthOf("中中", font)) / 10;
    const double title = widthOf(button.currentTitle(), button.titleLabel()->font());
    size_t blanks = (end == std::string::npos ? text.size() : end) - start;
    // A title 64 wide with blanks 4 wide needs at least 16 blanks; a longer existing run is kept.
    // If blanks measure 0, the count stays as it was.
    if (blank > 0) blanks = std::max(blanks, static_cast<size_t>(std::ceil(title / blank)));
    label.setText(before + std::string(blanks, ' ') + after);

    const gfx::Rect frame = label.frame();
    const double whole = widthOf(label.text(), font);
    double left = frame.minX();
    // Left alignment keeps the frame's minX as the start of the text.
    if (label.textAlignment() == ui::TextAlignment::Center) left += (frame.width() - whole) / 2;
    else if (label.textAlignment() == ui::TextAlignment::Right) left = frame.maxX() - whole;
    // The middle of the run is the text's start, plus the width before the run, plus half the run.
    const double gapMiddle = left + widthOf(before, font) + blanks * blank / 2;
    gfx::Rect link = button.frame();
    link.origin.x = gapMiddle - link.width() / 2;
    button.setFrame(link);
}

}  // namespace HintLinkButton
