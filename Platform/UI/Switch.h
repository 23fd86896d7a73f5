/*
 * An on/off control whose constructor keeps only the frame's origin and fixes its size at 51 x 31.
 * setOn changes the state without sending events and ignores animated; a touch up inside flips it
 * and sends value-changed. The tint colours are only stored here.
 */
#pragma once

#include "Platform/UI/Control.h"

namespace ui {

// An on/off switch; a tap flips it and sends value-changed.
class Switch : public Control {
public:
    explicit Switch(const gfx::Rect& frame = {});
    static std::shared_ptr<Switch> create(const gfx::Rect& frame = {});
    std::string className() const override { return "Switch"; }

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false) { (void)animated; on_ = on; }
    const gfx::Color& onTintColor() const { return onTint_; }
    void setOnTintColor(const gfx::Color& c) { onTint_ = c; }
    const gfx::Color& thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(const gfx::Color& c) { thumbTint_ = c; }

protected:
    void touchUpInside(gfx::Point) override;

private:
    bool on_ = false;
    gfx::Color onTint_ = gfx::Color::rgb255(76, 217, 100);
    gfx::Color thumbTint_ = gfx::Color::whiteColor();
};

}  // namespace ui
