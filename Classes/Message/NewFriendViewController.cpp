#include "Classes/Message/NewFriendViewController.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

void NewFriendViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    auto label = ui::Label::create({{0, 200}, {ui::Screen::size().width, 30}});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText("新朋友");
    view()->addSubview(label);
}
