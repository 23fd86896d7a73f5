#pragma once
// The "获取验证码" button of the SMS-code screens: 80 x 25 points, corner radius 5, white
// 14-point title on the given background.

#include <memory>

#include "Platform/UI/Button.h"

namespace CodeButton {

inline const gfx::Color kGreen = gfx::Color::rgb255(33, 189, 106);
inline const gfx::Color kGrey = gfx::Color::rgb255(130, 130, 130);
inline const gfx::Color kRed = gfx::Color::red();

inline std::shared_ptr<ui::Button> make(gfx::Point origin, const gfx::Color& background) {
    auto button = ui::Button::create({origin, {80, 25}});
    button->setBackgroundColor(background);
    button->setCornerRadius(5);
    button->setClipsToBounds(true);
    button->setTitle("获取验证码");
    button->setTitleColor(gfx::Color::whiteColor());
    button->titleLabel()->setFont(gfx::Font::system(14));
    return button;
}

}  // namespace CodeButton
