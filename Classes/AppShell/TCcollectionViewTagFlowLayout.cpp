/*
 * Lays items out once per `prepareLayout` into `itemAttributes`, which every later query reads.
 * Sizes come from `sizingDelegate`, falling back to `itemSize`. The bounds width recorded during
 * preparation decides when a bounds change needs a new layout.
 */
#include "Classes/AppShell/TCcollectionViewTagFlowLayout.h"

#include "Platform/UI/CollectionView.h"

TCcollectionViewTagFlowLayout::TCcollectionViewTagFlowLayout()
{
    itemSize = {150, 30};
    minimumInteritemSpacing = 10;
    minimumLineSpacing = 10;
    itemAttributes.reserve(10);
}

std::shared_ptr<ui::CollectionViewDelegateFlowLayout> TCcollectionViewTagFlowLayout::sizingDelegate()
{
    // Once found, the collection's delegate is cached in the weak `delegate`. If it goes away, the
    // next call looks again.
    auto sizer = delegate.lock();
    if (!sizer && collectionView()) {
        sizer = collectionView()->delegate();
        delegate = sizer;
    }
    return sizer;
}

gfx::Size TCcollectionViewTagFlowLayout::itemSizeForIndexPath(ui::IndexPath ip)
{
    auto* collection = collectionView();
    if (auto sizer = sizingDelegate(); sizer && collection) return sizer->sizeForItemAtIndexPath(*collection, *this, ip);
    return itemSize;
}

void TCcollectionViewTagFlowLayout::prepareLayout()
{
    itemAttributes.clear();
    // Starts at one line's height (top inset plus the default item height), even when there are no
    // items.
    contentHeight = sectionInset.top + itemSize.height;
    auto* collection = collectionView();
    if (!collection) return;
    const double width = collection->frame().width();
    // Recorded for `shouldInvalidateLayoutForBoundsChange`.
    preparedWidth_ = collection->bounds().width();
    double x = sectionInset.left;
    double y = sectionInset.top;
    const int count = collection->numberOfSections() > 0 ? collection->numberOfItemsInSection(0) : 0;
    for (int i = 0; i < count; ++i) {
        gfx::Size size = itemSizeForIndexPath({0, i});
        // Wrap test: width 375, insets 10 and 10, an item 80 wide at x 300. Since 300 + 80 + 5 =
        // 385 > 375, the item moves to x 10 on the next line.
        if (x + size.width + sectionInset.right / 2 > width) {
            x = sectionInset.left;
            // The line advances by the height of the item that wraps, not by the tallest item on
            // the line above.
            y += size.height + minimumLineSpacing;
            contentHeight += size.height + minimumLineSpacing;
        }
        itemAttributes.push_back({{0, i}, "", gfx::Rect{{x, y}, size}, 0, false});
        x += size.width + minimumInteritemSpacing;
    }
    contentHeight += sectionInset.bottom;
}

gfx::Size TCcollectionViewTagFlowLayout::collectionViewContentSize()
{
    return {collectionView() ? collectionView()->frame().width() : 0, contentHeight};
}

std::vector<ui::CollectionViewLayoutAttributes> TCcollectionViewTagFlowLayout::layoutAttributesForElementsInRect(const gfx::Rect&)
{
    // Every item is returned whatever the rect.
    return itemAttributes;
}

std::optional<ui::CollectionViewLayoutAttributes> TCcollectionViewTagFlowLayout::layoutAttributesForItemAtIndexPath(ui::IndexPath ip)
{
    if (ip.section != 0 || ip.row < 0 || ip.row >= static_cast<int>(itemAttributes.size())) return std::nullopt;
    return itemAttributes[static_cast<size_t>(ip.row)];
}

bool TCcollectionViewTagFlowLayout::shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds)
{
    // The collection asks once its bounds have changed: the width it had is the one laid out.
    return newBounds.width() != preparedWidth_;
}
