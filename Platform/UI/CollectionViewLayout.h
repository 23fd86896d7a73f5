#pragma once
// Where a collection's items and section views go. A screen may subclass it (or the flow
// layout) to place them its own way: prepare() works the frames out, the others answer.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/IndexPath.h"

namespace ui {

class CollectionView;

inline const std::string CollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline const std::string CollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    std::string elementKind;  // empty for a cell, else the supplementary kind
    gfx::Rect frame;
    int zIndex = 0;
    bool hidden = false;
    bool isCell() const { return elementKind.empty(); }
};

class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;
    // The collection the layout serves (set by the collection).
    CollectionView* collectionView() const { return collectionView_; }
    void setCollectionView(CollectionView* c) { collectionView_ = c; }

    virtual void prepareLayout() {}
    virtual gfx::Size collectionViewContentSize() = 0;
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) = 0;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(IndexPath ip);
    virtual bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& /*newBounds*/) { return false; }
    // Asks for prepareLayout before the next use.
    void invalidateLayout();

private:
    CollectionView* collectionView_ = nullptr;
};

}  // namespace ui
