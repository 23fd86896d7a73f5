/*
 * Holds the layout, the data source and the delegate, and keeps the cells and section views now on
 * screen keyed by index path, with spare ones pooled by identifier. Counts come from the data
 * source, and frames come from the layout. The delegate also serves as the flow layout's sizing
 * delegate. A layout reaches back through its friendship to clear the prepared flag and ask for
 * layout. Selection is stored here as a set of index paths, apart from which cells exist.
 */
#pragma once
// A grid of items in sections, placed by a layout (a flow layout or a screen's own). Only
// the items and section views that can be seen are built; the others go back to the reuse
// pools. The data source and the delegate are held weakly.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "Platform/UI/CollectionReusableView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/CollectionViewLayout.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"

namespace ui {

class CollectionView;

// Only the item count and the cell are required. The section count defaults to one, and the
// default supplementary view is null.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, IndexPath) = 0;
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&, const std::string& /*kind*/,
                                                                                     IndexPath) {
        return nullptr;
    }
};

// Because this derives from CollectionViewDelegateFlowLayout, CollectionViewFlowLayout can use the
// collection's delegate directly as its sizing delegate. Overriding the sizing methods here
// therefore changes the flow layout's frames. The selection hooks default to allowing every
// selection and doing nothing.
class CollectionViewDelegate : public ScrollViewDelegate, public CollectionViewDelegateFlowLayout {
public:
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, IndexPath) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView&, IndexPath) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, IndexPath) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, IndexPath) {}
};

enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom };

class CollectionView : public ScrollView {
public:
    CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;
    static std::shared_ptr<CollectionView> create(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    std::string className() const override { return "CollectionView"; }

    // layout_ shares ownership of the layout, while the layout's pointer back to this view is a
    // raw pointer and is not counted.
    std::shared_ptr<CollectionViewLayout> collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::weak_ptr<CollectionViewDataSource>& d);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CollectionViewDelegate>& d);

    // Reuse: registered classes make new views when the pool is empty.
    void registerClass(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> make);
    void registerSupplementaryClass(const std::string& kind, const std::string& identifier,
                                    std::function<std::shared_ptr<CollectionReusableView>()> make);
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, IndexPath ip);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& identifier, IndexPath ip);

    void reloadData();
    // Each of these four ignores its argument and reloads everything, so one changed item costs as
    // much as a full reload.
    void reloadItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }
    void reloadSections(const std::vector<int>&) { reloadData(); }
    void insertItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }
    void deleteItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }

    int numberOfSections();
    int numberOfItemsInSection(int section);
    // This asks numberOfItemsInSection on every call. A section with zero items makes every row
    // invalid, and a negative row is always invalid.
    bool isValid(IndexPath ip) { return ip.row >= 0 && ip.row < numberOfItemsInSection(ip.section); }

    // What is shown now (after laying out what changed).
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(IndexPath ip);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::shared_ptr<CollectionReusableView> supplementaryViewForElementKind(const std::string& kind, IndexPath ip);
    std::optional<IndexPath> indexPathForItemAtPoint(gfx::Point p);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(IndexPath ip);

    void scrollToItemAtIndexPath(IndexPath ip, CollectionViewScrollPosition position, bool animated);

    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    // This is a reference to the view's own set, ordered by IndexPath, not a snapshot.
    const std::set<IndexPath>& indexPathsForSelectedItems() const { return selected_; }
    void selectItemAtIndexPath(std::optional<IndexPath> ip, bool animated, CollectionViewScrollPosition position);
    void deselectItemAtIndexPath(IndexPath ip, bool animated);

    // A tap selects the item under it (the delegate is asked and told); with multiple
    // selection a tap on a selected item deselects it.
    bool handleTap(gfx::Point p) override;

    void setFrame(const gfx::Rect& frame) override;
    void layoutSubviews() override;

private:
    using SupplementaryKey = std::pair<std::string, IndexPath>;
    void ensurePrepared();
    void recycleAll();
    void recycleCell(const std::shared_ptr<CollectionViewCell>& cell);
    void recycleSupplementary(const std::string& kind, const std::shared_ptr<CollectionReusableView>& view);

    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::vector<int> counts_;
    bool countsValid_ = false;
    // CollectionViewLayout::invalidateLayout clears this through the friendship below and then
    // calls setNeedsLayout.
    bool prepared_ = false;
    gfx::Rect laidOutBounds_;
    bool inLayout_ = false;
    // The cells on screen, at most one per index path, ordered by IndexPath.
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> cells_;
    // Keyed by element kind and index path, so a header and a footer of the same section do not
    // collide.
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> supplementary_;
    // Spare cells per reuse identifier. The factories for the same identifiers live in
    // cellClasses_.
    std::unordered_map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> cellPool_;
    // Keyed by a pair of strings, like supplementaryClasses_.
    std::map<std::pair<std::string, std::string>, std::vector<std::shared_ptr<CollectionReusableView>>> supplementaryPool_;
    std::unordered_map<std::string, std::function<std::shared_ptr<CollectionViewCell>()>> cellClasses_;
    std::map<std::pair<std::string, std::string>, std::function<std::shared_ptr<CollectionReusableView>()>> supplementaryClasses_;
    std::set<IndexPath> selected_;

    // Lets invalidateLayout reach prepared_ and setNeedsLayout without a public hook.
    friend class CollectionViewLayout;
};

}  // namespace ui
