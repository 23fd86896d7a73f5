#include "Classes/Kindergarten/MyGardenViewController.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

void MyGardenViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    auto label = ui::Label::create({{0, 200}, {ui::Screen::size().width, 30}});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(title().empty() ? className() : title());
    view()->addSubview(label);
}
