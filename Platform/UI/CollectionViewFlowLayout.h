#pragma once
// Items flowing in lines, left to right and wrapping (vertical scrolling) or in columns
// (horizontal scrolling), with spacings, section insets, header and footer sizes, and
// headers that can stick to the top while their section scrolls.

#include <optional>

#include "Platform/UI/CollectionViewLayout.h"
#include "Platform/UI/ScrollView.h"

namespace ui {

enum class CollectionViewScrollDirection { Vertical, Horizontal };

class CollectionViewFlowLayout;

// The collection's delegate may size each item and section (the defaults are the layout's).
class CollectionViewDelegateFlowLayout {
public:
    virtual ~CollectionViewDelegateFlowLayout() = default;
    virtual gfx::Size sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout& layout, IndexPath);
    virtual gfx::EdgeInsets insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, int section);
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, int section);
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, int section);
    virtual gfx::Size referenceSizeForHeaderInSection(CollectionView&, CollectionViewFlowLayout& layout, int section);
    virtual gfx::Size referenceSizeForFooterInSection(CollectionView&, CollectionViewFlowLayout& layout, int section);
};

class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    gfx::Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    gfx::EdgeInsets sectionInset;
    gfx::Size headerReferenceSize;
    gfx::Size footerReferenceSize;
    CollectionViewScrollDirection scrollDirection = CollectionViewScrollDirection::Vertical;
    bool sectionHeadersPinToVisibleBounds = false;

    void prepareLayout() override;
    gfx::Size collectionViewContentSize() override;
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(IndexPath ip) override;
    // The frame of a section's header or footer as laid out (before any pinning).
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(const std::string& kind, IndexPath ip);
    bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) override;

protected:
    // The collection's delegate, or one answering this layout's settings when there is none.
    CollectionViewDelegateFlowLayout* flowDelegate() const;
    std::vector<CollectionViewLayoutAttributes> items_, supplementary_;
    gfx::Size contentSize_;
    double preparedWidth_ = -1;

private:
    // The items' lines in order, so that a rectangle's items are found without a scan of all:
    // where a line starts in items_, its start along the scrolling axis, and the furthest end
    // along it that this line or an earlier one reaches.
    struct Line {
        size_t first;
        double start, reachedEnd;
    };
    void startLine(double start);
    std::vector<Line> lines_;
    bool linesInOrder_ = true;              // no line starts before the one above it
    std::vector<size_t> sectionFirstItem_;  // per section, then the item count
    std::vector<double> sectionItemsEnd_;   // per section, the lowest edge of its items
};

}  // namespace ui
