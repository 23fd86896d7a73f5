#include "Classes/Kindergarten/setManagerVController.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

void setManagerVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    auto label = ui::Label::create({{0, 200}, {ui::Screen::size().width, 30}});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(title().empty() ? className() : title());
    view()->addSubview(label);
}
