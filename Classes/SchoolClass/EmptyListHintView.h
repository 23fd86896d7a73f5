#pragma once
// The hint a list screen shows over its empty list: a picture (60 x 60, centred at the top)
// and 3 points below it a grey 12-point text, in a 200 x 80 box centred on the screen.
// It starts hidden; the screen shows it when a reply leaves the list empty.

#include <memory>
#include <string>

#include "Platform/UI/View.h"

class EmptyListHintView : public ui::View {
public:
    explicit EmptyListHintView(const gfx::Rect& frame) : ui::View(frame) {}
    static std::shared_ptr<EmptyListHintView> create(const std::string& imageName, const std::string& text);
    std::string className() const override { return "EmptyListHintView"; }
};
