/*
 * Builds the picker's screen once the view loads, choosing by the current sourceType. The camera
 * source gets a preview with cancel and shutter buttons; the library source gets a navigation bar
 * above a four-column grid of thumbnails. Buttons route to takePicture(), choosePhoto() and
 * cancel(), and a picked image reaches the delegate through finish(). The controller must be owned
 * by a shared pointer, because both builders and the callbacks take references to it.
 */
#include "Platform/UI/ImagePickerController.h"

#include <cmath>

#include "Platform/Device/Camera.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"

namespace ui {

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    // The default cancel handling dismisses the picker, so a delegate that does nothing more still
    // closes it.
    picker.dismissViewController(true);
}

void ImagePickerController::viewDidLoad() {
    // The source type is read only here, so changing it after the view has loaded does not rebuild
    // the screen.
    if (sourceType == SourceType::Camera)
        buildCamera();
    else
        buildLibrary();
}

void ImagePickerController::buildCamera() {
    const gfx::Size screen = Screen::size();
    auto self = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    view()->setBackgroundColor(gfx::Color::black());

    // The preview leaves 40 points at the top and 100 at the bottom for the buttons.
    auto preview = ImageView::create({{0, 40}, {screen.width, screen.height - 140}});
    preview->setContentMode(ContentMode::ScaleAspectFill);
    preview->setClipsToBounds(true);
    preview->setImage(dev::Camera::currentView());
    view()->addSubview(preview);

    auto cancel = Button::create({{10, screen.height - 70}, {60, 40}});
    cancel->setTitle("取消");
    cancel->setTitleColor(gfx::Color::whiteColor());
    cancel->addTarget(self, &ImagePickerController::cancel, ControlEvent::TouchUpInside);
    view()->addSubview(cancel);

    auto shutter = Button::create({{(screen.width - 66) / 2, screen.height - 83}, {66, 66}});
    shutter->setTitle("拍照");
    shutter->setTitleColor(gfx::Color::black());
    shutter->setBackgroundColor(gfx::Color::whiteColor());
    // Half of the 66-point side makes the shutter a circle.
    shutter->setCornerRadius(33);
    shutter->addTarget(self, &ImagePickerController::takePicture, ControlEvent::TouchUpInside);
    view()->addSubview(shutter);
}

void ImagePickerController::buildLibrary() {
    const gfx::Size screen = Screen::size();
    auto self = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    view()->setBackgroundColor(gfx::Color::whiteColor());

    const double barBottom = Screen::statusBarHeight + Screen::navigationBarHeight;
    auto bar = View::create({{0, 0}, {screen.width, barBottom}});
    bar->setBackgroundColor(gfx::Color::rgb255(247, 247, 247));
    view()->addSubview(bar);
    auto title = Label::create({{0, Screen::statusBarHeight}, {screen.width, Screen::navigationBarHeight}});
    title->setText("照片");
    title->setFont(gfx::Font::boldSystem(17));
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);
    auto cancel = Button::create({{screen.width - 60, Screen::statusBarHeight}, {60, Screen::navigationBarHeight}});
    cancel->setTitle("取消");
    cancel->setTitleColor(gfx::Color::rgb255(0, 122, 255));
    cancel->addTarget(self, &ImagePickerController::cancel, ControlEvent::TouchUpInside);
    bar->addSubview(cancel);

    // photos_ is refilled on each build so the grid's indexes match it. Only assets that are
    // photos are listed.
    photos_.clear();
    for (const auto& album : dev::PhotoLibrary().albums())
        for (const auto& asset : album.assets)
            if (asset.isPhoto()) photos_.push_back(asset);

    auto grid = ScrollView::create({{0, barBottom}, {screen.width, screen.height - barBottom}});
    view()->addSubview(grid);
    constexpr int kColumns = 4;
    // Four columns with five 2-point gaps. A 375-point screen gives floor(365 / 4) = 91, so the
    // fourth column starts at 2 + 3 * 93 = 281.
    const double side = std::floor((screen.width - 2 * (kColumns + 1)) / kColumns);
    for (size_t i = 0; i < photos_.size(); ++i) {
        const double x = 2 + static_cast<double>(i % kColumns) * (side + 2);
        const double y = 2 + static_cast<double>(i / kColumns) * (side + 2);
        auto cell = Button::create({{x, y}, {side, side}});
        cell->setTag(kFirstPhotoTag + static_cast<int>(i));
        cell->setImage(dev::PhotoLibrary::thumbnail(photos_[i]));
        // The cell keeps only a weak reference and the index, so a button that outlives the picker
        // does nothing.
        cell->addAction([weak = weakSelf<ImagePickerController>(), i](Control&) {
            if (auto picker = weak.lock()) picker->choosePhoto(i);
        }, ControlEvent::TouchUpInside);
        grid->addSubview(cell);
    }
    // Rounds up, so 9 photos need 3 rows, which gives a content height of 2 + 3 * 93 = 281 on that
    // screen.
    const size_t rows = (photos_.size() + kColumns - 1) / kColumns;
    grid->setContentSize({screen.width, 2 + static_cast<double>(rows) * (side + 2)});
}

void ImagePickerController::takePicture() {
    // Nothing happens when no picture comes back.
    if (auto picked = dev::ImagePicker::takePicture(allowsEditing)) finish(*picked);
}

void ImagePickerController::choosePhoto(size_t index) {
    // Indexes outside the current list are ignored.
    if (index >= photos_.size()) return;
    if (auto picked = dev::ImagePicker::choose(photos_[index], allowsEditing)) finish(*picked);
}

void ImagePickerController::finish(const dev::PickedImage& picked) {
    auto keep = shared_from_this();
    // Without a delegate the picker is not dismissed. With one, dismissing is up to the delegate.
    if (auto d = delegate()) d->imagePickerControllerDidFinishPicking(*this, picked);
}

void ImagePickerController::cancel() {
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->imagePickerControllerDidCancel(*this);
    else
        dismissViewController(true);
}

}  // namespace ui
