#include "Platform/Net/ImageLoader.h"

#include <vector>

#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/BackgroundQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"

namespace net {

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

ImageLoader& ImageLoader::shared() {
    static ImageLoader loader(
        [] {
            return fnd::FileManager::joinPath(fnd::AppContainer::homePath(), "Library/Caches/images");
        },
        HttpClient::shared());
    return loader;
}

ImageLoader::ImageLoader(std::string cacheFolder, HttpClient& client)
    : ImageLoader([folder = std::move(cacheFolder)] { return folder; }, client) {}

ImageLoader::ImageLoader(std::function<std::string()> cacheFolder, HttpClient& client)
    : client_(client), disk_(std::move(cacheFolder)), self_(std::make_shared<ImageLoader*>(this)) {}

ImageLoader::~ImageLoader() {
    for (auto& [url, handle] : downloads_) handle.cancel();
}

void ImageLoader::setImage(const void* target, const std::string& url, const gfx::Image& placeholder,
                           Apply apply) {
    waiting_.erase(target);
    if (!apply) return;
    if (url.empty()) {
        apply(placeholder);
        return;
    }
    if (gfx::Image cached = memory_.find(url)) {
        apply(cached);
        return;
    }
    apply(placeholder);
    waiting_[target] = {url, std::move(apply)};
    if (!downloads_.count(url) && !reading_.count(url)) readFromDisk(url);
}

// The file is read and decoded on a background thread; the picture comes back to the main
// loop, where it is applied only while this loader lives.
void ImageLoader::readFromDisk(const std::string& url) {
    reading_.insert(url);
    std::string path = disk_.pathFor(url);  // asked here: the folder follows the app container
    fnd::BackgroundQueue::shared().async([loader = std::weak_ptr(self_), url, path] {
        auto bytes = fnd::FileManager::readFile(path);
        gfx::Image image = bytes ? gfx::Image::fromData(bytesOf(*bytes)) : gfx::Image();
        fnd::RunLoop::main().post([loader, url, found = bytes.has_value(), image] {
            if (auto self = loader.lock()) (*self)->readFinished(url, found, image);
        });
    });
}

void ImageLoader::readFinished(const std::string& url, bool found, const gfx::Image& image) {
    reading_.erase(url);
    if (image) {
        memory_.insert(url, image);
        applyWaiting(url, image);
        return;
    }
    if (found) disk_.remove(url);  // not a picture: fetched again
    download(url);  // cached once it arrives, even when its target asks for another by then
}

void ImageLoader::cancel(const void* target) {
    waiting_.erase(target);
}

void ImageLoader::removeImage(const std::string& url) {
    memory_.remove(url);
    disk_.remove(url);
}

gfx::Image ImageLoader::cachedImage(const std::string& url) {
    if (gfx::Image cached = memory_.find(url)) return cached;
    if (auto bytes = disk_.read(url)) return gfx::Image::fromData(bytesOf(*bytes));
    return {};
}

void ImageLoader::clearMemory() {
    memory_.clear();
}

void ImageLoader::download(const std::string& url) {
    if (downloads_.count(url)) return;  // one download serves every target of the address
    RequestOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBodyBytes = BodyLimit::kPicture;
    // The completion runs on the main loop and never after the destructor cancelled it.
    downloads_[url] = client_.get(
        url, {}, [this, url](const Result& result) { finished(url, result); }, options);
}

void ImageLoader::finished(const std::string& url, const Result& result) {
    downloads_.erase(url);
    gfx::Image image;
    if (result.ok() && result.response.status >= 200 && result.response.status <= 299) {
        image = gfx::Image::fromData(bytesOf(result.response.body));
        if (image) {
            memory_.insert(url, image);
            disk_.write(url, result.response.body);
        }
    }
    applyWaiting(url, image);
}

// Hands the picture to the targets that still ask for this address (a null picture: they keep
// their placeholder); an apply may ask for another image at once.
void ImageLoader::applyWaiting(const std::string& url, const gfx::Image& image) {
    std::vector<Apply> applies;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->second.url == url) {
            applies.push_back(std::move(it->second.apply));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    if (!image) return;
    for (auto& apply : applies) apply(image);
}

}  // namespace net
