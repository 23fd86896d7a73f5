#pragma once
// Colours from "RRGGBB" texts.

#include <string_view>

#include "Platform/Graphics/Color.h"

namespace UIColor_Extend {

// Red, green and blue from the hexadecimal pairs at characters 0-1, 2-3 and 4-5 (no "#"),
// each over 255. A pair reads as far as its hex digits go; a pair past the end reads 0.
gfx::Color colorWithHexColorString(std::string_view text, double alpha = 1.0);

}  // namespace UIColor_Extend
