/*
 * Builds and toggles the rows of the other-teacher picker: a row is reused from the table or made
 * once with its mark view, and `setChosen` keeps `num` and the mark in step.
 */
#include "Classes/SchoolClass/ViceCell.h"

#include "Platform/UI/Screen.h"

std::shared_ptr<ViceCell> ViceCell::cellWithTableView(ui::TableView& table) {
    if (auto reused = std::dynamic_pointer_cast<ViceCell>(table.dequeueReusableCellWithIdentifier("ViceCell")))
        return reused;
    auto cell = std::make_shared<ViceCell>();
    cell->makeView();
    return cell;
}

void ViceCell::makeView() {
    imagV = ui::ImageView::create(gfx::Image());
    // The mark sits 35 points in from the screen's right edge.
    imagV->setFrame({{ui::Screen::size().width - 35, 10}, {24, 24}});
    contentView()->addSubview(imagV);
    num = 0;
}

void ViceCell::setChosen(bool chosen) {
    num = chosen ? 1 : 0;
    imagV->setImage(chosen ? gfx::Image::named("lvse") : gfx::Image());
}
