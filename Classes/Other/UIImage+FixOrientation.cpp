#include "Classes/Other/UIImage+FixOrientation.h"

#include "Platform/Graphics/DrawingContext.h"

namespace UIImage_FixOrientation {

gfx::Image fixOrientation(const gfx::Image& image, Orientation orientation)
{
    if (orientation == Orientation::Up || image.isNull()) return image;
    const double w = image.size().width, h = image.size().height;
    const bool sideways = orientation == Orientation::Left || orientation == Orientation::Right ||
                          orientation == Orientation::LeftMirrored || orientation == Orientation::RightMirrored;
    // Where a stored point (x, y) lands in the upright picture.
    gfx::AffineTransform toUpright;
    switch (orientation) {
    case Orientation::Up: break;
    case Orientation::UpMirrored: toUpright = {-1, 0, 0, 1, w, 0}; break;             // (w - x, y)
    case Orientation::Down: toUpright = {-1, 0, 0, -1, w, h}; break;                  // (w - x, h - y)
    case Orientation::DownMirrored: toUpright = {1, 0, 0, -1, 0, h}; break;           // (x, h - y)
    case Orientation::Left: toUpright = {0, -1, 1, 0, 0, w}; break;                   // (y, w - x)
    case Orientation::LeftMirrored: toUpright = {0, 1, 1, 0, 0, 0}; break;            // (y, x)
    case Orientation::Right: toUpright = {0, 1, -1, 0, h, 0}; break;                  // (h - y, x)
    case Orientation::RightMirrored: toUpright = {0, -1, -1, 0, h, w}; break;         // (h - y, w - x)
    }
    gfx::DrawingContext context(sideways ? gfx::Size{h, w} : gfx::Size{w, h}, image.scale());
    context.concat(toUpright);
    context.drawImage(image, gfx::Rect(0, 0, w, h));
    return context.image();
}

}  // namespace UIImage_FixOrientation
