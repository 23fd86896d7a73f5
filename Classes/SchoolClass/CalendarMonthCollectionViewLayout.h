#pragma once
// The course calendar's flow layout: seven day cells per row under a 65-point month header,
// no spacing. The header of the month being scrolled sticks to the top until the month's last
// row pushes it up.

#include <memory>

#include "Platform/UI/CollectionViewFlowLayout.h"

class CalendarMonthCollectionViewLayout : public ui::CollectionViewFlowLayout {
public:
    // Sizes the items for a screen of the given width (a seventh of it each).
    explicit CalendarMonthCollectionViewLayout(double screenWidth);
    static std::shared_ptr<CalendarMonthCollectionViewLayout> create(double screenWidth);

    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) override;
    bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect&) override { return true; }
};
