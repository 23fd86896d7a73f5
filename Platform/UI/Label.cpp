/*
 * Makes labels non-interactive and transparent, keeps plain and attributed text in step, and sizes
 * a label by measuring its plain text with its font and line limit.
 */
#include "Platform/UI/Label.h"

#include <cmath>
#include <limits>

namespace ui {

Label::Label(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

std::shared_ptr<Label> Label::create(const gfx::Rect& frame) { return std::make_shared<Label>(frame); }

void Label::setText(const std::string& t) {
    text_ = t;
    attributed_ = {t, {}};
}

void Label::setAttributedText(const AttributedText& t) {
    attributed_ = t;
    text_ = t.text;
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    // A width of zero or less means unbounded. The result is rounded up to whole points, so
    // 40.2x20.1 becomes 41x21.
    double maxWidth = size.width > 0 ? size.width : std::numeric_limits<double>::infinity();
    gfx::Size s = gfx::measureText(text_, font_, maxWidth, lines_);
    return {std::ceil(s.width), std::ceil(s.height)};
}

}  // namespace ui
