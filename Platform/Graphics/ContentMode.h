#pragma once
// Where a picture goes inside a view's bounds, as image views place their pictures.

#include "Platform/Graphics/Geometry.h"

namespace gfx {

enum class ContentMode {
    ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center,
    Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight
};

// The rectangle a picture of `imageSize` covers in `bounds` (aspect-fill may exceed the bounds).
Rect rectForContentMode(Size imageSize, const Rect& bounds, ContentMode mode);

}  // namespace gfx
