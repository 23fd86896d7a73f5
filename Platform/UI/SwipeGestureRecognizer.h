/*
 * Holds the settings of a swipe recognizer: the direction it answers to, right by default, and the
 * number of touches it needs, one by default.
 */
#pragma once
#include "Platform/UI/GestureRecognizer.h"

namespace ui {

enum class SwipeDirection { Right = 1, Left = 2, Up = 4, Down = 8 };

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<SwipeGestureRecognizer> create() { return std::make_shared<SwipeGestureRecognizer>(); }
    std::string className() const override { return "SwipeGestureRecognizer"; }
    SwipeDirection direction = SwipeDirection::Right;
    int numberOfTouchesRequired = 1;
};

}  // namespace ui
