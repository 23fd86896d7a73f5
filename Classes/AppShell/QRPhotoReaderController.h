#pragma once
// The photo reader of the QR scanners: the photos of the library in a grid; a chosen photo is
// decoded at once. A photo without a readable code leaves the reader open for another choice;
// "取消" closes it. `onRead` gets the chosen photo as picked (unedited) once a code is found;
// the presenter closes the reader.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Device/PhotoAsset.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ViewController.h"

class QRPhotoReaderController : public ui::ViewController {
public:
    static constexpr int kFirstPhotoTag = 1000;  // the photo buttons, in library order

    static std::shared_ptr<QRPhotoReaderController> create() { return std::make_shared<QRPhotoReaderController>(); }
    std::string className() const override { return "QRPhotoReaderController"; }

    std::function<void(const gfx::Image& photo)> onRead;

protected:
    void viewDidLoad() override;

private:
    void photoChosen(ui::Button& button);
    void cancel();

    std::vector<dev::PhotoAsset> photos_;
};
