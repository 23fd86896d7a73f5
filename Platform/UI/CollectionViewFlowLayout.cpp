/*
 * prepareLayout walks every section once and records cell frames, header and footer frames, a line
 * index, section boundaries and the content size. The query methods only read those arrays. Sizes
 * and spacings come from the collection's delegate, or else from a default delegate that returns
 * this layout's own properties. Rectangle queries binary-search the lines to skip cells far from
 * the rectangle. Pinned headers are repositioned on each query from the current content offset.
 */
#include "Platform/UI/CollectionViewFlowLayout.h"

#include <algorithm>
#include <limits>

#include "Platform/UI/CollectionView.h"

namespace ui {

// Each default answer returns the matching layout property, so a delegate that overrides nothing
// gets itemSize, sectionInset and the rest.
gfx::Size CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout& layout, IndexPath) {
    return layout.itemSize;
}
gfx::EdgeInsets CollectionViewDelegateFlowLayout::insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.sectionInset;
}
double CollectionViewDelegateFlowLayout::minimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.minimumLineSpacing;
}
double CollectionViewDelegateFlowLayout::minimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout,
                                                                                  int) {
    return layout.minimumInteritemSpacing;
}
gfx::Size CollectionViewDelegateFlowLayout::referenceSizeForHeaderInSection(CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.headerReferenceSize;
}
gfx::Size CollectionViewDelegateFlowLayout::referenceSizeForFooterInSection(CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.footerReferenceSize;
}

CollectionViewDelegateFlowLayout* CollectionViewFlowLayout::flowDelegate() const {
    static CollectionViewDelegateFlowLayout defaults;  // answers the layout's own settings
    auto* cv = collectionView();
    auto d = cv ? cv->delegate() : nullptr;
    return d ? static_cast<CollectionViewDelegateFlowLayout*>(d.get()) : &defaults;  // its owner keeps it alive
}

void CollectionViewFlowLayout::prepareLayout() {
    items_.clear();
    supplementary_.clear();
    lines_.clear();
    linesInOrder_ = true;
    sectionFirstItem_.clear();
    sectionItemsEnd_.clear();
    contentSize_ = {};
    auto* cv = collectionView();
    if (!cv) return;
    // The delegate is held weakly by the collection, so this shared pointer keeps it alive for the
    // whole pass.
    auto keep = cv->delegate();
    CollectionViewDelegateFlowLayout* d = keep.get();
    CollectionViewDelegateFlowLayout fallback;
    if (!d) d = &fallback;
    bool vertical = scrollDirection == CollectionViewScrollDirection::Vertical;
    double W = cv->bounds().width(), H = cv->bounds().height();
    // shouldInvalidateLayoutForBoundsChange compares later widths against this value.
    preparedWidth_ = W;
    // "along" is the scrolling direction, "across" the direction lines fill
    double along = 0;
    double across = vertical ? W : H;
    for (int s = 0; s < cv->numberOfSections(); ++s) {
        gfx::EdgeInsets in = d->insetForSectionAtIndex(*cv, *this, s);
        double lineSpacing = d->minimumLineSpacingForSectionAtIndex(*cv, *this, s);
        double itemSpacing = d->minimumInteritemSpacingForSectionAtIndex(*cv, *this, s);
        gfx::Size header = d->referenceSizeForHeaderInSection(*cv, *this, s);
        gfx::Size footer = d->referenceSizeForFooterInSection(*cv, *this, s);
        double headerDepth = vertical ? header.height : header.width;
        if (headerDepth > 0) {
            gfx::Rect f = vertical ? gfx::Rect{0, along, W, headerDepth} : gfx::Rect{along, 0, headerDepth, H};
            // A section's header and footer use item 0 of the section as their index path and span
            // the full cross width.
            supplementary_.push_back({{s, 0}, CollectionElementKindSectionHeader, f, 0, false});
            along += headerDepth;
        }
        double startInset = vertical ? in.top : in.left, endInset = vertical ? in.bottom : in.right;
        double lineStart = vertical ? in.left : in.top, lineEnd = across - (vertical ? in.right : in.bottom);
        along += startInset;
        double pos = lineStart, lineDepth = 0;
        bool lineEmpty = true;
        int n = cv->numberOfItemsInSection(s);
        sectionFirstItem_.push_back(items_.size());
        double itemsEnd = -std::numeric_limits<double>::infinity();
        for (int i = 0; i < n; ++i) {
            gfx::Size size = d->sizeForItemAtIndexPath(*cv, *this, {s, i});
            double extent = vertical ? size.width : size.height;
            double depth = vertical ? size.height : size.width;
            // A line wraps only if it already has an item, so an item wider than the line still
            // gets a line to itself. For example, with a width of 320, no insets, 100-wide items
            // and spacing 10, items sit at 0, 110 and 220 (220+100=320 fits). The next item would
            // need 430, so it wraps. The 1e-6 tolerance keeps rounding from wrapping an exact fit.
            if (!lineEmpty && pos + extent > lineEnd + 1e-6) {
                along += lineDepth + lineSpacing;
                pos = lineStart;
                lineDepth = 0;
            }
            gfx::Rect f = vertical ? gfx::Rect{pos, along, size.width, size.height} : gfx::Rect{along, pos, size.width, size.height};
            // pos equals lineStart only for the first item after a wrap or at a section start, so
            // one Line is recorded per visual line.
            if (pos == lineStart || lines_.empty()) startLine(along);
            items_.push_back({{s, i}, "", f, 0, false});
            // startLine seeds reachedEnd from the previous line, so reachedEnd never decreases
            // from line to line. The partition_point search below relies on that.
            lines_.back().reachedEnd = std::max(lines_.back().reachedEnd, along + depth);
            // This is -infinity for a section with no items. It is used only to bound a pinned
            // header.
            itemsEnd = std::max(itemsEnd, f.maxY());
            pos += extent + itemSpacing;
            lineDepth = std::max(lineDepth, depth);
            lineEmpty = false;
        }
        sectionItemsEnd_.push_back(itemsEnd);
        if (!lineEmpty) along += lineDepth;
        along += endInset;
        double footerDepth = vertical ? footer.height : footer.width;
        if (footerDepth > 0) {
            gfx::Rect f = vertical ? gfx::Rect{0, along, W, footerDepth} : gfx::Rect{along, 0, footerDepth, H};
            supplementary_.push_back({{s, 0}, CollectionElementKindSectionFooter, f, 0, false});
            along += footerDepth;
        }
    }
    // This closing entry lets section s's items be the range [sectionFirstItem_[s],
    // sectionFirstItem_[s+1]), including the last section.
    sectionFirstItem_.push_back(items_.size());
    contentSize_ = vertical ? gfx::Size{W, along} : gfx::Size{along, H};
}

void CollectionViewFlowLayout::startLine(double start) {
    double reached = -std::numeric_limits<double>::infinity();
    if (!lines_.empty()) {
        reached = lines_.back().reachedEnd;
        // Once this is cleared, rectangle queries scan every item instead of searching lines.
        if (start < lines_.back().start) linesInOrder_ = false;  // a negative line spacing
    }
    lines_.push_back({items_.size(), start, reached});
}

gfx::Size CollectionViewFlowLayout::collectionViewContentSize() { return contentSize_; }

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(const gfx::Rect& rect) {
    std::vector<CollectionViewLayoutAttributes> out;
    size_t begin = 0, end = items_.size();
    if (linesInOrder_) {
        // The lines that end before the rectangle, then those that start past it, are skipped.
        bool vertical = scrollDirection == CollectionViewScrollDirection::Vertical;
        double low = vertical ? rect.minY() : rect.minX(), high = vertical ? rect.maxY() : rect.maxX();
        auto first = std::partition_point(lines_.begin(), lines_.end(), [&](const Line& l) { return l.reachedEnd <= low; });
        // This needs line starts in order, which linesInOrder_ guarantees. The items between are
        // still tested with intersects.
        auto past = std::partition_point(first, lines_.end(), [&](const Line& l) { return l.start < high; });
        begin = first == lines_.end() ? items_.size() : first->first;
        end = past == lines_.end() ? items_.size() : past->first;
    }
    for (size_t i = begin; i < end; ++i)
        if (items_[i].frame.intersects(rect)) out.push_back(items_[i]);
    auto* cv = collectionView();
    bool pin = sectionHeadersPinToVisibleBounds && cv && scrollDirection == CollectionViewScrollDirection::Vertical;
    for (auto& a : supplementary_) {
        CollectionViewLayoutAttributes attrs = a;
        if (pin && a.elementKind == CollectionElementKindSectionHeader) {
            // the header stays at the top until the end of its section pushes it up
            double sectionEnd = a.frame.maxY();
            if (size_t(a.indexPath.section) < sectionItemsEnd_.size())
                sectionEnd = std::max(sectionEnd, sectionItemsEnd_[size_t(a.indexPath.section)]);
            double top = cv->contentOffset().y + cv->contentInset().top;
            // For example, take a header at 0 with height 40 whose section's items end at 500. At
            // offset 200 it sits at 200. At offset 480 it is held at 460 (500-40), so the next
            // section pushes it up.
            attrs.frame.origin.y = std::min(std::max(top, a.frame.minY()), sectionEnd - a.frame.height());
            attrs.zIndex = 1024;
        }
        // The pinned frame, not the laid-out one, is tested, because a pinned header can be inside
        // the rectangle after its original place has scrolled away.
        if (attrs.frame.intersects(rect)) out.push_back(attrs);
    }
    return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(IndexPath ip) {
    // This is only valid after prepareLayout. It needs the following section's entry in
    // sectionFirstItem_, and an item past the section's count yields nullopt.
    if (ip.section < 0 || size_t(ip.section) + 1 >= sectionFirstItem_.size() || ip.item() < 0) return std::nullopt;
    size_t index = sectionFirstItem_[size_t(ip.section)] + size_t(ip.item());
    if (index >= sectionFirstItem_[size_t(ip.section) + 1]) return std::nullopt;
    return items_[index];
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryView(const std::string& kind,
                                                                                                          IndexPath ip) {
    // This is a linear search matching kind and section only, so the item part of ip is ignored.
    for (auto& a : supplementary_)
        if (a.elementKind == kind && a.indexPath.section == ip.section) return a;
    return std::nullopt;
}

bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) {
    // Scrolling changes only the bounds' origin, so only a width change re-prepares. Because
    // preparedWidth_ starts at -1, this returns true before the first prepare.
    return newBounds.width() != preparedWidth_;
}

}  // namespace ui
