#include "Classes/Account/InsetsTextField.h"

#include <algorithm>

InsetsTextField::InsetsTextField(const gfx::Rect& frame) : ui::TextField(frame) {}

std::shared_ptr<InsetsTextField> InsetsTextField::create(const gfx::Rect& frame) {
    auto field = std::make_shared<InsetsTextField>(frame);
    // The platform field lays its text out between its side views: blank ones make the insets.
    field->setLeftView(ui::View::create({{0, 0}, {kInset, frame.height()}}));
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->setRightView(ui::View::create({{frame.width() - kInset, 0}, {kInset, frame.height()}}));
    field->setRightViewMode(ui::TextFieldViewMode::Always);
    return field;
}

gfx::Rect InsetsTextField::textRectForBounds(const gfx::Rect& bounds) const {
    return {bounds.minX() + kInset, bounds.minY(), std::max(0.0, bounds.width() - 2 * kInset), bounds.height()};
}
