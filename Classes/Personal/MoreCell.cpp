/*
 * Supplies the personal tab's row cell: it reuses one from the table under its identifier when the
 * cast to MoreCell succeeds, and otherwise builds a new one whose icon and grey name label are
 * laid out once.
 */
#include "Classes/Personal/MoreCell.h"

std::shared_ptr<MoreCell> MoreCell::cellWithTableView(ui::TableView& table) {
    if (auto reused = std::dynamic_pointer_cast<MoreCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return reused;
    return std::make_shared<MoreCell>();
}

void MoreCell::makeView() {
    imagV = ui::ImageView::create(gfx::Rect{{15, 10}, {24, 24}});
    contentView()->addSubview(imagV);

    const gfx::Rect icon = imagV->frame();
    nameLable = ui::Label::create({{icon.maxX() + 10, 12}, {100, 20}});
    nameLable->setFont(gfx::Font::system(15));
    nameLable->setTextColor(gfx::Color::gray());
    contentView()->addSubview(nameLable);
}
