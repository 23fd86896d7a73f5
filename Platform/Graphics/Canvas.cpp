#include "Platform/Graphics/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx {

namespace {

int pixels(double points, double scale) { return std::max(1, static_cast<int>(std::lround(points * scale))); }

}  // namespace

Color colorOfPixel(const unsigned char* rowStart, int x) {
    uint32_t argb;
    std::memcpy(&argb, rowStart + 4 * x, 4);
    double a = ((argb >> 24) & 0xff) / 255.0;
    if (a == 0) return Color::clear();
    auto channel = [&](int shift) { return std::min(1.0, ((argb >> shift) & 0xff) / 255.0 / a); };
    return {channel(16), channel(8), channel(0), a};
}

Canvas::~Canvas() {
    if (surface_) cairo_surface_destroy(surface_);
}

void Canvas::setSize(Size pointSize, double scale) {
    scale = scale > 0 ? scale : 1;
    int width = pixels(pointSize.width, scale), height = pixels(pointSize.height, scale);
    size_ = pointSize;
    scale_ = scale;
    if (surface_ && width == pixelWidth() && height == pixelHeight()) return;
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

int Canvas::pixelWidth() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Canvas::pixelHeight() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

const unsigned char* Canvas::data() const {
    if (!surface_) return nullptr;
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
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return Image::fromSurface(copy, scale_);
}

}  // namespace gfx
