#pragma once
// The phone's photo library: every folder under the pictures folder is an album of its
// pictures (.jpg, .jpeg, .png) and videos (.mov, .mp4, .m4v). Reading the library and making
// images happen off the main loop; results arrive on the main loop. Saving puts a picture in
// the saved-photos album (a folder of the same kind) and reports the outcome after the write.

#include <functional>
#include <string>
#include <vector>

#include "Platform/Device/Authorization.h"
#include "Platform/Device/PhotoAlbum.h"
#include "Platform/Graphics/Image.h"

namespace dev {

class PhotoLibrary {
public:
    // The album pictures are saved to, listed first.
    static constexpr const char* kSavedPhotosAlbum = "相机胶卷";
    static constexpr int kThumbnailPixels = 150;  // square, at scale 2

    // A library of `picturesFolder` (the device's pictures folder when empty).
    explicit PhotoLibrary(std::string picturesFolder = {});

    static AuthorizationStatus authorizationStatus();
    static void requestAccess(std::function<void(bool granted)> completion);

    // Lists the albums off the main loop, each with its poster; on the main loop `album` gets
    // them one at a time in the library's order, then `finished` runs. Without access or
    // without the pictures folder only `failure` runs, with a reason.
    void enumerateAlbums(std::function<void(const PhotoAlbum& album)> album, std::function<void()> finished,
                         std::function<void(const std::string& reason)> failure) const;

    // The same listing at once, without posters (empty without access).
    std::vector<PhotoAlbum> albums() const;

    // Images of an asset, made off the main loop and handed over on it (null when the file
    // is not a readable picture): a square thumbnail (at the screen's scale), the picture
    // scaled to fit the screen's pixels (at scale 1: its pixels are its points), the picture
    // as stored.
    static void loadThumbnail(const PhotoAsset& asset, std::function<void(gfx::Image)> completion);
    static void loadFullScreenImage(const PhotoAsset& asset, std::function<void(gfx::Image)> completion);
    static void loadFullResolutionImage(const PhotoAsset& asset, std::function<void(gfx::Image)> completion);

    // The same, made at once on the calling thread.
    static gfx::Image thumbnail(const PhotoAsset& asset);
    static gfx::Image fullScreenImage(const PhotoAsset& asset);

    // Writes the picture as a PNG into the saved-photos album; `completion(success)` runs on
    // the main loop once the file is written or the write has failed.
    void saveImage(const gfx::Image& image, std::function<void(bool success)> completion) const;

    const std::string& picturesFolder() const { return folder_; }

    // Device stand-in settings (tests, simulator).
    static Authorization& authorization();
    // The device's pictures folder; until set, "Pictures" in the app's container.
    static void setDevicePicturesFolder(const std::string& path);
    static std::string devicePicturesFolder();

private:
    std::string folder_;
};

}  // namespace dev
