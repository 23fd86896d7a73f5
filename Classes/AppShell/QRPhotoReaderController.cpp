/*
 * Shows every photo in the library as a thumbnail grid of four columns under a bar holding a title
 * and "取消". Each thumbnail button's tag records its position in `photos_`, and photoChosen() maps
 * the tag back to the asset. It then picks the full image and passes it to `onRead` only when a QR
 * code decodes from it. Cancel dismisses the reader itself.
 */
#include "Classes/AppShell/QRPhotoReaderController.h"

#include "Platform/Device/ImagePicker.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Graphics/QRCode.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Screen.h"

void QRPhotoReaderController::viewDidLoad() {
    const auto size = ui::Screen::size();
    view()->setBackgroundColor(gfx::Color::whiteColor());

    auto bar = ui::View::create({{0, 0}, {size.width, 64}});
    bar->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    auto title = ui::Label::create({{0, 20}, {size.width, 44}});
    title->setText("照片");
    title->setFont(gfx::Font::boldSystem(17));
    title->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(title);
    auto cancelButton = ui::Button::create({{size.width - 60, 20}, {60, 44}});
    cancelButton->setTitle("取消");
    cancelButton->setTitleColor(gfx::Color::rgb255(0, 122, 255));
    cancelButton->addTarget(weakSelf<QRPhotoReaderController>().lock(), &QRPhotoReaderController::cancel,
                            ui::ControlEvent::TouchUpInside);
    bar->addSubview(cancelButton);

    // Assets from all albums go into one list, and only photos are kept. The grid and the tags
    // follow this order.
    for (const auto& album : dev::PhotoLibrary().albums())
        for (const auto& asset : album.assets)
            if (asset.isPhoto()) photos_.push_back(asset);

    auto grid = ui::ScrollView::create({{0, 64}, {size.width, size.height - 64}});
    // Four columns with five 4-point gaps: on a 320-point screen each side is (320 - 20) / 4 = 75,
    // and column x is 4 + column × 79.
    const double side = (size.width - 5 * 4) / 4;
    for (size_t i = 0; i < photos_.size(); ++i) {
        auto button = ui::Button::create({{4 + (i % 4) * (side + 4), 4 + (i / 4) * (side + 4)}, {side, side}});
        button->setImage(dev::PhotoLibrary::thumbnail(photos_[i]));
        button->setTag(kFirstPhotoTag + static_cast<int>(i));
        button->addTarget(weakSelf<QRPhotoReaderController>().lock(), &QRPhotoReaderController::photoChosen,
                          ui::ControlEvent::TouchUpInside);
        grid->addSubview(button);
    }
    // The row count is rounded up, so 5 photos make 2 rows and a content height of 4 + 2 × 79 =
    // 162.
    grid->setContentSize({size.width, 4 + ((photos_.size() + 3) / 4) * (side + 4)});
    view()->addSubview(grid);
    view()->addSubview(bar);
}

void QRPhotoReaderController::photoChosen(ui::Button& button) {
    // A tag below kFirstPhotoTag wraps to a huge size_t, so the range check below rejects it as
    // well as tags past the end.
    const size_t index = static_cast<size_t>(button.tag() - kFirstPhotoTag);
    if (index >= photos_.size()) return;
    auto picked = dev::ImagePicker::choose(photos_[index], false);
    // Decoding only tests the photo here. The presenter gets the unedited image and decodes it
    // again itself.
    if (!picked || !gfx::QRCode::decode(picked->originalImage)) return;  // stays open
    if (onRead) onRead(picked->originalImage);
}

void QRPhotoReaderController::cancel() { dismissViewController(true); }
