/*
 * Runs the grid of one album in the photo picker. Items show newest first: item i is photo
 * photosCount - i, where photosCount is the last index of photoALAssets. A tap toggles the
 * record's selected flag and its place in selectedPhotos, within maxCount, and the title shows the
 * count against the maximum. Done turns the chosen photos into full-screen images on a background
 * queue, then on the main loop dismisses the picker and, once it is gone, hands all of imageArray
 * to block and clears the choice.
 */
#include "Classes/AppShell/GWLPhotoGroupDetailController.h"

#include <algorithm>

#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/BackgroundQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

std::shared_ptr<GWLPhotoGroupDetailController> GWLPhotoGroupDetailController::create()
{
    return std::make_shared<GWLPhotoGroupDetailController>();
}

void GWLPhotoGroupDetailController::setPhotoALAssets(const std::vector<std::shared_ptr<GWLPhotoALAssets>>& assets)
{
    photoALAssets = assets;
    // The last index, or -1 for an empty album, in which case no item maps to a photo.
    photosCount = static_cast<int64_t>(assets.size()) - 1;
    // Before the view loads, viewDidLoad does the reload.
    if (isViewLoaded()) reloadData();
}

void GWLPhotoGroupDetailController::viewDidLoad()
{
    extendsUnderBars = false;
    view()->setBackgroundColor(gfx::Color::whiteColor());
    // Four square photos a row, one point apart.
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    // For example, a 320-wide screen gives 78-point squares; four of them plus three 1-point gaps
    // take 315.
    double side = (ui::Screen::size().width - 8) / 4;
    layout->itemSize = {side, side};
    layout->minimumInteritemSpacing = 1;
    layout->minimumLineSpacing = 1;
    collectionView = ui::CollectionView::create(ui::Screen::bounds(), layout);
    collectionView->setBackgroundColor(gfx::Color::whiteColor());
    collectionView->registerClass(kReuseIdentifier, [] { return GWLPhotoCell::create(); });
    collectionView->setDataSource(weakSelf<GWLPhotoGroupDetailController>());
    collectionView->setDelegate(weakSelf<GWLPhotoGroupDetailController>());
    view()->addSubview(collectionView);

    doneItem = ui::BarButtonItem::withTitle("完成");
    doneItem->setTarget(std::static_pointer_cast<GWLPhotoGroupDetailController>(shared_from_this()),
                        &GWLPhotoGroupDetailController::doneTapped);
    navigationItem().setRightBarButtonItem(doneItem);
    reloadData();
}

void GWLPhotoGroupDetailController::viewWillAppear(bool)
{
    // Re-reads the title and each visible cell's flag, so the grid matches the records whenever it
    // shows.
    setTitle(countTitle());
    for (auto& cell : collectionView->visibleCells())
        if (auto photo = std::dynamic_pointer_cast<GWLPhotoCell>(cell)) photo->refreshSelection();
}

std::string GWLPhotoGroupDetailController::countTitle() const
{
    // For example, "2 / 9" with two photos chosen and a maximum of 9.
    return std::to_string(selectedPhotos.size()) + " / " + std::to_string(maxCount);
}

void GWLPhotoGroupDetailController::reloadData()
{
    if (collectionView) collectionView->reloadData();
}

int GWLPhotoGroupDetailController::numberOfItemsInSection(ui::CollectionView&, int)
{
    return static_cast<int>(photoALAssets.size());
}

std::shared_ptr<ui::CollectionViewCell> GWLPhotoGroupDetailController::cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                                             ui::IndexPath ip)
{
    // A dequeued cell of any other kind yields null.
    auto cell = std::dynamic_pointer_cast<GWLPhotoCell>(collection.dequeueReusableCell(kReuseIdentifier, ip));
    if (!cell) return nullptr;
    if (auto asset = assetForItem(static_cast<size_t>(ip.row))) cell->setPhotoALAsset(asset);
    return cell;
}

void GWLPhotoGroupDetailController::didSelectItemAtIndexPath(ui::CollectionView& collection, ui::IndexPath ip)
{
    // Deselects at once: a choice is shown by the cell's veil, not by the collection's selection.
    collection.deselectItemAtIndexPath(ip, false);
    if (ip.row >= 0) didSelectItemAtIndex(static_cast<size_t>(ip.row));
}

std::shared_ptr<GWLPhotoALAssets> GWLPhotoGroupDetailController::assetForItem(size_t index) const
{
    // For example, 5 photos give photosCount 4: item 0 is photo 4, item 4 is photo 0, and item 5
    // maps to none.
    int64_t number = photosCount - static_cast<int64_t>(index);
    if (number < 0 || number >= static_cast<int64_t>(photoALAssets.size())) return nullptr;
    return photoALAssets[static_cast<size_t>(number)];
}

std::shared_ptr<GWLPhotoCell> GWLPhotoGroupDetailController::cellForItemAtIndex(size_t index) const
{
    if (!collectionView) return nullptr;
    return std::dynamic_pointer_cast<GWLPhotoCell>(collectionView->cellForItemAtIndexPath({0, static_cast<int>(index)}));
}

void GWLPhotoGroupDetailController::didSelectItemAtIndex(size_t index)
{
    auto asset = assetForItem(index);
    if (!asset) return;
    asset->selected = !asset->selected;
    if (asset->selected) {
        selectedPhotos.push_back(asset);
        // Past the maximum the tap is undone without a word; a negative maximum allows none.
        if (static_cast<uint64_t>(selectedPhotos.size()) > static_cast<uint64_t>(maxCount) || maxCount < 0) {
            selectedPhotos.pop_back();
            asset->selected = false;
        }
    } else {
        // Removes the record wherever it stands and keeps the others in order.
        selectedPhotos.erase(std::remove(selectedPhotos.begin(), selectedPhotos.end(), asset), selectedPhotos.end());
    }
    setTitle(countTitle());
    if (auto cell = cellForItemAtIndex(index)) cell->refreshSelection();  // the tapped item only
}

void GWLPhotoGroupDetailController::doneTapped(ui::BarButtonItem&)
{
    done();
}

void GWLPhotoGroupDetailController::done()
{
    // Disabled so a second tap cannot start another conversion; nothing here enables it again.
    if (doneItem) doneItem->enabled = false;
    // Only the asset handles go to the background; the controller is reached there only through a
    // weak pointer.
    std::vector<dev::PhotoAsset> chosen;
    for (auto& photo : selectedPhotos) chosen.push_back(photo->photoALAsset);
    auto weak = weakSelf<GWLPhotoGroupDetailController>();
    fnd::BackgroundQueue::shared().async([weak, chosen] {
        std::vector<gfx::Image> images;
        for (auto& asset : chosen) images.push_back(dev::PhotoLibrary::fullScreenImage(asset));
        fnd::RunLoop::main().post([weak, images = std::move(images)] {
            auto self = weak.lock();
            // If the screen closed meanwhile, the images are dropped.
            if (!self) return;
            // Appended after any images already in imageArray.
            self->imageArray.insert(self->imageArray.end(), images.begin(), images.end());
            if (self->block) {
                auto result = self->imageArray;
                auto resultBlock = self->block;
                // The picker's navigation controller is dismissed when there is one, otherwise
                // this screen itself.
                auto picker = self->navigationController();
                auto finish = [weak, result, resultBlock] {
                    resultBlock(result);
                    if (auto grid = weak.lock()) {
                        // Cleared only after the block has its copy, and only if the screen still
                        // exists.
                        grid->selectedPhotos.clear();
                        grid->imageArray.clear();
                    }
                };
                if (picker)
                    picker->dismissViewController(true, finish);
                else
                    self->dismissViewController(true, finish);
            } else {
                // Without a block nothing is dismissed; the choice and the images are just
                // dropped.
                self->selectedPhotos.clear();
                self->imageArray.clear();
            }
        });
    });
}
