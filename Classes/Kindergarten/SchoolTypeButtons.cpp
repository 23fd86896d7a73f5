/*
 * Builds and colours the two type buttons and maps a tap on the pair to its code.
 */
#include "Classes/Kindergarten/SchoolTypeButtons.h"

std::shared_ptr<ui::Button> SchoolTypeButtons::make(const std::string& title, double x) {
    auto button = ui::Button::create({{x, 10}, {60, 25}});
    button->setTitle(title);
    button->setTitleColor(gfx::Color::whiteColor());
    button->setBackgroundColor(gfx::Color::gray());
    button->setCornerRadius(10);
    button->setClipsToBounds(true);
    return button;
}

void SchoolTypeButtons::highlight(ui::Button& chosen, ui::Button& other) {
    chosen.setBackgroundColor(gfx::Color::rgb255(33, 189, 106));
    other.setBackgroundColor(gfx::Color::gray());
}

std::string SchoolTypeButtons::choose(ui::Button& tapped, ui::Button& fatherBtn, ui::Button& motherBtn) {
    // The buttons are compared by address, so any button other than fatherBtn counts as the second
    // one, turns green and answers "2".
    const bool father = &tapped == &fatherBtn;
    highlight(father ? fatherBtn : motherBtn, father ? motherBtn : fatherBtn);
    return father ? "1" : "2";
}
