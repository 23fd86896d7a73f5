/*
 * Builds and moves the photo-source sheet. create() makes a screen-sized translucent backdrop,
 * hidden at first, with a panel a quarter of the screen tall parked at `closedTop`. The panel
 * holds three stacked buttons from sheetButton(). The camera and album buttons call the screen's
 * handlers. Cancel, and any tap on the backdrop, call hide(). Every closure holds the sheet
 * weakly, so a pending tap does nothing once the sheet is gone.
 */
#include "Classes/AppShell/PhotoSourceSheet.h"

#include "Platform/Graphics/Font.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {
// One duration for both show() and hide().
constexpr double kMoveSeconds = 0.5;
}

std::shared_ptr<PhotoSourceSheet> PhotoSourceSheet::create(double closedTop) {
    const gfx::Size screen = ui::Screen::size();
    auto backdrop = std::make_shared<PhotoSourceSheet>(gfx::Rect{{0, 0}, screen});
    backdrop->closedTop_ = closedTop;
    backdrop->setBackgroundColor(gfx::Color::rgb(0, 0, 0, 0.4));
    backdrop->setHidden(true);
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak = backdrop->weakSelf<PhotoSourceSheet>()](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->hide();
    });
    backdrop->addGestureRecognizer(tap);

    // The panel is a quarter of the screen tall, the same height show() leaves visible at the
    // bottom.
    backdrop->sheet_ = ui::View::create({{0, closedTop}, {screen.width, screen.height / 4}});
    backdrop->sheet_->setBackgroundColor(gfx::Color::rgb255(231, 231, 238));
    backdrop->addSubview(backdrop->sheet_);
    // Three buttons of height/12 - 2, with 1-point gaps and 5 points before cancel, fill the panel
    // exactly. On a 640-point screen each button is about 51.33 tall, cancel starts at about
    // 108.67 and ends at 160, which is 640/4.
    const double buttonHeight = screen.height / 12 - 2;
    auto camera = backdrop->sheetButton(0, buttonHeight, "拍照");
    camera->addAction(
        [weak = backdrop->weakSelf<PhotoSourceSheet>()](ui::Control&) {
            if (auto self = weak.lock(); self && self->onCamera) self->onCamera();
        },
        ui::ControlEvent::TouchUpInside);
    auto album = backdrop->sheetButton(buttonHeight + 1, buttonHeight, "从手机相册选择");
    album->addAction(
        [weak = backdrop->weakSelf<PhotoSourceSheet>()](ui::Control&) {
            if (auto self = weak.lock(); self && self->onAlbum) self->onAlbum();
        },
        ui::ControlEvent::TouchUpInside);
    auto cancel = backdrop->sheetButton(2 * buttonHeight + 1 + 5, buttonHeight, "取消");
    cancel->addAction(
        [weak = backdrop->weakSelf<PhotoSourceSheet>()](ui::Control&) {
            if (auto self = weak.lock()) self->hide();
        },
        ui::ControlEvent::TouchUpInside);
    return backdrop;
}

// The button is as wide as the sheet view. The label takes no touches, so taps fall through to the
// button, and the button is added to the panel rather than to the backdrop.
std::shared_ptr<ui::Button> PhotoSourceSheet::sheetButton(double top, double height, const std::string& title) {
    auto button = ui::Button::create({{0, top}, {frame().width(), height}});
    button->setBackgroundColor(gfx::Color::rgb255(251, 251, 254));
    auto label = ui::Label::create({{0, 0}, {frame().width(), height}});
    label->setText(title);
    label->setFont(gfx::Font::named("Arial", 15));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setUserInteractionEnabled(false);
    button->addSubview(label);
    sheet_->addSubview(button);
    return button;
}

void PhotoSourceSheet::show() {
    const double height = frame().height();
    auto sheet = sheet_;
    // The backdrop is unhidden and the panel slides to height minus a quarter, its top at 480 on a
    // 640-point screen. Both steps sit inside one animation block.
    ui::View::animate(kMoveSeconds, [this, sheet, height] {
        setHidden(false);
        sheet->setFrame({{0, height - height / 4}, sheet->frame().size});
    });
}

void PhotoSourceSheet::hide() {
    auto sheet = sheet_;
    const double top = closedTop_;
    // The panel returns to `closedTop` and the backdrop is hidden in the same block, reversing
    // show().
    ui::View::animate(kMoveSeconds, [this, sheet, top] {
        sheet->setFrame({{0, top}, sheet->frame().size});
        setHidden(true);
    });
}
