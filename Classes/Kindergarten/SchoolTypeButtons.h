#pragma once
// The two type buttons of the type and creation screens: "直营园" (code "1") and "加盟园"
// (code "2"), grey until chosen, the chosen one green.

#include <memory>
#include <string>

#include "Platform/UI/Button.h"

class SchoolTypeButtons {
public:
    // A grey 60 x 25 button at (x, 10) with a white title and round corners.
    static std::shared_ptr<ui::Button> make(const std::string& title, double x);
    // The chosen button turns green, the other grey.
    static void highlight(ui::Button& chosen, ui::Button& other);
    // A tap on one of the pair: highlights it and answers its code.
    static std::string choose(ui::Button& tapped, ui::Button& fatherBtn, ui::Button& motherBtn);
};
