#pragma once
// A text field whose text sits 10 points in from its left and right edges.

#include <memory>
#include <string>

#include "Platform/UI/TextField.h"

class InsetsTextField : public ui::TextField {
public:
    static constexpr double kInset = 10;

    explicit InsetsTextField(const gfx::Rect& frame = {});
    static std::shared_ptr<InsetsTextField> create(const gfx::Rect& frame = {});
    std::string className() const override { return "InsetsTextField"; }

    // The bounds less the insets, for the text and while editing.
    gfx::Rect textRectForBounds(const gfx::Rect& bounds) const;
    gfx::Rect editingRectForBounds(const gfx::Rect& bounds) const { return textRectForBounds(bounds); }
};
