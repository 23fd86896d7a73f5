#include "Classes/AppShell/GWLPhotoGroupCell.h"

#include <cstdio>

GWLPhotoGroupCell::GWLPhotoGroupCell(const gfx::Rect& frame) : ui::View(frame)
{
    iconView = ui::ImageView::create();
    nameLabel = ui::Label::create();
    nameLabel->setTextAlignment(ui::TextAlignment::Left);
    setBackgroundColor(gfx::Color::whiteColor());
}

std::shared_ptr<GWLPhotoGroupCell> GWLPhotoGroupCell::create(const gfx::Rect& frame)
{
    auto cell = std::make_shared<GWLPhotoGroupCell>(frame);
    cell->addSubview(cell->iconView);
    cell->addSubview(cell->nameLabel);
    return cell;
}

void GWLPhotoGroupCell::setPhotoGroup(const GWLPhotoGroup& group)
{
    iconView->setImage(group.groupIcon);
    nameLabel->setText(group.groupName + "(" + std::to_string(group.photoALAssets.size()) + ")");
    setNeedsLayout();
}

void GWLPhotoGroupCell::layoutSubviews()
{
    double h = frame().height();
    iconView->setFrame({15, (h - 44) / 2, 44, 44});
    double left = 15 + 44 + 10;
    nameLabel->setFrame({left, (h - 44) / 2, frame().width() - left - 15, 44});
}

bool GWLPhotoGroupCell::handleTap(gfx::Point)
{
    if (onTap) onTap();
    return true;
}
