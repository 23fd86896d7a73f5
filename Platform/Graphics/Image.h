#pragma once
// An immutable picture: premultiplied ARGB32 pixels (Cairo's layout) with a scale factor.
// Copies share the pixels. A null image is what failed decoding or a missing asset gives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// The most pixels a decoded picture may have: a 48-megapixel camera photo fits; a header that
// claims 20000 x 20000 (1.6 GB of pixels) is refused before anything is allocated.
constexpr int64_t kMaxPicturePixels = 50'000'000;

class Image {
public:
    Image();  // null

    // A named asset from Resources/ ("01_179", "error.png", "tab_home@2x"...), cached.
    static Image named(const std::string& name);
    static Image fromFile(const std::string& path);
    static Image fromData(const std::vector<uint8_t>& bytes);  // PNG or JPEG, up to kMaxPicturePixels
    static Image filled(Size pointSize, Color color, double scale = 2.0);
    // Takes over one reference of an ARGB32 image surface (a failed surface gives a null image).
    static Image fromSurface(cairo_surface_t* surface, double scale);
    // The Resources/ folder: $TOVIRA_RESOURCES, else the one in the source tree.
    static std::string resourcesDirectory();

    bool isNull() const;
    explicit operator bool() const { return !isNull(); }
    Size size() const;  // in points: pixels / scale
    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const;
    Color pixel(int x, int y) const;  // un-premultiplied; clear outside the image

    std::vector<uint8_t> pngData() const;
    std::vector<uint8_t> jpegData(double quality) const;  // quality 0..1
    bool writePng(const std::string& path) const;

    Image scaledTo(Size pointSize) const;        // keeps the scale factor
    Image cropped(const Rect& pixelRect) const;  // rectangle in pixels
    Image withScale(double scale) const;

    // A stretchable image: when drawn larger, the caps keep their size and the middle stretches.
    Image resizable(EdgeInsets capInsets) const;
    // Old-style stretch caps: the left and top caps keep their size, the one column and row
    // after them stretch (0 = that direction is not stretched by caps).
    Image stretchable(int leftCapWidth, int topCapHeight) const;
    bool isResizable() const;
    EdgeInsets capInsets() const;

    // Cairo surface of the pixels, for drawing (owned by the image; do not destroy).
    cairo_surface_t* surface() const;

    // Identity of the shared pixels (two copies of one image compare equal).
    bool sameAs(const Image& other) const;
    const std::string& name() const;  // asset name, when made by named()

private:
    struct Data;
    std::shared_ptr<Data> data_;
    explicit Image(std::shared_ptr<Data> data);
    friend class DrawingContext;
};

}  // namespace gfx
