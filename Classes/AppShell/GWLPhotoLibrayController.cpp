/*
 * A navigation controller whose root is the album list. It reads the device's albums when its view
 * loads, feeds them to the list, and passes maxCount, multiAlbumSelect and the block down to it.
 * The list copies these into a grid only when it makes one, so the setters must run before an
 * album is opened.
 */
#include "Classes/AppShell/GWLPhotoLibrayController.h"

std::shared_ptr<GWLPhotoLibrayController> GWLPhotoLibrayController::photoLibrayControllerWithBlock(GWLPhotoBlock block)
{
    auto picker = std::make_shared<GWLPhotoLibrayController>();
    picker->block = std::move(block);
    // photoGroupTableViewController makes the list on its first call, so the setters later reach
    // this same list.
    picker->setViewControllers({picker->photoGroupTableViewController()}, false);
    return picker;
}

std::shared_ptr<GWLPhotoGroupTableViewController> GWLPhotoLibrayController::photoGroupTableViewController()
{
    if (!groupList_) groupList_ = GWLPhotoGroupTableViewController::create();
    return groupList_;
}

dev::PhotoLibrary& GWLPhotoLibrayController::library()
{
    // The library is built on first use and kept for the rest of this controller's life.
    if (!library_) library_.emplace();
    return *library_;
}

void GWLPhotoLibrayController::setMaxCount(int64_t count)
{
    maxCount = count;
    photoGroupTableViewController()->maxCount = count;
    photoGroupTableViewController()->block = block;
}

void GWLPhotoLibrayController::setMultiAlbumSelect(bool multi)
{
    multiAlbumSelect = multi;
    photoGroupTableViewController()->multiAlbumSelect = multi;
}

// The library lists its albums off the main loop and hands each over on it, so the album
// array is only ever changed here, in the library's order.
void GWLPhotoLibrayController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    auto weak = weakSelf<GWLPhotoLibrayController>();
    library().enumerateAlbums(
        [weak](const dev::PhotoAlbum& album) {
            // Each album adds one group and re-sends the whole array, so the table reloads once
            // per album.
            auto self = weak.lock();
            if (!self) return;
            auto group = std::make_shared<GWLPhotoGroup>();
            group->groupName = album.name;
            group->groupIcon = album.poster;
            // Only photo assets are kept; an album with none gets an empty list, and its row
            // neither highlights nor opens.
            for (const auto& asset : album.assets)
                if (asset.isPhoto()) group->photoALAssets.push_back(std::make_shared<GWLPhotoALAssets>(GWLPhotoALAssets{asset}));
            self->photoGroupArray.push_back(group);
            self->photoGroupTableViewController()->setPhotoGroupArray(self->photoGroupArray);
        },
        nullptr,
        [weak](const std::string&) {
            if (auto self = weak.lock()) self->photoGroupTableViewController()->showErrorMessageView();
        });
}
