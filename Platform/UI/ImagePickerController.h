#pragma once
// The system image picker: the camera (what the rear camera sees, "拍照" takes it) or the
// photo library (every photo as a thumbnail; a tap chooses it), presented full screen. The
// delegate gets the picked picture (with editing allowed, the cropped square too) or the
// cancel; it dismisses the picker itself, as on the phone.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Device/ImagePicker.h"
#include "Platform/Device/PhotoAsset.h"
#include "Platform/UI/ViewController.h"

namespace ui {

class ImagePickerController;

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPicking(ImagePickerController&, const dev::PickedImage&) {}
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);  // dismisses it
};

class ImagePickerController : public ViewController {
public:
    using SourceType = dev::ImagePicker::SourceType;
    static constexpr int kFirstPhotoTag = 5000;  // the library's photos are tagged from here

    static std::shared_ptr<ImagePickerController> create() { return std::make_shared<ImagePickerController>(); }
    std::string className() const override { return "ImagePickerController"; }
    static bool isSourceTypeAvailable(SourceType source) { return dev::ImagePicker::isSourceTypeAvailable(source); }

    SourceType sourceType = SourceType::PhotoLibrary;
    bool allowsEditing = false;
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ImagePickerControllerDelegate>& d) { delegate_ = d; }

    void takePicture();
    void choosePhoto(size_t index);
    void cancel();

protected:
    void viewDidLoad() override;

private:
    void buildCamera();
    void buildLibrary();
    void finish(const dev::PickedImage& picked);

    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    std::vector<dev::PhotoAsset> photos_;
};

}  // namespace ui
