/*
 * Builds the empty-list hint: a box centred on the screen with a picture at its top and a text
 * label under it. It comes back hidden, so the owning screen decides when to show it.
 */
#include "Classes/SchoolClass/EmptyListHintView.h"

#include "Platform/Graphics/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

std::shared_ptr<EmptyListHintView> EmptyListHintView::create(const std::string& imageName, const std::string& text) {
    const gfx::Size screen = ui::Screen::size();
    // Centring example: on a 320 x 568 screen the box's origin is (60, 244).
    auto hint = std::make_shared<EmptyListHintView>(
        gfx::Rect{{(screen.width - 200) / 2, (screen.height - 80) / 2}, {200, 80}});
    auto image = ui::ImageView::create(gfx::Image::named(imageName));
    image->setFrame({{70, 0}, {60, 60}});
    hint->addSubview(image);
    auto label = ui::Label::create({{0, 63}, {200, 17}});
    label->setText(text);
    label->setTextColor(gfx::Color::gray());
    label->setFont(gfx::Font::system(12));
    label->setTextAlignment(ui::TextAlignment::Center);
    hint->addSubview(label);
    hint->setHidden(true);
    return hint;
}
