/*
 * The base item lookup asks for every element in the full content rectangle and scans for the cell
 * with that index path. invalidateLayout does nothing without a collection; with one, it clears
 * the collection's prepared flag and requests layout.
 */
#include "Platform/UI/CollectionViewLayout.h"

#include "Platform/UI/CollectionView.h"

namespace ui {

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForItemAtIndexPath(IndexPath ip) {
    gfx::Size s = collectionViewContentSize();
    for (auto& a : layoutAttributesForElementsInRect({0, 0, s.width, s.height}))
        if (a.isCell() && a.indexPath == ip) return a;
    return std::nullopt;
}

void CollectionViewLayout::invalidateLayout() {
    if (!collectionView_) return;
    collectionView_->prepared_ = false;
    collectionView_->setNeedsLayout();
}

}  // namespace ui
