/*
 * Supplies the notification row. tableWithTableView returns the dequeued cell when it is a
 * SystemSetViewCell; otherwise it returns a new one, whose constructor runs makeView. makeView
 * adds a label 100 points narrower than the screen, then a 60-point switch to its right, keeping
 * both only weakly.
 */
#include "Classes/Personal/SystemSetViewCell.h"

#include "Platform/UI/Screen.h"

std::shared_ptr<SystemSetViewCell> SystemSetViewCell::tableWithTableView(ui::TableView& table) {
    if (auto reused =
            std::dynamic_pointer_cast<SystemSetViewCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return reused;
    return std::make_shared<SystemSetViewCell>();
}

void SystemSetViewCell::makeView() {
    auto label = ui::Label::create({{10, 10}, {ui::Screen::size().width - 100, 30}});
    label->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(label);
    labelText_ = label;

    // x = 10 + (screen width − 100) + 10, that is, the screen width less 80.
    auto toggle = ui::Switch::create({{label->frame().maxX() + 10, 10}, {60, 30}});
    toggle->setOnTintColor(gfx::Color::rgb255(26, 204, 97));
    contentView()->addSubview(toggle);
    switch_ = toggle;
}
