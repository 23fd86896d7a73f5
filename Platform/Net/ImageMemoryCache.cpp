/*
 * Keeps decoded images in a list ordered by last use, with a map from address to list position, so
 * a lookup, a move to the front and a removal each take constant time; trim() drops entries from
 * the tail.
 */
#include "Platform/Net/ImageMemoryCache.h"

namespace net {

gfx::Image ImageMemoryCache::find(const std::string& url) {
    auto it = index_.find(url);
    if (it == index_.end()) return {};
    // A hit moves the entry to the front, so it is dropped last.
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->image;
}

void ImageMemoryCache::insert(const std::string& url, const gfx::Image& image) {
    // An address already held is replaced, and its bytes are taken off the total first.
    remove(url);
    size_t bytes = static_cast<size_t>(image.pixelWidth()) * static_cast<size_t>(image.pixelHeight()) * 4;
    entries_.push_front({url, image, bytes});
    index_[url] = entries_.begin();
    bytes_ += bytes;
    trim();
}

void ImageMemoryCache::remove(const std::string& url) {
    auto it = index_.find(url);
    if (it == index_.end()) return;
    bytes_ -= it->second->bytes;
    entries_.erase(it->second);
    index_.erase(it);
}

void ImageMemoryCache::clear() {
    entries_.clear();
    index_.clear();
    bytes_ = 0;
}

void ImageMemoryCache::trim() {
    // The newest image stays even when it alone is over the limit.
    while (bytes_ > byteLimit_ && entries_.size() > 1) {
        bytes_ -= entries_.back().bytes;
        index_.erase(entries_.back().url);
        entries_.pop_back();
    }
}

}  // namespace net
