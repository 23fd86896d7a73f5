/*
 * Lays out a tab: the image centred horizontally 4 points from the top, and the title centred 3
 * points above the bottom edge. Each takes its natural size, or zero size when absent.
 */
#pragma once

#include "Platform/UI/Button.h"

namespace ui {

// A tab: the image above the title.
class TabBarButton : public Button {
public:
    TabBarButton() : Button(ButtonType::Custom) {}
    std::string className() const override { return "TabBarButton"; }

protected:
    void placeContent() override {
        double w = bounds().width(), h = bounds().height();
        auto image = imageView();
        auto title = titleLabel();
        gfx::Size is = image->image().isNull() ? gfx::Size{} : image->image().size();
        gfx::Size ts = title->text().empty() ? gfx::Size{} : title->sizeThatFits({});
        image->setFrame({(w - is.width) / 2, 4, is.width, is.height});
        title->setFrame({(w - ts.width) / 2, h - ts.height - 3, ts.width, ts.height});
    }
};

}  // namespace ui
