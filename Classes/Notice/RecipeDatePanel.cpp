/*
 * Builds a panel for picking a day: a cancel button and a confirm button above a date-only picker
 * that starts at the current date. The buttons call onCancel or onConfirm when these are set.
 * moveTop slides the panel vertically with an animation, and chosenDay gives the picked date as
 * text.
 */
#include "Classes/Notice/RecipeDatePanel.h"

#include <cstdio>

#include "Platform/Foundation/Calendar.h"

std::shared_ptr<RecipeDatePanel> RecipeDatePanel::create(double width, double top) {
    auto panel = std::make_shared<RecipeDatePanel>(gfx::Rect{0, top, width, kHeight});
    panel->setBackgroundColor(gfx::Color::rgb255(240, 240, 240));
    // The button actions hold the panel weakly, because the panel holds the buttons and a strong
    // capture would keep both alive.
    auto weak = panel->weakSelf<RecipeDatePanel>();

    panel->cancelButton = ui::Button::create({10, 2, 40, 40});
    panel->cancelButton->setTitle("取消");
    panel->cancelButton->setTitleColor(gfx::Color::black());
    panel->cancelButton->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock(); self && self->onCancel) self->onCancel();
        },
        ui::ControlEvent::TouchDown);
    panel->addSubview(panel->cancelButton);

    panel->confirmButton = ui::Button::create({width - 50, 2, 40, 40});
    panel->confirmButton->setTitle("确定");
    panel->confirmButton->setTitleColor(gfx::Color::rgb255(0, 170, 238));
    panel->confirmButton->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock(); self && self->onConfirm) self->onConfirm();
        },
        ui::ControlEvent::TouchDown);
    panel->addSubview(panel->confirmButton);

    // The picker sits directly below the 44-point strip that holds the buttons.
    panel->pickerView = ui::DatePicker::create({0, 44, width, 240});
    panel->pickerView->setBackgroundColor(gfx::Color::whiteColor());
    panel->pickerView->setDatePickerMode(ui::DatePickerMode::Date);
    panel->pickerView->setLocale("zh-Hans");
    panel->pickerView->setDate(fnd::Date::now());
    panel->addSubview(panel->pickerView);
    return panel;
}

void RecipeDatePanel::moveTop(double top, double seconds) {
    auto self = sharedSelf<RecipeDatePanel>();
    // The panel is held strongly until the animation ends. Only the vertical position changes: x
    // stays 0 and the size is kept.
    ui::View::animate(seconds, [self, top] { self->setFrame({{0, top}, self->frame().size}); });
}

std::string RecipeDatePanel::chosenDay() const {
    const auto day = fnd::Calendar().components(pickerView->date());
    char text[32];
    // Each field is zero-padded, so the ninth month, first day of 2015 gives "2015-09-01".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}
