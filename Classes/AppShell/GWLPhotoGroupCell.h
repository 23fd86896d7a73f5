/*
 * Declares the album-list row with its fixed height and reuse name, and the two subviews that
 * setPhotoGroup fills and layoutSubviews places.
 */
#pragma once
// A row of the album list: the poster (44 x 44) and "name(count)".

#include <memory>
#include <string>

#include "Classes/AppShell/GWLPhotoGroup.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"

class GWLPhotoGroupCell : public ui::TableViewCell {
public:
    // With a row height of 55, the 44-point views sit 5.5 points from the top and bottom.
    static constexpr double kRowHeight = 55;
    static constexpr const char* kReuseIdentifier = "photoGroupCell";
    GWLPhotoGroupCell();
    static std::shared_ptr<GWLPhotoGroupCell> create();
    std::string className() const override { return "GWLPhotoGroupCell"; }

    void setPhotoGroup(const GWLPhotoGroup& group);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> nameLabel;
};
