/*
 * Shows one image full screen and, when given addresses, pages through them. viewDidLoad builds
 * the image view and attaches pinch, tap and long-press recognizers. It adds swipe recognizers and
 * a page label through addBrowserControls only when photoURLs is set. showPhotoAtIndex is the one
 * place that changes photoIndex once the view is up, and it also resets the zoom and refreshes the
 * label. A long press shows an action sheet whose save button goes through saveImage, which
 * reports the album's answer in an alert.
 */
#include "Classes/AppShell/ImageViewController.h"

#include <algorithm>

#include "Classes/Other/UIImage+Extend.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/PinchGestureRecognizer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/SwipeGestureRecognizer.h"
#include "Platform/UI/TapGestureRecognizer.h"

void ImageViewController::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::black());

    myImageView = ui::ImageView::create(ui::Screen::bounds());
    myImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    myImageView->setUserInteractionEnabled(true);
    // Without bytes the view starts empty; the browser path fills it later.
    if (!imageData.empty()) myImageView->setImage(gfx::Image::fromData(imageData));
    view()->addSubview(myImageView);

    auto self = std::static_pointer_cast<ImageViewController>(shared_from_this());
    auto pinchRecognizer = ui::PinchGestureRecognizer::create();
    pinchRecognizer->addTarget(self, &ImageViewController::pinch);
    auto tapRecognizer = ui::TapGestureRecognizer::create();
    tapRecognizer->addTarget(self, &ImageViewController::tap);
    auto pressRecognizer = ui::LongPressGestureRecognizer::create();
    pressRecognizer->addTarget(self, &ImageViewController::longPress);
    // The pinch waits for the long press to fail, so a held finger opens the save sheet instead of
    // starting a zoom.
    pinchRecognizer->requireGestureRecognizerToFail(pressRecognizer);
    myImageView->addGestureRecognizer(pinchRecognizer);
    myImageView->addGestureRecognizer(tapRecognizer);
    myImageView->addGestureRecognizer(pressRecognizer);
    if (!photoURLs.empty()) addBrowserControls();
}

void ImageViewController::setPhotoURLs(std::vector<std::string> urls, size_t index)
{
    photoURLs = std::move(urls);
    // The start index is clamped to the last address: three addresses and index 7 give 2, and an
    // empty list gives 0.
    photoIndex = photoURLs.empty() ? 0 : std::min(index, photoURLs.size() - 1);
}

void ImageViewController::addBrowserControls()
{
    auto self = std::static_pointer_cast<ImageViewController>(shared_from_this());
    // There is one recognizer for left and one for right; swipe tells them apart by their
    // direction.
    for (auto direction : {ui::SwipeDirection::Left, ui::SwipeDirection::Right}) {
        auto swipeRecognizer = ui::SwipeGestureRecognizer::create();
        swipeRecognizer->direction = direction;
        swipeRecognizer->addTarget(self, &ImageViewController::swipe);
        myImageView->addGestureRecognizer(swipeRecognizer);
    }
    if (photoURLs.size() > 1) {
        const gfx::Size screen = ui::Screen::size();
        pageLabel = ui::Label::create({{0, screen.height - 50}, {screen.width, 30}});
        pageLabel->setTextColor(gfx::Color::whiteColor());
        pageLabel->setTextAlignment(ui::TextAlignment::Center);
        view()->addSubview(pageLabel);
    }
    showPhotoAtIndex(photoIndex);
}

void ImageViewController::showPhotoAtIndex(size_t index)
{
    if (index >= photoURLs.size()) return;
    photoIndex = index;
    // Any zoom from the previous picture is cleared before the next one loads.
    myImageView->setTransform({});
    // The callback holds the image view weakly, so a load that ends after the viewer is gone does
    // nothing.
    net::ImageLoader::shared().setImage(myImageView.get(), photoURLs[index], gfx::Image(),
                                        [weak = std::weak_ptr<ui::ImageView>(myImageView)](const gfx::Image& image) {
                                            if (auto imageView = weak.lock()) imageView->setImage(image);
                                        });
    // The count is shown one-based: index 0 of 3 reads "1/3".
    if (pageLabel) pageLabel->setText(std::to_string(index + 1) + "/" + std::to_string(photoURLs.size()));
}

void ImageViewController::swipe(ui::GestureRecognizer& recognizer)
{
    auto& swipeRecognizer = static_cast<ui::SwipeGestureRecognizer&>(recognizer);
    // Left moves to the next picture and right to the previous; at either end the swipe is
    // ignored.
    if (swipeRecognizer.direction == ui::SwipeDirection::Left && photoIndex + 1 < photoURLs.size())
        showPhotoAtIndex(photoIndex + 1);
    else if (swipeRecognizer.direction == ui::SwipeDirection::Right && photoIndex > 0)
        showPhotoAtIndex(photoIndex - 1);
}

void ImageViewController::pinch(ui::GestureRecognizer& recognizer)
{
    auto& pinchRecognizer = static_cast<ui::PinchGestureRecognizer&>(recognizer);
    // The transform is set to the recognizer's scale, not multiplied onto the current transform.
    if (recognizer.state() == ui::GestureState::Changed)
        myImageView->setTransform(gfx::AffineTransform::scale(pinchRecognizer.scale, pinchRecognizer.scale));
}

void ImageViewController::tap(ui::GestureRecognizer&)
{
    dismissViewController(true);
}

void ImageViewController::longPress(ui::GestureRecognizer& recognizer)
{
    // Only the start of the press opens a sheet, so one press shows one sheet.
    if (recognizer.state() != ui::GestureState::Began) return;
    auto sheet = ui::ActionSheet::create("保存", "取消", "", {"保存"});
    sheet->setDelegate(weakSelf<ImageViewController>());
    sheet->showInView(view());
}

void ImageViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index)
{
    // Any button other than cancel saves, since the sheet has only the one save button.
    if (index == sheet.cancelButtonIndex()) return;
    saveImage();
}

// The alert waits for the album's answer, so success is only claimed once the picture is
// written; a failed write says so.
void ImageViewController::saveImage()
{
    gfx::Image image = myImageView->image();
    // With no image yet, the failure alert shows at once and the album is not touched.
    if (image.isNull()) {
        ui::AlertView::create("提示", "保存图片失败", "确定")->show();
        return;
    }
    auto weak = weakSelf<ImageViewController>();
    UIImage_Extend::savedPhotosAlbum(
        image,
        [weak] {
            // Nothing is shown once the viewer has been released.
            if (!weak.lock()) return;
            ui::AlertView::create("存储照片成功", "您已将照片存储于图片库中，打开照片程序即可查看。", "OK")->show();
        },
        [weak] {
            if (!weak.lock()) return;
            ui::AlertView::create("提示", "保存图片失败", "确定")->show();
        });
}
