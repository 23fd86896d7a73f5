/*
 * Acts as data source and delegate of its own collection view, which uses the wrapping tag layout.
 * Tags are read from `tags` by row. Sizes come from measuring each text. Highlighting follows the
 * index stored in user defaults, and a tap updates that index, the optional selection list and
 * `seletedBlock`, in that order.
 */
#include "Classes/AppShell/TCTagListView.h"

#include <algorithm>

#include "Classes/Other/NSString+Help.h"
#include "Platform/Foundation/UserDefaults.h"

TCTagListView::TCTagListView(const gfx::Rect& frame) : ui::View(frame), layout_(TCcollectionViewTagFlowLayout::create())
{
    collectionView = ui::CollectionView::create(bounds(), layout_);
    collectionView->showsHorizontalScrollIndicator = false;
    collectionView->showsVerticalScrollIndicator = false;
    collectionView->setBackgroundColor(gfx::Color::whiteColor());
    // The factory goes through `TCTagCell::create`, so each dequeued cell has its label attached.
    collectionView->registerClass(kReuseIdentifier, [] { return TCTagCell::create(); });
}

std::shared_ptr<TCTagListView> TCTagListView::create(const gfx::Rect& frame)
{
    auto list = std::make_shared<TCTagListView>(frame);
    // Set here rather than in the constructor, once `make_shared` has produced the owning pointer
    // that `weakSelf` refers to.
    list->collectionView->setDataSource(list->weakSelf<TCTagListView>());
    list->collectionView->setDelegate(list->weakSelf<TCTagListView>());
    list->addSubview(list->collectionView);
    return list;
}

int TCTagListView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return static_cast<int>(tags.size());
}

gfx::Size TCTagListView::sizeForItemAtIndexPath(ui::CollectionView& collection, ui::CollectionViewFlowLayout& flow,
                                               ui::IndexPath ip)
{
    // Measured a little larger (18 points) than the 14 points the tag is drawn in.
    const size_t index = static_cast<size_t>(ip.row);
    // The widest a tag may be: for a 375-wide frame with insets of 10 and 10, the limit is 355.
    double maxWidth = collection.frame().width() - flow.sectionInset.left - flow.sectionInset.right;
    gfx::Size text = NSString_Help::sizeWithText(index < tags.size() ? tags[index] : std::string(),
                                                 gfx::Font::system(18), {maxWidth, flow.itemSize.height});
    // Adds 20 of padding across and 10 down. An 18-point text measured 60 wide with an item height
    // of 30 gives an 80×40 box.
    return {text.width + 20, flow.itemSize.height + 10};
}

std::shared_ptr<ui::CollectionViewCell> TCTagListView::cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                              ui::IndexPath ip)
{
    // Null when the dequeued cell is not a `TCTagCell`.
    auto cell = std::dynamic_pointer_cast<TCTagCell>(collection.dequeueReusableCell(kReuseIdentifier, ip));
    if (!cell) return nullptr;
    const size_t index = static_cast<size_t>(ip.row);
    int64_t remembered = fnd::UserDefaults::standard().integerForKey(kSelectIndexRowKey);
    // A negative stored value never highlights any tag.
    bool highlighted = remembered >= 0 && static_cast<size_t>(remembered) == index;
    cell->setBorderColor(highlighted ? highlightGreen() : tagColor);
    cell->titleLabel->setTextColor(highlighted ? highlightGreen() : plainTextGrey());
    cell->setBackgroundColor(gfx::Color::whiteColor());
    cell->setCornerRadius(tagCornerRadius);
    cell->titleLabel->setText(index < tags.size() ? tags[index] : std::string());
    return cell;
}

void TCTagListView::reloadData()
{
    collectionView->reloadData();
    // Lays out at once rather than on the next pass.
    collectionView->layoutIfNeeded();
}

std::shared_ptr<TCTagCell> TCTagListView::cellForItemAtIndex(size_t index)
{
    return std::dynamic_pointer_cast<TCTagCell>(collectionView->cellForItemAtIndexPath({0, static_cast<int>(index)}));
}

void TCTagListView::didSelectItemAtIndexPath(ui::CollectionView& collection, ui::IndexPath ip)
{
    const size_t index = static_cast<size_t>(ip.row);
    // `ip.row` is tested before the cast value is used, so a negative row cannot wrap into a huge
    // index.
    if (ip.row < 0 || index >= tags.size()) return;
    // Keeps this view alive for the rest of the call, even if `seletedBlock` drops the owner's
    // last reference.
    auto keep = sharedSelf<TCTagListView>();
    collection.deselectItemAtIndexPath(ip, false);
    // Stored before any toggling, so the next `cellForItemAtIndexPath` of any tag list draws this
    // index green.
    fnd::UserDefaults::standard().setInteger(static_cast<int64_t>(index), kSelectIndexRowKey);

    if (canSeletedTags) {
        auto cell = cellForItemAtIndex(index);
        const std::string tag = tags[index];
        auto found = std::find(seletedTags_.begin(), seletedTags_.end(), tag);
        // Removing a tag resets only the cell's background. Adding one turns its text and border
        // green.
        if (found != seletedTags_.end()) {
            seletedTags_.erase(found);
            if (cell) cell->setBackgroundColor(gfx::Color::whiteColor());
        } else {
            seletedTags_.push_back(tag);
            if (cell) {
                cell->titleLabel->setTextColor(highlightGreen());
                cell->setBorderColor(highlightGreen());
            }
        }
    }
    // Runs on every valid tap, whether or not toggling is on.
    if (seletedBlock) seletedBlock(static_cast<int64_t>(index));
}

void TCTagListView::layoutSubviews()
{
    collectionView->setFrame(bounds());
}
