#pragma once
// Reading a picture the renderer drew, by points: a pixel's colour, and the part of the picture
// where a kind of pixel shows (the caret's tint, the ink of a text).

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"

namespace picture {

// The pixel at a position in points.
inline gfx::Color at(const gfx::Image& image, double x, double y) {
    return image.pixel(int(x * image.scale()), int(y * image.scale()));
}

inline bool near(const gfx::Color& c, const gfx::Color& want, double tolerance = 0.02) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance && std::abs(c.a - want.a) <= tolerance;
}

// A grey darker than mid grey: where a black text is drawn (not a dark tint).
inline bool isInk(const gfx::Color& c) {
    return c.a > 0.5 && c.r + c.g + c.b < 1.5 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.1;
}

// The least rectangle, in points, that holds every pixel of `within` (points) that `picks`
// chooses; nothing when it chooses none.
inline std::optional<gfx::Rect> areaWhere(const gfx::Image& image, const gfx::Rect& within,
                                          const std::function<bool(const gfx::Color&)>& picks) {
    const double scale = image.scale();
    const int left = std::max(0, int(within.minX() * scale)), top = std::max(0, int(within.minY() * scale));
    const int right = std::min(image.pixelWidth(), int(std::ceil(within.maxX() * scale)));
    const int bottom = std::min(image.pixelHeight(), int(std::ceil(within.maxY() * scale)));
    int minX = right, maxX = -1, minY = bottom, maxY = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (picks(image.pixel(x, y))) {
                minX = std::min(minX, x), maxX = std::max(maxX, x + 1);
                minY = std::min(minY, y), maxY = std::max(maxY, y + 1);
            }
    if (maxX < 0) return std::nullopt;
    return gfx::Rect{minX / scale, minY / scale, (maxX - minX) / scale, (maxY - minY) / scale};
}

}  // namespace picture
