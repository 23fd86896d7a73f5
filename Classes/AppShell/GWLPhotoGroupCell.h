#pragma once
// A row of the album list: the poster (44 x 44) and "name(count)".

#include <functional>
#include <memory>

#include "Classes/AppShell/GWLPhotoGroup.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

class GWLPhotoGroupCell : public ui::View {
public:
    static constexpr double kRowHeight = 55;
    explicit GWLPhotoGroupCell(const gfx::Rect& frame = {});
    static std::shared_ptr<GWLPhotoGroupCell> create(const gfx::Rect& frame);
    std::string className() const override { return "GWLPhotoGroupCell"; }

    void setPhotoGroup(const GWLPhotoGroup& group);
    void layoutSubviews() override;
    bool handleTap(gfx::Point) override;

    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> nameLabel;
    std::function<void()> onTap;
};
