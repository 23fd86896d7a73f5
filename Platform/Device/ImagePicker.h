#pragma once
// What the system image picker hands back: the picture taken with the camera or chosen from
// the library and, with editing allowed, the square the editor crops (the centre square of
// the picture, scaled down to at most 640 pixels a side).

#include <optional>

#include "Platform/Device/PhotoAsset.h"
#include "Platform/Graphics/Image.h"

namespace dev {

struct PickedImage {
    gfx::Image originalImage;
    gfx::Image editedImage;  // null without editing
    gfx::Rect cropRect;      // in the original's pixels; empty without editing
};

class ImagePicker {
public:
    enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

    static constexpr int kEditedMaxPixels = 640;

    // The camera needs the rear camera; the library is always there.
    static bool isSourceTypeAvailable(SourceType source);

    // A picture taken now: none without a camera or without access to it.
    static std::optional<PickedImage> takePicture(bool allowsEditing);
    // A photo of the library as the picker returns it (none when it is not a readable picture).
    static std::optional<PickedImage> choose(const PhotoAsset& asset, bool allowsEditing);

    static PickedImage picked(const gfx::Image& original, bool allowsEditing);
};

}  // namespace dev
