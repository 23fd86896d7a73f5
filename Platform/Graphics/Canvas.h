#pragma once
// Pixels that are drawn again and again in place, such as a window's frames: the canvas keeps
// its pixels from one frame to the next and makes new ones only when its pixel size changes.
// Premultiplied ARGB32 (Cairo's layout), like Image.

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Canvas {
public:
    Canvas() = default;
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Makes the canvas `pointSize` at `scale` pixels per point; the pixels stay when their
    // size does not change.
    void setSize(Size pointSize, double scale);

    bool isEmpty() const { return surface_ == nullptr; }
    Size size() const { return size_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    // The pixels, row after row `stride()` bytes apart (valid until the next setSize).
    const unsigned char* data() const;
    int stride() const;
    Color pixel(int x, int y) const;  // un-premultiplied; clear outside the canvas

    // A picture of the pixels as they are now (a copy: the canvas goes on changing).
    Image snapshot() const;

    cairo_surface_t* surface() const { return surface_; }

private:
    cairo_surface_t* surface_ = nullptr;
    Size size_;
    double scale_ = 1;
};

// The colour of one premultiplied ARGB32 pixel, un-premultiplied.
Color colorOfPixel(const unsigned char* rowStart, int x);

}  // namespace gfx
