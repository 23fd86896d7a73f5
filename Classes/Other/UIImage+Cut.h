#pragma once
// Round and cut-out images.

#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/View.h"

namespace UIImage_Cut {

// A square whose side is the smaller of the image's width and height.
gfx::Size sizeFromImage(const gfx::Image& image);
// The image scaled into that square at screen scale, clear outside the square's inscribed circle.
gfx::Image roundImage(const gfx::Image& image);
// The part of the bitmap inside a rectangle given in pixels, as a new image of scale 1.
gfx::Image cutWithFrame(const gfx::Image& image, const gfx::Rect& pixelRect);

// The view drawn into an image of its frame size at screen scale; the key window's for
// cutScreen (null image when there is no key window).
gfx::Image cutFromView(const std::shared_ptr<ui::View>& view);
gfx::Image cutScreen();

}  // namespace UIImage_Cut
