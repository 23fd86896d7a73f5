#include "Classes/Message/AddFriendViewController.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

void AddFriendViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    auto label = ui::Label::create({{0, 200}, {ui::Screen::size().width, 30}});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText("好友验证");
    view()->addSubview(label);
}
