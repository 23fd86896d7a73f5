#pragma once
// The date panel of the recipe screens: a grey strip with "取消" and "确定" (both on touch
// down) above a date wheel that starts at today. The screen places it and moves it; the two
// buttons tell the screen.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/View.h"

class RecipeDatePanel : public ui::View {
public:
    static constexpr double kHeight = 284;

    explicit RecipeDatePanel(const gfx::Rect& frame) : ui::View(frame) {}
    // A panel of the width with its top at `top`.
    static std::shared_ptr<RecipeDatePanel> create(double width, double top);
    std::string className() const override { return "RecipeDatePanel"; }

    // Moves the panel's top in `seconds`.
    void moveTop(double top, double seconds);
    // The wheel's day, "yyyy-MM-dd".
    std::string chosenDay() const;

    std::function<void()> onCancel;   // "取消"
    std::function<void()> onConfirm;  // "确定"

    std::shared_ptr<ui::Button> cancelButton, confirmButton;
    std::shared_ptr<ui::DatePicker> pickerView;
};
