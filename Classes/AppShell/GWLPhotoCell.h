#pragma once
// A photo of the picker's grid: the thumbnail filling the cell and, when chosen, a white veil
// of opacity 0.2 and the mark "GWLPhotoSelector_sel" in the bottom-right corner.

#include <functional>
#include <memory>

#include "Classes/AppShell/GWLPhotoALAssets.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"

class GWLPhotoCell : public ui::View {
public:
    explicit GWLPhotoCell(const gfx::Rect& frame = {});
    static std::shared_ptr<GWLPhotoCell> create(const gfx::Rect& frame);
    std::string className() const override { return "GWLPhotoCell"; }

    // Shows the photo; its thumbnail is made off the main loop.
    void setPhotoALAsset(const std::shared_ptr<GWLPhotoALAssets>& asset);
    // Shows or hides the veil and the mark from the record's flag.
    void refreshSelection();
    bool isShownSelected() const { return !coverView->isHidden(); }
    void layoutSubviews() override;
    bool handleTap(gfx::Point) override;

    std::shared_ptr<ui::ImageView> photoView;
    std::shared_ptr<ui::View> coverView;
    std::shared_ptr<ui::ImageView> selectorView;
    std::function<void()> onTap;

private:
    std::shared_ptr<GWLPhotoALAssets> asset_;
};
