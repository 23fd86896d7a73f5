/*
 * Builds and fills the photo picker's grid cell. The constructor makes the three views with the
 * veil and mark hidden, create adds them to the content view, and setPhotoALAsset records the
 * photo, syncs the marks and asks for the thumbnail.
 */
#include "Classes/AppShell/GWLPhotoCell.h"

#include "Platform/Device/PhotoLibrary.h"

GWLPhotoCell::GWLPhotoCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame)
{
    photoView = ui::ImageView::create();
    photoView->setContentMode(ui::ContentMode::ScaleAspectFill);
    photoView->setClipsToBounds(true);
    coverView = ui::View::create();
    coverView->setBackgroundColor(gfx::Color::white(1.0, 0.2));
    selectorView = ui::ImageView::create(gfx::Image::named("GWLPhotoSelector_sel"));
    coverView->setHidden(true);
    selectorView->setHidden(true);
}

std::shared_ptr<GWLPhotoCell> GWLPhotoCell::create(const gfx::Rect& frame)
{
    auto cell = std::make_shared<GWLPhotoCell>(frame);
    cell->contentView()->addSubview(cell->photoView);
    cell->contentView()->addSubview(cell->coverView);
    cell->contentView()->addSubview(cell->selectorView);
    return cell;
}

void GWLPhotoCell::setPhotoALAsset(const std::shared_ptr<GWLPhotoALAssets>& asset)
{
    asset_ = asset;
    // Clears the old picture so a reused cell shows no earlier photo while the thumbnail loads.
    photoView->setImage({});
    refreshSelection();
    auto weak = weakSelf<GWLPhotoCell>();
    dev::PhotoLibrary::loadThumbnail(asset->photoALAsset, [weak, asset](gfx::Image thumbnail) {
        auto self = weak.lock();
        // A reused cell may show another record by now, so a late thumbnail of the old one is
        // dropped.
        if (self && self->asset_ == asset) self->photoView->setImage(thumbnail);
    });
}

void GWLPhotoCell::refreshSelection()
{
    bool chosen = asset_ && asset_->isSelected();
    coverView->setHidden(!chosen);
    selectorView->setHidden(!chosen);
}

void GWLPhotoCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    photoView->setFrame(bounds());
    coverView->setFrame(bounds());
    gfx::Size mark = selectorView->image().size();
    // For example, a 78 x 78 cell and a 22 x 22 mark put the mark at (51, 51), 5 points from the
    // right and bottom.
    selectorView->setFrame({frame().width() - 5 - mark.width, frame().height() - 5 - mark.height, mark.width,
                            mark.height});
}
