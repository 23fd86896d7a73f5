#pragma once
#include "Platform/UI/GestureRecognizer.h"

namespace ui {

class PinchGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PinchGestureRecognizer> create() { return std::make_shared<PinchGestureRecognizer>(); }
    std::string className() const override { return "PinchGestureRecognizer"; }
    bool isContinuous() const override { return true; }
    // Scale of the fingers' distance since the pinch began (the action may reset it to 1).
    double scale = 1.0;
    double velocity = 0;
};

}  // namespace ui
