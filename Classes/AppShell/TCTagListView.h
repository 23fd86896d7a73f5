#pragma once
// Short texts ("tags") as bordered, rounded boxes that flow left-aligned and wrap. A tap
// remembers the tag's index app-wide under "TCSelectIndexRow" (every tag list reads the same
// key, so both class choosers highlight the same position), can toggle the tag in
// `seletedTags`, and hands the index to `seletedBlock`. The remembered tag is drawn green.
//
// The owner fills `tags` and reloads `collectionView`.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppShell/TCTagCell.h"
#include "Classes/AppShell/TCcollectionViewTagFlowLayout.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/View.h"

class TCTagListView : public ui::View, public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    static constexpr const char* kSelectIndexRowKey = "TCSelectIndexRow";
    static constexpr const char* kReuseIdentifier = "tagListViewItemId";

    explicit TCTagListView(const gfx::Rect& frame = {});
    static std::shared_ptr<TCTagListView> create(const gfx::Rect& frame = {});
    std::string className() const override { return "TCTagListView"; }

    std::vector<std::string> tags;
    const std::vector<std::string>& seletedTags() const { return seletedTags_; }
    bool canSeletedTags = false;
    gfx::Color tagColor = gfx::Color::darkGray();
    double tagCornerRadius = 10;
    std::function<void(int64_t index)> seletedBlock;
    void setCompletionBlockWithSeleted(std::function<void(int64_t index)> block) { seletedBlock = std::move(block); }

    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<TCcollectionViewTagFlowLayout> layout() const { return layout_; }

    // Reloads the collection view and lays it out.
    void reloadData();
    // The cell showing item `index` (null beyond the list).
    std::shared_ptr<TCTagCell> cellForItemAtIndex(size_t index);

    // As the data source and delegate of the collection view.
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath ip) override;
    gfx::Size sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout& layout, ui::IndexPath ip) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath ip) override;

    void layoutSubviews() override;

    static gfx::Color highlightGreen() { return gfx::Color::rgb255(0, 160, 75); }
    static gfx::Color plainTextGrey() { return gfx::Color::rgb255(180, 180, 180); }

private:
    std::shared_ptr<TCcollectionViewTagFlowLayout> layout_;
    std::vector<std::string> seletedTags_;
};
