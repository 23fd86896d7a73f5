#pragma once
// One tag box of the tag list: a centred 14-point label filling the cell, a 1-point border,
// clipped to its bounds.

#include <memory>
#include <string>

#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/Label.h"

class TCTagCell : public ui::CollectionViewCell {
public:
    explicit TCTagCell(const gfx::Rect& frame = {});
    static std::shared_ptr<TCTagCell> create(const gfx::Rect& frame = {});
    std::string className() const override { return "TCTagCell"; }

    void prepareForReuse() override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> titleLabel;
};
