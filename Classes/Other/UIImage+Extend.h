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

// Saving to the saved-photos album. The blocks are attached to the image (its shared pixels),
// replacing blocks attached before; when the save ends, the failure block runs if it failed,
// else the completion block (an absent block is skipped). Main loop only.
using Block = std::function<void()>;
void savedPhotosAlbum(const gfx::Image& image, Block completeBlock, Block failBlock);
// What the album reports at the end of a save of the image.
void imageDidFinishSaving(const gfx::Image& image, bool failed);

Block CompleteBlock(const gfx::Image& image);
void setCompleteBlock(const gfx::Image& image, Block block);
Block FailBlock(const gfx::Image& image);
void setFailBlock(const gfx::Image& image, Block block);

}  // namespace UIImage_Extend
