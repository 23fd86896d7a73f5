#pragma once
// A screen's entry in the tab bar.

#include <optional>
#include <string>

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Image.h"

namespace ui {

class TabBarItem {
public:
    std::string title;
    gfx::Image image;
    gfx::Image selectedImage;
    std::string badgeValue;
    int tag = 0;

    // Title colours for the normal and the selected state; unset ones fall back to the
    // colours set for every tab item.
    std::optional<gfx::Color> normalTitleColor, selectedTitleColor;
    gfx::Color titleColor(bool selected) const {
        if (selected) return selectedTitleColor ? *selectedTitleColor : allItemsColor(true);
        return normalTitleColor ? *normalTitleColor : allItemsColor(false);
    }
    static void setTitleColorForAllItems(const gfx::Color& c, bool selected) { allItemsColor(selected) = c; }
    static void resetTitleColorsForAllItems() {
        allItemsColor(false) = gfx::Color::gray();
        allItemsColor(true) = gfx::Color::rgb255(0, 122, 255);
    }

private:
    static gfx::Color& allItemsColor(bool selected) {
        static gfx::Color normal = gfx::Color::gray();
        static gfx::Color chosen = gfx::Color::rgb255(0, 122, 255);
        return selected ? chosen : normal;
    }
};

}  // namespace ui
