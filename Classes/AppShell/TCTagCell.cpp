/*
 * Builds the label in the constructor but adds it to `contentView` only in `create`, so cells must
 * come from `create`. Reuse blanks the text, and every layout pass refits the label to the cell's
 * bounds.
 */
#include "Classes/AppShell/TCTagCell.h"

TCTagCell::TCTagCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame)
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
    cell->contentView()->addSubview(cell->titleLabel);
    return cell;
}

void TCTagCell::prepareForReuse()
{
    ui::CollectionViewCell::prepareForReuse();
    titleLabel->setText("");
}

void TCTagCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    titleLabel->setFrame(bounds());
}
