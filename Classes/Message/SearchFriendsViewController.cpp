#include "Classes/Message/SearchFriendsViewController.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

void SearchFriendsViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    auto label = ui::Label::create({{0, 200}, {ui::Screen::size().width, 30}});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText("添加好友");
    view()->addSubview(label);
}
