#pragma once
// Fonts and text measurement. Every font maps to one fixed CJK-capable family
// (WenQuanYi Micro Hei), so sizes do not depend on what else is installed.

#include <cstddef>
#include <limits>
#include <string>

#include "Platform/Graphics/Geometry.h"

namespace gfx {

struct Font {
    double pointSize = 17;
    bool bold = false;
    std::string name;  // the name the screen asked for ("Arial", "HelveticaNeue-Bold"); "" = system

    static Font system(double size) { return {size, false, ""}; }
    static Font boldSystem(double size) { return {size, true, ""}; }
    static Font named(const std::string& name, double size);  // "...-Bold" names are bold
    bool operator==(const Font&) const = default;

    double lineHeight() const;
};

// Bounding size of `text` laid out in `font` within `maxWidth` (wrapping at word or
// character boundaries as Chinese text needs); maxLines 0 = unlimited.
Size measureText(const std::string& text, const Font& font,
                 double maxWidth = std::numeric_limits<double>::infinity(), int maxLines = 0);

// How many bytes of `text` its first `lines` lines hold, laid out in `font` within `maxWidth`
// as measureText lays it out: the whole text when it takes no more lines. A cut there falls
// between two characters.
size_t measureTextLength(const std::string& text, const Font& font, double maxWidth, int lines);

}  // namespace gfx
