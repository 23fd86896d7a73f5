#pragma once
// Pictures drawn scaled, kept as they were drawn, so that drawing the same picture at the same
// place again copies pixels instead of scaling them anew. A placement is only remembered the
// first time it is drawn and its pixels kept the second time: a picture that moves every frame
// (a scrolling list) is scaled directly and costs nothing here. Kept pixels go when their
// picture's pixels go, and the least recently used go when the byte budget is passed.

#include <array>
#include <cstddef>
#include <list>
#include <mutex>
#include <unordered_map>

#include <cairo.h>

namespace gfx {

// Where and how a picture is drawn: everything the scaled pixels depend on.
struct ImagePlacement {
    cairo_surface_t* picture = nullptr;  // the picture's pixels (identity only)
    std::array<double, 4> slice{};       // the part drawn, in the picture's pixels
    std::array<double, 6> matrix{};      // picture pixels to canvas pixels
    double alpha = 1;
    bool operator==(const ImagePlacement&) const = default;
};

// Pixels kept for a placement: `pixels` is painted unscaled with its top-left at (x, y).
struct KeptImage {
    cairo_surface_t* pixels = nullptr;  // a new reference, or null when nothing is kept
    int x = 0, y = 0;
};

class ScaledImageCache {
public:
    explicit ScaledImageCache(size_t byteBudget);
    ~ScaledImageCache();
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;

    static ScaledImageCache& shared();  // the one every drawing uses

    // The pixels kept for the placement. When none are, the placement is noted, and
    // `seenBefore` says whether it had been noted already (so keeping it is worthwhile).
    KeptImage find(const ImagePlacement& placement, bool& seenBefore);
    // Keeps `pixels` (takes over one reference) for the placement.
    void keep(const ImagePlacement& placement, cairo_surface_t* pixels, int x, int y);

    size_t bytes() const;
    size_t count() const;
    void clear();

private:
    struct Entry {
        ImagePlacement placement;
        cairo_surface_t* pixels;
        int x, y;
        size_t bytes;
    };
    struct Watch;
    static void pictureGone(void* watch);
    void forget(cairo_surface_t* picture);
    void watch(cairo_surface_t* picture);  // with the mutex held
    void evictTo(size_t budget);           // with the mutex held

    size_t budget_;
    size_t bytes_ = 0;
    mutable std::mutex mutex_;
    std::list<Entry> entries_;          // most recently used first
    std::list<ImagePlacement> seen_;    // placements drawn once, newest first (a few)
    std::unordered_map<cairo_surface_t*, Watch*> watched_;  // pictures told to report their end
    cairo_user_data_key_t key_{};
};

}  // namespace gfx
