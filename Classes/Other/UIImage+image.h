#pragma once
// A stretchable image from an image name.

#include <string>

#include "Platform/Graphics/Image.h"

namespace UIImage_image {

// The named image with stretch caps of half its width (left) and 0.8 of its height (top),
// each cut to whole points; a null image when the name loads none.
gfx::Image resizableImageWithName(const std::string& name);

}  // namespace UIImage_image
