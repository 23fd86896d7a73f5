#pragma once
// Loads remote images into whatever shows them (an image view, a button), with a placeholder
// and a memory and disk cache. Main loop only.
//
//   net::ImageLoader::shared().setImage(imageView.get(), url, gfx::Image::named("01_179"),
//       [weak = std::weak_ptr(imageView)](const gfx::Image& image) {
//           if (auto view = weak.lock()) view->setImage(image);
//       });
//
// A picture held in memory is applied at once; otherwise the placeholder is, and the picture
// follows later from the disk cache (read and decoded off the main loop) or from a download,
// applied only if the same target still asks for the same address, so a reused table cell
// never shows the picture of its previous row. A failed download, or one that is not an
// image, leaves the placeholder.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "Platform/Graphics/Image.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/ImageDiskCache.h"
#include "Platform/Net/ImageMemoryCache.h"

namespace net {

class ImageLoader {
public:
    using Apply = std::function<void(const gfx::Image&)>;

    // Caches under the app container's "Library/Caches/images".
    static ImageLoader& shared();

    explicit ImageLoader(std::string cacheFolder, HttpClient& client = HttpClient::shared());
    ImageLoader(std::function<std::string()> cacheFolder, HttpClient& client);
    ~ImageLoader();  // downloads in flight are cancelled
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // `target` only identifies who asks; it is never dereferenced. An empty address applies
    // the placeholder and ends what the target waited for.
    void setImage(const void* target, const std::string& url, const gfx::Image& placeholder, Apply apply);
    // The target goes away or shows something else: its pending image is not applied.
    void cancel(const void* target);

    // Forgets the address in memory and on disk.
    void removeImage(const std::string& url);
    // The cached image of the address (memory, then disk); null when there is none.
    gfx::Image cachedImage(const std::string& url);
    void clearMemory();

    double timeoutSeconds = 15.0;

private:
    struct Waiting {
        std::string url;
        Apply apply;
    };
    void readFromDisk(const std::string& url);
    void readFinished(const std::string& url, bool found, const gfx::Image& image);
    void download(const std::string& url);
    void finished(const std::string& url, const Result& result);
    void applyWaiting(const std::string& url, const gfx::Image& image);

    HttpClient& client_;
    ImageMemoryCache memory_;
    ImageDiskCache disk_;
    std::unordered_map<const void*, Waiting> waiting_;
    std::map<std::string, RequestHandle> downloads_;
    std::set<std::string> reading_;          // addresses being read from the disk cache
    std::shared_ptr<ImageLoader*> self_;     // what background reads hold on to, weakly
};

}  // namespace net
