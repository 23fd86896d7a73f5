#pragma once
// Controls made of wheels a finger turns (the picker's columns, the date picker's year, month
// and day): the simulator turns the wheel under the pointer when it is dragged up or down or
// when the mouse wheel turns over it.

#include "Platform/Graphics/Geometry.h"

namespace ui {

class Wheels {
public:
    virtual ~Wheels() = default;
    // The wheel under a point of the view, -1 when none.
    virtual int wheelAt(gfx::Point inView) = 0;
    // The height of one row of that wheel.
    virtual double wheelRowHeight(int wheel) = 0;
    // A finger turning the wheel by `rows` (positive: to the rows below, later values), as far
    // as the wheel goes; the owner is told as for any turn by a finger. Answers whether it moved.
    virtual bool turnWheel(int wheel, int rows) = 0;
};

}  // namespace ui
