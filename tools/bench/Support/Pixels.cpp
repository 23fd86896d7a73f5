/*
 * Counts how many pixels of two cairo image surfaces differ by comparing each pixel's 32-bit word,
 * and answers -1 when either surface is not a readable image or their sizes differ.
 */
#include "tools/bench/Support/Pixels.h"

#include <cairo.h>

#include <cstdint>
#include <initializer_list>

namespace bench {

long differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
    for (cairo_surface_t* s : {a, b})
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE)
            return -1;  // a PNG file that could not be read, say
    // The size comes from a, and b must match it exactly.
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b)) return -1;
    // Flushing makes any pending drawing reach the image memory before it is read directly.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        // Rows are found by each surface's own stride, which may be wider than four bytes per
        // pixel.
        auto* p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) +
                                                    y * cairo_image_surface_get_stride(a));
        auto* q = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) +
                                                    y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < width; ++x) differing += p[x] != q[x];
    }
    return differing;
}

}  // namespace bench
