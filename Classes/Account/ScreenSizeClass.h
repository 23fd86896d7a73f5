#pragma once
// The size classes the start screen, the login form and the class home tab lay out by:
// 21 on a tablet, else by the screen height in points (480: 1, 568: 2, 667: 3, other: 4).

#include "Platform/UI/Screen.h"

namespace ScreenSizeClass {

constexpr int kTablet = 21;

inline int forSize(gfx::Size size) {
    if (size.width >= 768) return kTablet;
    if (size.height == 480) return 1;
    if (size.height == 568) return 2;
    if (size.height == 667) return 3;
    return 4;
}

inline int current() { return forSize(ui::Screen::size()); }

}  // namespace ScreenSizeClass
