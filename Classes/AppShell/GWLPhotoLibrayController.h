#pragma once
// The photo picker the caller presents: albums first, then the photos of one, up to
// `maxCount` chosen; the block gets their full-screen images in the order chosen, on the main
// loop, once the picker is dismissed. A cancelled picker never calls it.
//
//   auto picker = GWLPhotoLibrayController::photoLibrayControllerWithBlock(block);
//   picker->setMaxCount(9 - held);          // hands the block on too: set it before presenting
//   picker->setMultiAlbumSelect(true);
//   presentViewController(picker, true);

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Classes/AppShell/GWLPhotoGroup.h"
#include "Classes/AppShell/GWLPhotoGroupTableViewController.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/UI/NavigationController.h"

class GWLPhotoLibrayController : public ui::NavigationController {
public:
    static std::shared_ptr<GWLPhotoLibrayController> photoLibrayControllerWithBlock(GWLPhotoBlock block);
    std::string className() const override { return "GWLPhotoLibrayController"; }

    void setMaxCount(int64_t count);
    void setMultiAlbumSelect(bool multi);

    GWLPhotoBlock block;
    int64_t maxCount = 0;
    bool multiAlbumSelect = false;
    dev::PhotoLibrary& library();
    std::vector<std::shared_ptr<GWLPhotoGroup>> photoGroupArray;
    std::shared_ptr<GWLPhotoGroupTableViewController> photoGroupTableViewController();

protected:
    void viewDidLoad() override;

private:
    std::optional<dev::PhotoLibrary> library_;
    std::shared_ptr<GWLPhotoGroupTableViewController> groupList_;
};
