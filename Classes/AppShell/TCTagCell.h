#pragma once
// One tag box of the tag list: a centred 14-point label filling the cell, a 1-point border,
// clipped to its bounds.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

class TCTagCell : public ui::View {
public:
    explicit TCTagCell(const gfx::Rect& frame = {});
    static std::shared_ptr<TCTagCell> create(const gfx::Rect& frame = {});
    std::string className() const override { return "TCTagCell"; }

    void prepareForReuse() { titleLabel->setText(""); }
    void layoutSubviews() override;
    bool handleTap(gfx::Point) override;

    std::shared_ptr<ui::Label> titleLabel;
    std::function<void(TCTagCell&)> onTap;  // the list that shows the cell
};
