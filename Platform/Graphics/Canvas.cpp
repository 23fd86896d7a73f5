/*
 * Backs a Canvas with a Cairo ARGB32 image surface, preferring pixels in an anonymous memory
 * mapping faulted in all at once. setSize() replaces the surface only when the rounded pixel size
 * changes. The readers flush Cairo before touching the memory, and colorOfPixel() undoes
 * premultiplication for pixel().
 */
#include "Platform/Graphics/Canvas.h"

#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx {

namespace {

int pixels(double points, double scale) { return std::max(1, static_cast<int>(std::lround(points * scale))); }

// The mapping's address and length, which munmap needs when Cairo releases the surface.
struct PixelMemory {
    void* start;
    size_t length;
};

void releasePixels(void* memory) {
    auto* pixels = static_cast<PixelMemory*>(memory);
    munmap(pixels->start, pixels->length);
    delete pixels;
}

// A window's frame: its few megabytes of pixels are mapped and faulted in with one call, not
// page by page as the first frame's drawing reaches them (a start pays for every page). Falls
// back to an ordinary image surface; a kernel without MADV_POPULATE_WRITE faults them in as
// they are touched.
cairo_surface_t* createFrameSurface(int width, int height) {
    // Cairo reports a width it cannot handle with a negative stride. The plain surface then
    // carries the error instead.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const size_t length = static_cast<size_t>(stride) * height;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // The return value is ignored on purpose: a failed populate only means pages fault in later.
    madvise(start, length, MADV_POPULATE_WRITE);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(start),
                                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    // Cairo identifies user data by the key's address, so a single static key serves every
    // surface.
    static cairo_user_data_key_t pixelsKey;
    auto* memory = new PixelMemory{start, length};
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &pixelsKey, memory, releasePixels) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        releasePixels(memory);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

}  // namespace

// memcpy avoids an unaligned read. Cairo stores each pixel as one native-endian 32-bit word with
// alpha in the top byte. Example: alpha 0x80 (about 0.502) and red 0x40 (about 0.251) give red
// 0.5.
Color colorOfPixel(const unsigned char* rowStart, int x) {
    uint32_t argb;
    std::memcpy(&argb, rowStart + 4 * x, 4);
    double a = ((argb >> 24) & 0xff) / 255.0;
    // Fully transparent pixels carry no colour, and dividing by zero alpha would be undefined.
    if (a == 0) return Color::clear();
    // The min clamps rounding overshoot, since a premultiplied channel can read slightly above its
    // alpha.
    auto channel = [&](int shift) { return std::min(1.0, ((argb >> shift) & 0xff) / 255.0 / a); };
    return {channel(16), channel(8), channel(0), a};
}

Canvas::~Canvas() {
    if (surface_) cairo_surface_destroy(surface_);
}

void Canvas::setSize(Size pointSize, double scale) {
    // A zero or negative scale is treated as 1.
    scale = scale > 0 ? scale : 1;
    int width = pixels(pointSize.width, scale), height = pixels(pointSize.height, scale);
    size_ = pointSize;
    scale_ = scale;
    // size_ and scale_ change even when the pixels stay. For example, 100 points at scale 2 and
    // 200 points at scale 1 both keep the same 200-pixel surface and its contents.
    if (surface_ && width == pixelWidth() && height == pixelHeight()) return;
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = createFrameSurface(width, height);
}

int Canvas::pixelWidth() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Canvas::pixelHeight() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

const unsigned char* Canvas::data() const {
    if (!surface_) return nullptr;
    // Flushing makes Cairo's pending drawing reach the memory before it is read.
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int Canvas::stride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

Color Canvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    return colorOfPixel(data() + static_cast<size_t>(y) * stride(), x);
}

Image Canvas::snapshot() const {
    if (!surface_) return {};
    cairo_surface_flush(surface_);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth(), pixelHeight());
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface_, 0, 0);
    // SOURCE copies each pixel, alpha included, rather than blending it over the new transparent
    // surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return Image::fromSurface(copy, scale_);
}

}  // namespace gfx
