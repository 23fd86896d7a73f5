/*
 * Fills and places an album row: setPhotoGroup sets the poster and the titled count, and
 * layoutSubviews centres both 44-point-tall views in the row's height.
 */
#include "Classes/AppShell/GWLPhotoGroupCell.h"

GWLPhotoGroupCell::GWLPhotoGroupCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier)
{
    iconView = ui::ImageView::create();
    nameLabel = ui::Label::create();
    nameLabel->setTextAlignment(ui::TextAlignment::Left);
}

std::shared_ptr<GWLPhotoGroupCell> GWLPhotoGroupCell::create()
{
    auto cell = std::make_shared<GWLPhotoGroupCell>();
    cell->contentView()->addSubview(cell->iconView);
    cell->contentView()->addSubview(cell->nameLabel);
    return cell;
}

void GWLPhotoGroupCell::setPhotoGroup(const GWLPhotoGroup& group)
{
    iconView->setImage(group.groupIcon);
    // An album "Trips" of 12 photos reads "Trips(12)", with no space before the bracket.
    nameLabel->setText(group.groupName + "(" + std::to_string(group.photoALAssets.size()) + ")");
    setNeedsLayout();
}

void GWLPhotoGroupCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    double h = frame().height();
    iconView->setFrame({15, (h - 44) / 2, 44, 44});
    double left = 15 + 44 + 10;
    // The label starts 10 points after the poster, at 69, and ends 15 points from the right edge.
    nameLabel->setFrame({left, (h - 44) / 2, frame().width() - left - 15, 44});
}
