#pragma once
// Redrawing a picture upright from the orientation its bitmap was stored in (camera pictures).

#include "Platform/Graphics/Image.h"

namespace UIImage_FixOrientation {

// How the stored bitmap must be turned to show upright (the camera's orientation tags).
enum class Orientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

// The bitmap redrawn upright, same scale: Up returns the image as it is; Down turns it 180
// degrees, Left 90 counter-clockwise, Right 90 clockwise (width and height swapped), the
// mirrored ones with a horizontal mirror as well.
gfx::Image fixOrientation(const gfx::Image& image, Orientation orientation);

}  // namespace UIImage_FixOrientation
