#include "Platform/Device/ImagePicker.h"

#include <algorithm>

#include "Platform/Device/Camera.h"

namespace dev {

bool ImagePicker::isSourceTypeAvailable(SourceType source) {
    // Only the camera source depends on the device.
    return source != SourceType::Camera || Camera::isRearCameraAvailable();
}

std::optional<PickedImage> ImagePicker::takePicture(bool allowsEditing) {
    // An undetermined status also gives none; this never asks the user.
    if (!Camera::isRearCameraAvailable() || Camera::authorizationStatus() != AuthorizationStatus::Authorized)
        return std::nullopt;
    return picked(Camera::currentView(), allowsEditing);
}

std::optional<PickedImage> ImagePicker::choose(const PhotoAsset& asset, bool allowsEditing) {
    // Videos give none.
    if (!asset.isPhoto()) return std::nullopt;
    gfx::Image image = gfx::Image::fromFile(asset.path);
    if (image.isNull()) return std::nullopt;
    return picked(image.withScale(1), allowsEditing);
}

PickedImage ImagePicker::picked(const gfx::Image& original, bool allowsEditing) {
    PickedImage result;
    result.originalImage = original;
    if (!allowsEditing || original.isNull()) return result;
    int w = original.pixelWidth(), h = original.pixelHeight();
    int side = std::min(w, h);
    // Odd leftovers round down: 1001×600 gives side 600 and the rect (200, 0, 600, 600).
    result.cropRect = gfx::Rect((w - side) / 2, (h - side) / 2, side, side);
    gfx::Image square = original.cropped(result.cropRect);
    // Only squares larger than 640 are scaled down; smaller ones keep their size.
    if (side > kEditedMaxPixels) square = square.scaledTo({double(kEditedMaxPixels), double(kEditedMaxPixels)});
    result.editedImage = square.withScale(1);
    return result;
}

}  // namespace dev
