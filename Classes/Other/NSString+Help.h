#pragma once
// Text helpers: the current UNIX time as text and the size a text takes in a font.

#include <string>

#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Geometry.h"

namespace NSString_Help {

// Whole seconds since 1970-01-01 00:00:00 UTC now, the fraction dropped ("1441072800").
std::string getUnixTime();

// The bounding size of the text in the font, wrapped within maxSize.width and cut to the
// lines that fit in maxSize.height (at least one); as measured, not rounded up.
gfx::Size sizeWithText(const std::string& text, const gfx::Font& font, gfx::Size maxSize);
inline gfx::Size sizeWithFont(const std::string& text, const gfx::Font& font, gfx::Size maxSize)
{
    return sizeWithText(text, font, maxSize);
}

}  // namespace NSString_Help
