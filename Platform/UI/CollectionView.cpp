/*
 * Shows items and supplementary views that a layout object places and a data source fills, inside
 * a scroll view. Item counts are cached until reloadData, and the layout is prepared lazily in
 * ensurePrepared after counts, layout, delegate or size change. Each layoutSubviews keeps the
 * views still inside the bounds, removes and pools by reuse identifier those that left, and asks
 * the data source for the new ones, which it gets through the dequeue methods. Selection is a set
 * of index paths applied to each cell as it appears; reloadData and setDataSource clear it.
 */
#include "Platform/UI/CollectionView.h"

#include <algorithm>

namespace ui {

CollectionView::CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {
    layout_->setCollectionView(this);
    setBackgroundColor(gfx::Color::black());
}

CollectionView::~CollectionView() {
    // Cleared only while the layout still points here, so a layout since given to another
    // collection view keeps its link.
    if (layout_ && layout_->collectionView() == this) layout_->setCollectionView(nullptr);
}

std::shared_ptr<CollectionView> CollectionView::create(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout) {
    return std::make_shared<CollectionView>(frame, std::move(layout));
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
    // A null layout is ignored and the old one stays.
    if (!layout) return;
    if (layout_ && layout_->collectionView() == this) layout_->setCollectionView(nullptr);
    layout_ = std::move(layout);
    layout_->setCollectionView(this);
    prepared_ = false;
    // Every current view goes back to the pools and preparation is redone on the next pass, since
    // the new layout may place everything elsewhere.
    recycleAll();
    setNeedsLayout();
}

void CollectionView::setDataSource(const std::weak_ptr<CollectionViewDataSource>& d) {
    dataSource_ = d;
    // Reloading also drops the selection and every shown view.
    reloadData();
}

void CollectionView::setDelegate(const std::weak_ptr<CollectionViewDelegate>& d) {
    delegate_ = d;
    ScrollView::setDelegate(d);
    prepared_ = false;
    setNeedsLayout();
}

void CollectionView::setFrame(const gfx::Rect& frame) {
    // Only a change of size forces preparation again; a move keeps the prepared layout.
    bool resized = frame.size != this->frame().size;
    ScrollView::setFrame(frame);
    if (resized) prepared_ = false;
}

void CollectionView::registerClass(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> make) {
    cellClasses_[identifier] = std::move(make);
}

void CollectionView::registerSupplementaryClass(const std::string& kind, const std::string& identifier,
                                                std::function<std::shared_ptr<CollectionReusableView>()> make) {
    supplementaryClasses_[{kind, identifier}] = std::move(make);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier, IndexPath) {
    // One pool per identifier. A reused view gets prepareForReuse; a new one comes from the
    // registered factory and is tagged with the identifier so it can be pooled later. The index
    // path is not consulted.
    auto& pool = cellPool_[identifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    std::shared_ptr<CollectionViewCell> cell;
    if (auto it = cellClasses_.find(identifier); it != cellClasses_.end() && it->second) cell = it->second();
    // An unregistered identifier, or a factory returning null, still gives a plain cell.
    if (!cell) cell = std::make_shared<CollectionViewCell>();
    cell->setReuseIdentifier(identifier);
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                        const std::string& identifier, IndexPath) {
    // Same scheme as cells, but pooled by the pair of kind and identifier.
    auto& pool = supplementaryPool_[{kind, identifier}];
    std::shared_ptr<CollectionReusableView> view;
    if (!pool.empty()) {
        view = pool.back();
        pool.pop_back();
        view->prepareForReuse();
    } else {
        if (auto it = supplementaryClasses_.find({kind, identifier}); it != supplementaryClasses_.end() && it->second)
            view = it->second();
        if (!view) view = std::make_shared<CollectionReusableView>();
        view->setReuseIdentifier(identifier);
    }
    return view;
}

void CollectionView::reloadData() {
    countsValid_ = false;
    prepared_ = false;
    selected_.clear();
    recycleAll();
    setNeedsLayout();
}

int CollectionView::numberOfSections() {
    if (!countsValid_) {
        countsValid_ = true;
        counts_.clear();
        if (auto ds = dataSource()) {
            // Read once and cached until reloadData. Negative answers become 0, so a data source
            // returning -3 sections gives 0, and no data source gives no sections.
            int n = std::max(0, ds->numberOfSectionsInCollectionView(*this));
            for (int s = 0; s < n; ++s) counts_.push_back(std::max(0, ds->numberOfItemsInSection(*this, s)));
        }
    }
    return int(counts_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
    // Sections out of range count as 0 items.
    if (section < 0 || section >= numberOfSections()) return 0;
    return counts_[size_t(section)];
}

void CollectionView::recycleCell(const std::shared_ptr<CollectionViewCell>& cell) {
    cell->removeFromSuperview();
    // A cell without an identifier, such as the plain one made when the data source gave none, is
    // detached and not pooled.
    if (!cell->reuseIdentifier().empty()) cellPool_[cell->reuseIdentifier()].push_back(cell);
}

void CollectionView::recycleSupplementary(const std::string& kind, const std::shared_ptr<CollectionReusableView>& view) {
    view->removeFromSuperview();
    if (!view->reuseIdentifier().empty()) supplementaryPool_[{kind, view->reuseIdentifier()}].push_back(view);
}

void CollectionView::recycleAll() {
    for (auto& [ip, cell] : cells_) recycleCell(cell);
    cells_.clear();
    for (auto& [key, view] : supplementary_) recycleSupplementary(key.first, view);
    supplementary_.clear();
}

void CollectionView::ensurePrepared() {
    numberOfSections();
    // Prepares when marked unprepared, or when the bounds moved since the last call and the layout
    // asks to be invalidated by that change. The content size is taken again after each
    // preparation. numberOfSections runs first to refresh the cached counts.
    if (!prepared_ || (bounds() != laidOutBounds_ && layout_->shouldInvalidateLayoutForBoundsChange(bounds()))) {
        prepared_ = true;
        layout_->prepareLayout();
        setContentSize(layout_->collectionViewContentSize());
    }
    // Saved on every call, so the next bounds check compares against the last call, not the last
    // preparation.
    laidOutBounds_ = bounds();
}

void CollectionView::layoutSubviews() {
    // Re-entry guard: a layout pass triggered from inside one, for example through a data source
    // or delegate callback, returns at once.
    if (inLayout_) return;
    inLayout_ = true;
    auto keep = shared_from_this();
    ensurePrepared();
    auto attributes = layout_->layoutAttributesForElementsInRect(bounds());
    // The stable sort keeps the layout's own order among equal zIndex values; cells are then
    // inserted in this order.
    std::stable_sort(attributes.begin(), attributes.end(), [](auto& a, auto& b) { return a.zIndex < b.zIndex; });
    std::set<IndexPath> wantedCells;
    std::set<SupplementaryKey> wantedViews;
    for (auto& a : attributes) {
        if (a.hidden) continue;
        if (a.isCell()) {
            // Cells whose index path lies outside the cached counts are skipped, as are hidden
            // elements; their views are recycled below.
            if (isValid(a.indexPath)) wantedCells.insert(a.indexPath);
        } else if (a.indexPath.section >= 0 && a.indexPath.section < numberOfSections()) {
            wantedViews.insert({a.elementKind, a.indexPath});
        }
    }
    // Views no longer wanted go back to the pools before new ones are requested, so the data
    // source can dequeue them again in this same pass.
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (wantedCells.count(it->first)) { ++it; continue; }
        recycleCell(it->second);
        it = cells_.erase(it);
    }
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (wantedViews.count(it->first)) { ++it; continue; }
        recycleSupplementary(it->first.first, it->second);
        it = supplementary_.erase(it);
    }
    auto ds = dataSource();
    auto d = delegate();
    size_t cellIndex = 0;
    for (auto& a : attributes) {
        if (a.hidden) continue;
        std::shared_ptr<View> view;
        if (a.isCell()) {
            if (!wantedCells.count(a.indexPath)) continue;
            auto& cell = cells_[a.indexPath];
            // Only a new cell is requested from the data source. A cell kept from the last pass
            // keeps its content and just gets the new frame.
            bool fresh = !cell;
            if (fresh) {
                cell = ds ? ds->cellForItemAtIndexPath(*this, a.indexPath) : nullptr;
                if (!cell) cell = std::make_shared<CollectionViewCell>();  // a data source that gave no cell: an empty item
                // A fresh cell takes its selected flag from selected_, so selection survives a
                // cell scrolling out and back in.
                cell->setSelected(selected_.count(a.indexPath) > 0);
            }
            cell->setFrame(a.frame);
            // Cells are inserted at rising indices from 0, so they stay in zIndex order beneath
            // supplementary views, which are appended after them.
            if (cell->superviewPointer() != this) insertSubview(cell, cellIndex);
            // willDisplayCell is sent only for a fresh cell, after it has been placed in the view.
            if (fresh && d) d->willDisplayCell(*this, *cell, a.indexPath);
            ++cellIndex;
            view = cell;
        } else {
            SupplementaryKey key{a.elementKind, a.indexPath};
            if (!wantedViews.count(key)) continue;
            auto& sv = supplementary_[key];
            if (!sv) {
                sv = ds ? ds->viewForSupplementaryElementOfKind(*this, a.elementKind, a.indexPath) : nullptr;
                if (!sv) sv = std::make_shared<CollectionReusableView>();
            }
            sv->setFrame(a.frame);
            if (sv->superviewPointer() != this) addSubview(sv);
            // A supplementary view with positive zIndex is brought to the front, above every cell.
            if (a.zIndex > 0) bringSubviewToFront(sv);
        }
    }
    inLayout_ = false;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath ip) {
    // Lays out first, unless already laying out, so the answer matches the current bounds. From
    // inside layout it returns what has been built so far.
    if (!inLayout_) layoutIfNeeded();
    auto it = cells_.find(ip);
    return it == cells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    if (!inLayout_) layoutIfNeeded();
    std::vector<std::shared_ptr<CollectionViewCell>> out;
    for (auto& [ip, c] : cells_) out.push_back(c);
    return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    if (!inLayout_) layoutIfNeeded();
    std::vector<IndexPath> out;
    for (auto& [ip, c] : cells_) out.push_back(ip);
    return out;
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKind(const std::string& kind, IndexPath ip) {
    if (!inLayout_) layoutIfNeeded();
    auto it = supplementary_.find({kind, ip});
    return it == supplementary_.end() ? nullptr : it->second;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(IndexPath ip) {
    // Prepares the layout without creating any views, so it also works for items outside the
    // bounds.
    ensurePrepared();
    if (!isValid(ip)) return std::nullopt;
    return layout_->layoutAttributesForItemAtIndexPath(ip);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(gfx::Point p) {
    ensurePrepared();
    // Asks for elements in a 1×1 rect at the point and then checks containment itself; the first
    // visible, valid cell in the layout's order wins.
    for (auto& a : layout_->layoutAttributesForElementsInRect({p.x, p.y, 1, 1}))
        if (a.isCell() && !a.hidden && a.frame.contains(p) && isValid(a.indexPath)) return a.indexPath;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    for (auto& [ip, c] : cells_)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

void CollectionView::scrollToItemAtIndexPath(IndexPath ip, CollectionViewScrollPosition position, bool animated) {
    auto a = layoutAttributesForItemAtIndexPath(ip);
    if (!a) return;
    gfx::Rect r = a->frame;
    double h = bounds().height();
    double y = contentOffset().y;
    // CenteredVertically with an item whose midY is 500 in a 300-high view asks for offset 350,
    // which is then clamped to the scroll range. Top subtracts the top inset, so the item sits
    // just below it.
    switch (position) {
    case CollectionViewScrollPosition::Top: y = r.minY() - contentInset().top; break;
    case CollectionViewScrollPosition::CenteredVertically: y = r.midY() - h / 2; break;
    case CollectionViewScrollPosition::Bottom: y = r.maxY() - h; break;
    case CollectionViewScrollPosition::None: scrollRectToVisible(r, animated); return;
    }
    y = std::clamp(y, minimumOffset().y, maximumOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

void CollectionView::selectItemAtIndexPath(std::optional<IndexPath> ip, bool animated, CollectionViewScrollPosition position) {
    // Single selection drops the others first. Passing nullopt clears the whole selection.
    if (!allowsMultipleSelection || !ip) {
        // A copy is walked, because deselectItemAtIndexPath erases from selected_.
        for (auto& old : std::set(selected_))
            if (!ip || old != *ip) deselectItemAtIndexPath(old, false);
    }
    // An invalid path is not stored, though earlier selections were already dropped above.
    if (!ip || !isValid(*ip)) return;
    selected_.insert(*ip);
    if (auto it = cells_.find(*ip); it != cells_.end()) it->second->setSelected(true);
    if (position != CollectionViewScrollPosition::None) scrollToItemAtIndexPath(*ip, position, animated);
}

void CollectionView::deselectItemAtIndexPath(IndexPath ip, bool) {
    if (!selected_.erase(ip)) return;
    if (auto it = cells_.find(ip); it != cells_.end()) it->second->setSelected(false);
}

bool CollectionView::handleTap(gfx::Point p) {
    auto keep = shared_from_this();
    auto ip = indexPathForItemAtPoint(p);
    // A tap on no item, or with selection turned off, is left unhandled (false).
    if (!ip || !allowsSelection) return false;
    auto d = delegate();
    // A delegate that refuses the selection still consumes the tap.
    if (d && !d->shouldSelectItemAtIndexPath(*this, *ip)) return true;
    // In multiple selection, a tap on a selected item toggles it off.
    if (allowsMultipleSelection && selected_.count(*ip)) {
        deselectItemAtIndexPath(*ip, false);
        if ((d = delegate())) d->didDeselectItemAtIndexPath(*this, *ip);
        return true;
    }
    // The others are collected first, since deselecting erases from selected_ while it would be
    // walked. The delegate is fetched again before each call, because a callback may replace it.
    std::vector<IndexPath> dropped;
    if (!allowsMultipleSelection)
        for (auto& old : selected_)
            if (old != *ip) dropped.push_back(old);
    for (auto& old : dropped) {
        deselectItemAtIndexPath(old, false);
        if ((d = delegate())) d->didDeselectItemAtIndexPath(*this, old);
    }
    // A tap never scrolls. didSelect is sent after the selection, so the delegate finds the cell
    // already selected.
    selectItemAtIndexPath(*ip, false, CollectionViewScrollPosition::None);
    if ((d = delegate())) d->didSelectItemAtIndexPath(*this, *ip);
    return true;
}

}  // namespace ui
