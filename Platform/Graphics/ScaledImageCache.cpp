/*
 * Caches pixels already scaled for a placement, with one mutex guarding all of it. The first find
 * notes the placement in seen_, and a second find reports it as seen so the caller can keep
 * pixels. Later finds hand out a new reference to the kept entry and move it to the front of
 * entries_. Each picture gets a Cairo user-data Watch whose destroy callback drops that picture's
 * entries. Eviction takes from the back of entries_, where the least recently used entries are.
 */
#include "Platform/Graphics/ScaledImageCache.h"

namespace gfx {

namespace {
// seen_ holds at most this many placements, and the oldest drops first.
constexpr size_t kSeenPlacements = 32;
}

// Attached to a picture's pixels: tells the cache when they are destroyed.
struct ScaledImageCache::Watch {
    ScaledImageCache* cache;
    cairo_surface_t* picture;
};

ScaledImageCache::ScaledImageCache(size_t byteBudget) : budget_(byteBudget) {}

ScaledImageCache::~ScaledImageCache() {
    std::unordered_map<cairo_surface_t*, Watch*> watched;
    {
        std::lock_guard lock(mutex_);
        watched.swap(watched_);
        evictTo(0);
    }
    for (auto& [picture, watch] : watched) {
        // Nulled first, so pictureGone, which Cairo runs when the data is replaced below, deletes
        // the watch without calling forget on this cache.
        watch->cache = nullptr;
        cairo_surface_set_user_data(picture, &key_, nullptr, nullptr);  // frees the watch
    }
}

ScaledImageCache& ScaledImageCache::shared() {
    // Never destroyed: pictures held by other statics may outlive any order of destruction.
    static auto* cache = new ScaledImageCache(24u << 20);
    return *cache;
}

void ScaledImageCache::pictureGone(void* data) {
    auto* watch = static_cast<Watch*>(data);
    if (watch->cache) watch->cache->forget(watch->picture);
    delete watch;
}

void ScaledImageCache::forget(cairo_surface_t* picture) {
    std::lock_guard lock(mutex_);
    watched_.erase(picture);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->placement.picture != picture) {
            ++it;
            continue;
        }
        bytes_ -= it->bytes;
        cairo_surface_destroy(it->pixels);
        it = entries_.erase(it);
    }
    seen_.remove_if([&](const ImagePlacement& p) { return p.picture == picture; });
}

void ScaledImageCache::watch(cairo_surface_t* picture) {
    // At most one Watch per picture. key_ is a member, so each cache watches with its own key.
    if (watched_.count(picture)) return;
    auto* watch = new Watch{this, picture};
    // If Cairo cannot attach the watch, the picture stays unwatched and keep refuses pixels for
    // it.
    if (cairo_surface_set_user_data(picture, &key_, watch, &ScaledImageCache::pictureGone) != CAIRO_STATUS_SUCCESS) {
        delete watch;
        return;
    }
    watched_.emplace(picture, watch);
}

KeptImage ScaledImageCache::find(const ImagePlacement& placement, bool& seenBefore) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!(it->placement == placement)) continue;
        entries_.splice(entries_.begin(), entries_, it);
        seenBefore = true;
        return {cairo_surface_reference(it->pixels), it->x, it->y};
    }
    for (auto it = seen_.begin(); it != seen_.end(); ++it) {
        if (*it == placement) {
            // This is the second sighting: the note is used up and the caller learns that keeping
            // pixels is worthwhile.
            seen_.erase(it);
            seenBefore = true;
            return {};
        }
    }
    seenBefore = false;
    watch(placement.picture);
    seen_.push_front(placement);
    if (seen_.size() > kSeenPlacements) seen_.pop_back();
    return {};
}

void ScaledImageCache::keep(const ImagePlacement& placement, cairo_surface_t* pixels, int x, int y) {
    size_t size = size_t(cairo_image_surface_get_stride(pixels)) * size_t(cairo_image_surface_get_height(pixels));
    std::lock_guard lock(mutex_);
    // Pixels larger than the whole budget, or for a picture that is not watched, are released at
    // once.
    if (size > budget_ || !watched_.count(placement.picture)) {
        cairo_surface_destroy(pixels);
        return;
    }
    // size <= budget_ here, so the subtraction cannot wrap. Example: with a budget of 24 MiB, 20
    // MiB held and 8 MiB new, the oldest entries go until at most 16 MiB remain.
    evictTo(budget_ - size);
    entries_.push_front({placement, pixels, x, y, size});
    bytes_ += size;
}

void ScaledImageCache::evictTo(size_t budget) {
    while (bytes_ > budget && !entries_.empty()) {
        bytes_ -= entries_.back().bytes;
        cairo_surface_destroy(entries_.back().pixels);
        entries_.pop_back();
    }
}

size_t ScaledImageCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

size_t ScaledImageCache::count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void ScaledImageCache::clear() {
    std::lock_guard lock(mutex_);
    evictTo(0);
    seen_.clear();
}

}  // namespace gfx
