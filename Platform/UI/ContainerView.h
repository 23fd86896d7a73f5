#pragma once
// The root view of a container controller: it asks its controller to lay it out.

#include <functional>

#include "Platform/UI/View.h"

namespace ui {

class ContainerView : public View {
public:
    explicit ContainerView(const gfx::Rect& frame) : View(frame) {}
    std::string className() const override { return "View"; }
    std::function<void()> onLayout;
    void layoutSubviews() override {
        if (onLayout) onLayout();
    }
};

}  // namespace ui
