/*
 * A flow layout for the month grid. The constructor fixes the header and cell sizes. The rect
 * query adds any month header that is missing and pins each header to the top of the visible area.
 * The pinned header stays between its month's first row and last row.
 */
#include "Classes/SchoolClass/CalendarMonthCollectionViewLayout.h"

#include <algorithm>
#include <set>

#include "Platform/UI/CollectionView.h"

CalendarMonthCollectionViewLayout::CalendarMonthCollectionViewLayout(double screenWidth) {
    headerReferenceSize = {320, 65};
    // Seven equal columns with no spacing, so a row fills the width exactly; for a 375-point
    // screen each cell is about 53.57 points wide.
    itemSize = {screenWidth / 7, 70};
    minimumLineSpacing = 0;
    minimumInteritemSpacing = 0;
    sectionInset = {};
}

std::shared_ptr<CalendarMonthCollectionViewLayout> CalendarMonthCollectionViewLayout::create(double screenWidth) {
    return std::make_shared<CalendarMonthCollectionViewLayout>(screenWidth);
}

std::vector<ui::CollectionViewLayoutAttributes> CalendarMonthCollectionViewLayout::layoutAttributesForElementsInRect(
    const gfx::Rect& rect) {
    // Without a collection view there is no offset to pin against, so the base attributes are
    // returned as they are.
    auto attributes = ui::CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    auto* collection = collectionView();
    if (!collection) return attributes;

    // Every section with a cell in the rect gets its header, even when the header itself has
    // scrolled out of the rect.
    std::set<int> sectionsWithoutHeader;
    // The set holds each section that has a cell in the rect. Sections whose header is already in
    // the list are then removed, leaving only the headers that must be added.
    for (const auto& a : attributes)
        if (a.isCell()) sectionsWithoutHeader.insert(a.indexPath.section);
    for (const auto& a : attributes)
        if (a.elementKind == ui::CollectionElementKindSectionHeader) sectionsWithoutHeader.erase(a.indexPath.section);
    for (int section : sectionsWithoutHeader)
        if (auto header = layoutAttributesForSupplementaryView(ui::CollectionElementKindSectionHeader, {section, 0}))
            attributes.push_back(*header);

    const double top = collection->contentOffset().y + collection->contentInset().top;
    for (auto& a : attributes) {
        if (a.elementKind != ui::CollectionElementKindSectionHeader) continue;
        const int section = a.indexPath.section;
        const int count = collection->numberOfItemsInSection(section);
        // A month with no days has no rows to clamp against, so its header keeps the base
        // position.
        if (count == 0) continue;
        auto first = layoutAttributesForItemAtIndexPath({section, 0});
        auto last = layoutAttributesForItemAtIndexPath({section, count - 1});
        if (!first || !last) continue;
        const double height = a.frame.height();
        // The header sits at its natural place above the first row until the top passes it, then
        // follows the top, but its bottom never goes below the last row's bottom. With height 65,
        // first row at 200 and last row ending at 620: top 400 gives 400, and top 600 gives
        // min(600, 555) = 555, so the header is pushed up.
        a.frame.origin.y = std::min(std::max(top, first->frame.minY() - height), last->frame.maxY() - height);
        // Raised above the cells so rows scrolling under a pinned header are hidden by it.
        a.zIndex = 1024;
    }
    return attributes;
}
