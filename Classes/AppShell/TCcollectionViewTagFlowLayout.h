#pragma once
// The wrapping layout of the tag list: items flow left-aligned and start a new line when the
// next one would pass the right edge (less half the right inset).

#include <cstddef>
#include <memory>
#include <vector>

#include "Platform/Graphics/Geometry.h"

class TCcollectionViewTagFlowLayout;

// Sizes the items; the tag list answers it.
class TCcollectionViewTagFlowLayoutDelegate {
public:
    virtual ~TCcollectionViewTagFlowLayoutDelegate() = default;
    virtual gfx::Size sizeForItemAtIndex(TCcollectionViewTagFlowLayout& layout, size_t index) = 0;
};

class TCcollectionViewTagFlowLayout {
public:
    TCcollectionViewTagFlowLayout() { itemAttributes.reserve(10); }

    gfx::Size itemSize{150, 30};
    double minimumInteritemSpacing = 10;
    double minimumLineSpacing = 10;
    gfx::EdgeInsets sectionInset;

    std::vector<gfx::Rect> itemAttributes;  // the frame of every item, in item order
    double contentHeight = 0;
    std::weak_ptr<TCcollectionViewTagFlowLayoutDelegate> delegate;

    // Lays out `itemCount` items in a collection view `width` points wide.
    void prepareLayout(double width, size_t itemCount);
    gfx::Size collectionViewContentSize(double width) const { return {width, contentHeight}; }
    const std::vector<gfx::Rect>& layoutAttributesForElementsInRect(const gfx::Rect&) const { return itemAttributes; }
    static bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds, const gfx::Rect& currentBounds)
    {
        return newBounds.width() != currentBounds.width();
    }
    // The delegate's size, else the default item size.
    gfx::Size itemSizeForIndexPath(size_t index);
};
