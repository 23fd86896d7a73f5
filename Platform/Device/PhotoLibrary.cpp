/*
 * Reads albums and assets from a pictures folder and makes images of them. File work runs on the
 * shared background queue, and each result is posted to the main run loop. Albums are subfolders,
 * with the saved-photos album first; assets are recognised by extension, and dot-files are
 * skipped. Saving picks the next free IMG name under a mutex and renames a hidden temporary file
 * into place. Each task copies the folder path, so a library object need not outlive its requests.
 */
#include "Platform/Device/PhotoLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>

#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/BackgroundQueue.h"
#include "Platform/Foundation/RunLoop.h"

namespace dev {

namespace fs = std::filesystem;

namespace {

std::mutex settingsMutex;
std::mutex saveMutex;  // one save at a time picks the next free name
std::string picturesPath;  // empty: the container's "Pictures"

// With kScreenScale this bounds full-screen images at 750×1334 pixels.
const gfx::Size kScreenPoints{375, 667};
constexpr double kScreenScale = 2;

void inBackground(std::function<void()> work) { fnd::BackgroundQueue::shared().async(std::move(work)); }

std::string lowerExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    // The lambda takes unsigned char so that tolower gets a value in range for non-ASCII bytes;
    // ".JPG" then counts as ".jpg".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

std::optional<PhotoAsset::Kind> kindOf(const fs::path& p) {
    std::string ext = lowerExtension(p);
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".png") return PhotoAsset::Kind::Photo;
    if (ext == ".mov" || ext == ".mp4" || ext == ".m4v") return PhotoAsset::Kind::Video;
    return std::nullopt;
}

// Skips dot-files, among them the ".saving.png" that saveImage writes before its rename.
bool hidden(const fs::path& p) { return p.filename().string().starts_with("."); }

// The album's items, oldest first (by modification time, then name).
std::vector<PhotoAsset> listAssets(const fs::path& folder) {
    struct Entry {
        fs::file_time_type time;
        std::string name;
        PhotoAsset asset;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    // With the error code, a missing or unreadable folder gives an empty list, not an exception.
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        if (hidden(item.path()) || !item.is_regular_file(ec)) continue;
        auto kind = kindOf(item.path());
        if (!kind) continue;
        entries.push_back({item.last_write_time(ec), item.path().filename().string(), {item.path().string(), *kind}});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.time != b.time ? a.time < b.time : a.name < b.name; });
    std::vector<PhotoAsset> assets;
    for (auto& e : entries) assets.push_back(std::move(e.asset));
    return assets;
}

std::vector<PhotoAlbum> listAlbums(const std::string& picturesFolder) {
    std::vector<PhotoAlbum> albums;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(picturesFolder, ec)) {
        // Only subfolders become albums; loose files at the top are ignored.
        if (hidden(item.path()) || !item.is_directory(ec)) continue;
        PhotoAlbum album;
        album.name = item.path().filename().string();
        album.folder = item.path().string();
        album.assets = listAssets(item.path());
        albums.push_back(std::move(album));
    }
    std::sort(albums.begin(), albums.end(), [](const PhotoAlbum& a, const PhotoAlbum& b) {
        bool aSaved = a.name == PhotoLibrary::kSavedPhotosAlbum, bSaved = b.name == PhotoLibrary::kSavedPhotosAlbum;
        // The saved-photos album sorts before all others; the rest sort by byte-wise name.
        return aSaved != bSaved ? aSaved : a.name < b.name;
    });
    return albums;
}

gfx::Image photoImage(const PhotoAsset& asset) {
    // Videos give a null image, so their thumbnails and full-screen images are null too.
    if (!asset.isPhoto()) return {};
    return gfx::Image::fromFile(asset.path).withScale(1);
}

void deliver(std::function<void(gfx::Image)> completion, gfx::Image image) {
    fnd::RunLoop::main().post([completion = std::move(completion), image = std::move(image)] {
        if (completion) completion(image);
    });
}

}  // namespace

PhotoLibrary::PhotoLibrary(std::string picturesFolder)
    : folder_(picturesFolder.empty() ? devicePicturesFolder() : std::move(picturesFolder)) {}

Authorization& PhotoLibrary::authorization() {
    static Authorization* access = new Authorization(AuthorizationStatus::Authorized);
    return *access;
}

AuthorizationStatus PhotoLibrary::authorizationStatus() { return authorization().status(); }

void PhotoLibrary::requestAccess(std::function<void(bool granted)> completion) {
    authorization().request(std::move(completion));
}

void PhotoLibrary::setDevicePicturesFolder(const std::string& path) {
    std::lock_guard lock(settingsMutex);
    picturesPath = path;
}

std::string PhotoLibrary::devicePicturesFolder() {
    {
        std::lock_guard lock(settingsMutex);
        // The lock is released before asking the container for its home path.
        if (!picturesPath.empty()) return picturesPath;
    }
    return fnd::AppContainer::homePath() + "/Pictures";
}

std::vector<PhotoAlbum> PhotoLibrary::albums() const {
    if (!authorization().isAuthorized()) return {};
    return listAlbums(folder_);
}

void PhotoLibrary::enumerateAlbums(std::function<void(const PhotoAlbum&)> album, std::function<void()> finished,
                                   std::function<void(const std::string&)> failure) const {
    auto& loop = fnd::RunLoop::main();
    // Checked on the calling thread; the failure is still posted, so it never runs inside this
    // call.
    if (!authorization().isAuthorized()) {
        loop.post([failure] {
            if (failure) failure("access to the photos is not granted");
        });
        return;
    }
    inBackground([folder = folder_, album, finished, failure] {
        auto& loop = fnd::RunLoop::main();
        std::error_code ec;
        // Only a missing folder reports failure; an existing empty folder gives just `finished`.
        if (!fs::is_directory(folder, ec)) {
            loop.post([failure] {
                if (failure) failure("no pictures folder");
            });
            return;
        }
        for (PhotoAlbum& each : listAlbums(folder)) {
            // Assets are oldest first, so walking backwards finds the newest photo; videos are
            // passed over, and the loop stops once a poster is set.
            for (auto it = each.assets.rbegin(); it != each.assets.rend() && each.poster.isNull(); ++it)
                if (it->isPhoto()) each.poster = thumbnail(*it);
            // Each album is posted as soon as its poster is made, before later albums are read.
            loop.post([album, each = std::move(each)] {
                if (album) album(each);
            });
        }
        loop.post([finished] {
            if (finished) finished();
        });
    });
}

gfx::Image PhotoLibrary::thumbnail(const PhotoAsset& asset) {
    gfx::Image image = photoImage(asset);
    if (image.isNull()) return {};
    int w = image.pixelWidth(), h = image.pixelHeight();
    int side = std::min(w, h);
    // Centre square: a 400×300 picture is cropped to (50, 0, 300, 300), then scaled to 150×150
    // pixels at scale 2.
    gfx::Image square = image.cropped(gfx::Rect((w - side) / 2, (h - side) / 2, side, side));
    return square.scaledTo({double(kThumbnailPixels), double(kThumbnailPixels)}).withScale(kScreenScale);
}

// Fits the screen's pixels, and comes at scale 1 (its pixels as its points), as the phone's
// full-screen picture of an asset does.
gfx::Image PhotoLibrary::fullScreenImage(const PhotoAsset& asset) {
    gfx::Image image = photoImage(asset);
    if (image.isNull()) return {};
    double maxW = kScreenPoints.width * kScreenScale, maxH = kScreenPoints.height * kScreenScale;
    // Never enlarges. For example, 3000×2000 gives min(1, 750/3000, 1334/2000) = 0.25, so 750×500
    // pixels.
    double factor = std::min({1.0, maxW / image.pixelWidth(), maxH / image.pixelHeight()});
    // Rounded, and at least one pixel each way, so a very thin picture keeps a width.
    gfx::Size pixels{std::max(1.0, std::round(image.pixelWidth() * factor)),
                     std::max(1.0, std::round(image.pixelHeight() * factor))};
    return image.scaledTo(pixels);
}

void PhotoLibrary::loadThumbnail(const PhotoAsset& asset, std::function<void(gfx::Image)> completion) {
    inBackground([asset, completion = std::move(completion)]() mutable { deliver(std::move(completion), thumbnail(asset)); });
}

void PhotoLibrary::loadFullScreenImage(const PhotoAsset& asset, std::function<void(gfx::Image)> completion) {
    inBackground(
        [asset, completion = std::move(completion)]() mutable { deliver(std::move(completion), fullScreenImage(asset)); });
}

void PhotoLibrary::loadFullResolutionImage(const PhotoAsset& asset, std::function<void(gfx::Image)> completion) {
    inBackground(
        [asset, completion = std::move(completion)]() mutable { deliver(std::move(completion), photoImage(asset)); });
}

void PhotoLibrary::saveImage(const gfx::Image& image, std::function<void(bool success)> completion) const {
    auto status = authorizationStatus();
    // Only Denied and Restricted block saving, so an undetermined status still writes; the status
    // is read here, on the calling thread.
    bool allowed = status != AuthorizationStatus::Denied && status != AuthorizationStatus::Restricted;
    inBackground([folder = folder_, image, allowed, completion = std::move(completion)] {
        bool saved = false;
        if (allowed && !image.isNull()) {
            std::error_code ec;
            fs::path album = fs::path(folder) / kSavedPhotosAlbum;
            fs::create_directories(album, ec);
            // The next free "IMG_0001.png"; written beside it first, so a half-written
            // picture never shows in the album.
            std::lock_guard lock(saveMutex);
            // The lock spans the search, write and rename, so two saves never pick the same name
            // or share the temporary file.
            fs::path target;
            // Tries IMG_0001 up to IMG_99999; %04d only pads, so IMG_12345.png also occurs. With
            // every name taken, target stays empty and the save fails.
            for (int n = 1; n < 100000; ++n) {
                char name[32];
                std::snprintf(name, sizeof name, "IMG_%04d.png", n);
                if (!fs::exists(album / name, ec)) {
                    target = album / name;
                    break;
                }
            }
            fs::path partial = album / ".saving.png";
            if (!target.empty() && image.writePng(partial.string())) {
                fs::rename(partial, target, ec);
                saved = !ec;
            }
            // Removes the temporary file after a failed write or rename; errors here are ignored.
            if (!saved) fs::remove(partial, ec);
        }
        fnd::RunLoop::main().post([completion, saved] {
            if (completion) completion(saved);
        });
    });
}

}  // namespace dev
