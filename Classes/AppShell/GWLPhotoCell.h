#pragma once
// A photo of the picker's grid: the thumbnail filling the cell and, when chosen, a white veil
// of opacity 0.2 and the mark "GWLPhotoSelector_sel" in the bottom-right corner.

#include <memory>
#include <string>

#include "Classes/AppShell/GWLPhotoALAssets.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/ImageView.h"

class GWLPhotoCell : public ui::CollectionViewCell {
public:
    explicit GWLPhotoCell(const gfx::Rect& frame = {});
    static std::shared_ptr<GWLPhotoCell> create(const gfx::Rect& frame = {});
    std::string className() const override { return "GWLPhotoCell"; }

    // Shows the photo; its thumbnail is made off the main loop.
    void setPhotoALAsset(const std::shared_ptr<GWLPhotoALAssets>& asset);
    // Shows or hides the veil and the mark from the record's flag.
    void refreshSelection();
    bool isShownSelected() const { return !coverView->isHidden(); }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> photoView;
    std::shared_ptr<ui::View> coverView;
    std::shared_ptr<ui::ImageView> selectorView;

private:
    std::shared_ptr<GWLPhotoALAssets> asset_;
};
