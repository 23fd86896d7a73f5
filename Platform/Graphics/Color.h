/*
 * Plain RGBA value with factory helpers for common colours and for 0–255 or 0xRRGGBB input.
 */
#pragma once
// RGBA colours with components 0..1. The screens give them as 0-255 or 0-1 values.

#include <cstdint>

namespace gfx {

struct Color {
    double r = 0, g = 0, b = 0, a = 0;  // a = 0: clear
    bool operator==(const Color&) const = default;

    // Divides without clamping, so out-of-range input gives components outside 0..1 (300 gives
    // about 1.18).
    static Color rgb255(int r, int g, int b, double alpha = 1.0) {
        return {r / 255.0, g / 255.0, b / 255.0, alpha};
    }
    static Color rgb(double r, double g, double b, double alpha = 1.0) { return {r, g, b, alpha}; }
    static Color white(double w = 1.0, double alpha = 1.0) { return {w, w, w, alpha}; }
    // 0xff8000 splits into 255, 128 and 0, which gives (1, about 0.502, 0).
    static Color hex(uint32_t rrggbb, double alpha = 1.0) {
        return rgb255((rrggbb >> 16) & 0xff, (rrggbb >> 8) & 0xff, rrggbb & 0xff, alpha);
    }

    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color orange() { return {1, 0.5, 0, 1}; }

    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // A negative alpha also counts as clear.
    bool isClear() const { return a <= 0; }
};

}  // namespace gfx
