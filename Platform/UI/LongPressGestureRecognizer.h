/*
 * Declares a continuous recognizer that stores a minimum press time and an allowed movement; this
 * header only holds those values.
 */
#pragma once
#include "Platform/UI/GestureRecognizer.h"

namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<LongPressGestureRecognizer> create() {
        return std::make_shared<LongPressGestureRecognizer>();
    }
    std::string className() const override { return "LongPressGestureRecognizer"; }
    bool isContinuous() const override { return true; }
    double minimumPressDuration = 0.5;  // seconds
    double allowableMovement = 10;      // points
};

}  // namespace ui
