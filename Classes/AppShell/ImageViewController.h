#pragma once
// The full-screen image viewer the chat opens for an image of the conversation: the image on
// black, a pinch zooms it, a tap closes the viewer, a long press offers to save it to the
// saved-photos album. The opener sets the bytes and presents it; the viewer dismisses itself.
//
// It is also the photo browser of the class photos and the recipe: given picture addresses
// and the one to start at, it loads each through the image loader, a swipe to the left shows
// the next and a swipe to the right the previous, and "2/9" below tells where it is.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"

class ImageViewController : public ui::ViewController, public ui::ActionSheetDelegate {
public:
    static std::shared_ptr<ImageViewController> create() { return std::make_shared<ImageViewController>(); }
    std::string className() const override { return "ImageViewController"; }

    // Any format the platform decodes; set before the view loads.
    void setImageData(std::vector<uint8_t> bytes) { imageData = std::move(bytes); }

    // Picture addresses and the index to open at; set before the view loads.
    void setPhotoURLs(std::vector<std::string> urls, size_t index);
    void showPhotoAtIndex(size_t index);

    std::vector<uint8_t> imageData;
    std::vector<std::string> photoURLs;
    size_t photoIndex = 0;
    std::shared_ptr<ui::Label> pageLabel;  // only with several addresses
    std::shared_ptr<ui::ImageView> myImageView;
    std::string imageURL;  // nothing sets or reads it

    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;

protected:
    void viewDidLoad() override;

private:
    void pinch(ui::GestureRecognizer& recognizer);
    void tap(ui::GestureRecognizer& recognizer);
    void longPress(ui::GestureRecognizer& recognizer);
    void saveImage();
    void addBrowserControls();
    void swipe(ui::GestureRecognizer& recognizer);
};
