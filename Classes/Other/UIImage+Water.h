#pragma once
// Watermarks: a text or a mark image drawn over an image at a corner or the centre.

#include <string>

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"

namespace UIImage_Water {

// 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, 4 centre; any other value as 0.
enum Direction : int { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, Center = 4 };

// A rectangle of `size` at that corner of a rectangle of `rect`'s size placed at (0, 0),
// moved by the margin (`rect`'s own origin is not used).
gfx::Rect rectWithRect(const gfx::Rect& rect, gfx::Size size, int direction, gfx::Point marginXY);
// The same for the size of the text in the font.
gfx::Rect calWidth(const std::string& text, const gfx::Font& font, int direction, const gfx::Rect& rect,
                   gfx::Point marginXY);

// The image at screen scale with the text drawn over it in the system font of `fontPoint`.
gfx::Image waterWithText(const gfx::Image& image, const std::string& text, int direction, gfx::Color fontColor,
                         double fontPoint, gfx::Point marginXY);
// The image at screen scale with the mark drawn over it (a zero size: the mark's own size).
gfx::Image waterWithWaterImage(const gfx::Image& image, const gfx::Image& mark, int direction, gfx::Size waterSize,
                               gfx::Point marginXY);

}  // namespace UIImage_Water
