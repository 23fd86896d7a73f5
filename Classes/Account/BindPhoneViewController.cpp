#include "Classes/Account/BindPhoneViewController.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

void BindPhoneViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    auto label = ui::Label::create({{0, 200}, {ui::Screen::size().width, 30}});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(className());
    view()->addSubview(label);
}
