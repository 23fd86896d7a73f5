/*
 * Builds the panel's two buttons, each with a caption under it. Both a button press and a tap on
 * its caption reach tapButton, which forwards the button's tag to `block`. The constructor ignores
 * the frame it is given and sizes the panel to the screen width by kHeight.
 */
#include "Classes/Message/MoreView.h"

#include "Platform/Graphics/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

MoreView::MoreView(const gfx::Rect&) : ui::View({{0, 0}, {ui::Screen::size().width, kHeight}}) {
    const double width = ui::Screen::size().width;
    // A 60-point button at x = width/4 - 30 is centred on a quarter of the screen, and the camera
    // button on three quarters. For width 375 the buttons start at 63.75 and 251.25.
    addButton("photoAlbum_bg_picture", "相册", kAlbumTag, width / 4 - 30);
    addButton("camera_bg_picture", "拍照", kCameraTag, width / 4 - 30 + width / 2);
}

std::shared_ptr<MoreView> MoreView::create(const gfx::Rect& frame) { return std::make_shared<MoreView>(frame); }

void MoreView::addButton(const std::string& image, const std::string& title, int tag, double x) {
    auto button = ui::Button::create({{x, 10}, {60, 60}});
    button->setImage(gfx::Image::named(image));
    button->setTag(tag);
    if (tag == kCameraTag) button->setTitleColor(gfx::Color::black());
    // The button lives inside this panel, so it never outlives it.
    button->addAction(
        [this](ui::Control& control) { tapButton(static_cast<const ui::Button&>(control)); },
        ui::ControlEvent::TouchUpInside);
    addSubview(button);

    auto label = ui::Label::create({{x, 70}, {60, 25}});
    label->setText(title);
    label->setFont(gfx::Font::system(15));
    label->setTextAlignment(ui::TextAlignment::Center);
    // The caption answers a tap as its button does.
    label->setUserInteractionEnabled(true);
    auto tap = ui::TapGestureRecognizer::create();
    // The recognizer holds the button only weakly. If the button is gone, a tap on the caption
    // does nothing.
    tap->addAction([this, button = std::weak_ptr<ui::Button>(button)](ui::GestureRecognizer&) {
        if (auto pressed = button.lock()) tapButton(*pressed);
    });
    label->addGestureRecognizer(tap);
    addSubview(label);
}

void MoreView::tapButton(const ui::Button& button) {
    // With no block set, a tap is ignored.
    if (block) block(button.tag());
}
