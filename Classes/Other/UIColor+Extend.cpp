/*
 * Turns "RRGGBB" hex text into a colour, reading each channel pair on its own.
 */
#include "Classes/Other/UIColor+Extend.h"

#include <cctype>

namespace UIColor_Extend {
namespace {

int hexPair(std::string_view text, size_t at)
{
    int value = 0;
    // Reading stops at the end of the text or at the first non-hex character, so "FG" reads as 15
    // and an empty pair reads 0.
    for (size_t i = at; i < at + 2 && i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c)) break;
        value = value * 16 + (std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return value;
}

}  // namespace

gfx::Color colorWithHexColorString(std::string_view text, double alpha)
{
    return gfx::Color::rgb255(hexPair(text, 0), hexPair(text, 2), hexPair(text, 4), alpha);
}

}  // namespace UIColor_Extend
