/*
 * Keeps the screen size and scale in function-local statics, so every caller sees one shared pair
 * of values and set() changes both for all later reads; bounds() is that size placed at the
 * origin.
 */
#pragma once
// The phone's screen: 375 x 667 points at scale 2 (tests may change it).

#include "Platform/Graphics/Geometry.h"

namespace ui {

class Screen {
public:
    static gfx::Rect bounds() { return {{0, 0}, size()}; }
    static gfx::Size size() { return sizeSlot(); }
    static double scale() { return scaleSlot(); }
    static void set(gfx::Size size, double scale) {
        sizeSlot() = size;
        scaleSlot() = scale;
    }
    static constexpr double statusBarHeight = 20;
    static constexpr double navigationBarHeight = 44;
    static constexpr double tabBarHeight = 49;

private:
    static gfx::Size& sizeSlot() {
        static gfx::Size s{375, 667};
        return s;
    }
    static double& scaleSlot() {
        static double s = 2;
        return s;
    }
};

}  // namespace ui
