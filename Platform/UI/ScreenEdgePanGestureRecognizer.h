#pragma once
#include "Platform/UI/PanGestureRecognizer.h"

namespace ui {

enum class RectEdge { None = 0, Top = 1, Left = 2, Bottom = 4, Right = 8 };

// A pan that starts at an edge of the screen (the navigation stack's swipe back).
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    static std::shared_ptr<ScreenEdgePanGestureRecognizer> create() {
        return std::make_shared<ScreenEdgePanGestureRecognizer>();
    }
    std::string className() const override { return "ScreenEdgePanGestureRecognizer"; }
    RectEdge edges = RectEdge::Left;
};

}  // namespace ui
