#pragma once
// The wrapping layout of the tag list: items flow left-aligned and start a new line when the
// next one would pass the right edge (less half the right inset). Items are sized by the
// flow-layout delegate (the collection view's delegate unless one is set).

#include <memory>
#include <vector>

#include "Platform/UI/CollectionViewFlowLayout.h"

class TCcollectionViewTagFlowLayout : public ui::CollectionViewFlowLayout {
public:
    TCcollectionViewTagFlowLayout();
    static std::shared_ptr<TCcollectionViewTagFlowLayout> create() { return std::make_shared<TCcollectionViewTagFlowLayout>(); }

    std::vector<ui::CollectionViewLayoutAttributes> itemAttributes;  // every item, in item order
    double contentHeight = 0;
    // The item sizer; when not set, the first read takes the collection view's delegate and keeps it.
    std::weak_ptr<ui::CollectionViewDelegateFlowLayout> delegate;
    std::shared_ptr<ui::CollectionViewDelegateFlowLayout> sizingDelegate();

    void prepareLayout() override;
    gfx::Size collectionViewContentSize() override;
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(ui::IndexPath ip) override;
    bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) override;
    // The delegate's size, else the default item size.
    gfx::Size itemSizeForIndexPath(ui::IndexPath ip);
};
