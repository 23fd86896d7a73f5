#include "Classes/AppShell/TCChooseRegionViewController.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void TCChooseRegionViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::rgb255(250, 250, 250));
    auto label = ui::Label::create({{0, 200}, {ui::Screen::size().width, 30}});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(className());
    view()->addSubview(label);
}

void TCChooseRegionViewController::choose(int32_t schoolId, const std::string& schoolName, int32_t provinceId) {
    if (auto d = delegate.lock()) {
        d->viewControllerWithRegionViewController(*this, schoolId, schoolName);
        d->getSchoolInfo(provinceId);
    }
    if (auto nav = navigationController()) nav->popViewController(true);
}
