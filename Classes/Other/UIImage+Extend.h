#pragma once
// Images chosen by the screen's height, stretchable images by cap fractions, and saving an
// image to the saved-photos album.

#include <functional>
#include <string>

#include "Platform/Graphics/Image.h"

namespace UIImage_Extend {

// "LaunchImage-700-568h" on a screen 568 points high, else "LaunchImage-700".
gfx::Image launchImage();
// The image named with "_ip5" (568), "_ip6" (667) or "_ip6p" (736 or 414) for the screen's
// height; the plain name when no suffix applies or the suffixed image is missing.
gfx::Image deviceImageNamed(const std::string& name);
// The named image with old-style stretch caps of its width times `leftCap` and its height
// times `topCap`, each cut to whole points; null when the name loads none.
gfx::Image resizeWithImageName(const std::string& name, double leftCap, double topCap);
inline gfx::Image resizeWithImageName(const std::string& name)
{
    return resizeWithImageName(name, 0.5, 0.5);
}

}  // namespace UIImage_Extend
