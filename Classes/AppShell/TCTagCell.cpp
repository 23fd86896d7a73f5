#include "Classes/AppShell/TCTagCell.h"

TCTagCell::TCTagCell(const gfx::Rect& frame) : ui::View(frame)
{
    titleLabel = ui::Label::create(bounds());
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setFont(gfx::Font::system(14));
    setClipsToBounds(true);
    setBorderWidth(1);
}

std::shared_ptr<TCTagCell> TCTagCell::create(const gfx::Rect& frame)
{
    auto cell = std::make_shared<TCTagCell>(frame);
    cell->addSubview(cell->titleLabel);
    return cell;
}

void TCTagCell::layoutSubviews()
{
    titleLabel->setFrame(bounds());
}

bool TCTagCell::handleTap(gfx::Point)
{
    if (!onTap) return false;
    auto keep = sharedSelf<TCTagCell>();
    onTap(*this);
    return true;
}
