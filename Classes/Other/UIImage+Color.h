#pragma once
// Plain colour images and tinted images.

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/DrawingContext.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"

namespace UIImage_Color {

// An image of the size (1 x 1 by default) at screen scale filled with the colour.
gfx::Image imageFromContextWithColor(gfx::Color color, gfx::Size size = {1, 1});

// The colour filled over the image's size with the image drawn over it in `mode`, keeping the
// image's transparency (drawn once more in destination-in mode unless that was the mode).
gfx::Image imageWithTintColor(const gfx::Image& image, gfx::Color color,
                              gfx::BlendMode mode = gfx::BlendMode::DestinationIn);
inline gfx::Image imageWithGradientTintColor(const gfx::Image& image, gfx::Color color)
{
    return imageWithTintColor(image, color, gfx::BlendMode::Overlay);
}

}  // namespace UIImage_Color
