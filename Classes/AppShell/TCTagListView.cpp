#include "Classes/AppShell/TCTagListView.h"

#include <algorithm>

#include "Classes/Other/NSString+Help.h"
#include "Platform/Foundation/UserDefaults.h"

TCTagListView::TCTagListView(const gfx::Rect& frame) : ui::View(frame)
{
    collectionView = ui::ScrollView::create(bounds());
    collectionView->showsHorizontalScrollIndicator = false;
    collectionView->showsVerticalScrollIndicator = false;
    collectionView->setBackgroundColor(gfx::Color::whiteColor());
}

std::shared_ptr<TCTagListView> TCTagListView::create(const gfx::Rect& frame)
{
    auto list = std::make_shared<TCTagListView>(frame);
    list->layout.delegate = list->weakSelf<TCTagListView>();
    list->addSubview(list->collectionView);
    return list;
}

gfx::Size TCTagListView::sizeForItemAtIndex(TCcollectionViewTagFlowLayout& flow, size_t index)
{
    // Measured a little larger (18 points) than the 14 points the tag is drawn in.
    double maxWidth = collectionView->frame().width() - flow.sectionInset.left - flow.sectionInset.right;
    gfx::Size text = NSString_Help::sizeWithText(index < tags.size() ? tags[index] : std::string(),
                                                 gfx::Font::system(18), {maxWidth, flow.itemSize.height});
    return {text.width + 20, flow.itemSize.height + 10};
}

void TCTagListView::reloadData()
{
    double width = collectionView->frame().width();
    layout.prepareLayout(width, tags.size());
    laidOutWidth_ = width;
    collectionView->setContentSize(layout.collectionViewContentSize(width));

    while (cells_.size() > tags.size()) {
        cells_.back()->removeFromSuperview();
        cells_.pop_back();
    }
    auto weak = weakSelf<TCTagListView>();
    for (size_t i = 0; i < tags.size(); ++i) {
        if (i == cells_.size()) {
            auto cell = TCTagCell::create();
            cell->onTap = [weak](TCTagCell& tapped) {
                auto self = weak.lock();
                if (!self) return;
                auto it = std::find_if(self->cells_.begin(), self->cells_.end(),
                                       [&](const auto& c) { return c.get() == &tapped; });
                if (it != self->cells_.end()) self->didSelectItemAtIndex(size_t(it - self->cells_.begin()));
            };
            cells_.push_back(cell);
            collectionView->addSubview(cell);
        } else {
            cells_[i]->prepareForReuse();
        }
        cells_[i]->setFrame(layout.itemAttributes[i]);
        cells_[i]->setNeedsLayout();
        configureCell(*cells_[i], i);
    }
}

void TCTagListView::configureCell(TCTagCell& cell, size_t index)
{
    int64_t remembered = fnd::UserDefaults::standard().integerForKey(kSelectIndexRowKey);
    bool highlighted = remembered >= 0 && static_cast<size_t>(remembered) == index;
    cell.setBorderColor(highlighted ? highlightGreen() : tagColor);
    cell.titleLabel->setTextColor(highlighted ? highlightGreen() : plainTextGrey());
    cell.setBackgroundColor(gfx::Color::whiteColor());
    cell.setCornerRadius(tagCornerRadius);
    cell.titleLabel->setText(tags[index]);
}

std::shared_ptr<TCTagCell> TCTagListView::cellForItemAtIndex(size_t index) const
{
    return index < cells_.size() ? cells_[index] : nullptr;
}

void TCTagListView::didSelectItemAtIndex(size_t index)
{
    if (index >= tags.size()) return;
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setInteger(static_cast<int64_t>(index), kSelectIndexRowKey);

    if (canSeletedTags) {
        auto cell = cellForItemAtIndex(index);
        const std::string& tag = tags[index];
        auto found = std::find(seletedTags_.begin(), seletedTags_.end(), tag);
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
    if (seletedBlock) seletedBlock(static_cast<int64_t>(index));
}

void TCTagListView::layoutSubviews()
{
    gfx::Rect old = collectionView->frame();
    collectionView->setFrame(bounds());
    if (laidOutWidth_ >= 0 && TCcollectionViewTagFlowLayout::shouldInvalidateLayoutForBoundsChange(bounds(), old))
        reloadData();
}
