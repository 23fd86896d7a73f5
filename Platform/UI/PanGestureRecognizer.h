#pragma once
#include "Platform/UI/GestureRecognizer.h"

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PanGestureRecognizer> create() { return std::make_shared<PanGestureRecognizer>(); }
    std::string className() const override { return "PanGestureRecognizer"; }
    bool isContinuous() const override { return true; }

    // Movement since the gesture began, in the recognizer's view; set by whoever drives it.
    gfx::Point translation() const { return translation_; }
    void setTranslation(gfx::Point t) { translation_ = t; }
    gfx::Point velocity() const { return velocity_; }
    void setVelocity(gfx::Point v) { velocity_ = v; }

private:
    gfx::Point translation_;
    gfx::Point velocity_;
};

}  // namespace ui
