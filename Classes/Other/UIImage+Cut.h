#pragma once
// Round and cut-out images.

#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"

namespace UIImage_Cut {

// A square whose side is the smaller of the image's width and height.
gfx::Size sizeFromImage(const gfx::Image& image);
// The image scaled into that square at screen scale, clear outside the square's inscribed circle.
gfx::Image roundImage(const gfx::Image& image);
// The part of the bitmap inside a rectangle given in pixels, as a new image of scale 1.
gfx::Image cutWithFrame(const gfx::Image& image, const gfx::Rect& pixelRect);

}  // namespace UIImage_Cut
