/*
 * A row with a 40-point image and a name label, reused under the identifier "KinderCell".
 */
#include "Classes/Kindergarten/KinderCell.h"

// The constructor's identifier matches the one cellWithTableView dequeues, so the cells it creates
// can be reused.
KinderCell::KinderCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "KinderCell") { makeView(); }

std::shared_ptr<KinderCell> KinderCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<KinderCell>(tableView.dequeueReusableCellWithIdentifier("KinderCell")))
        return cell;
    return std::make_shared<KinderCell>();
}

void KinderCell::makeView() {
    imageV = ui::ImageView::create({{20, 10}, {40, 40}});
    contentView()->addSubview(imageV);
    // The name starts 10 points right of the image, at x 70.
    nameLb = ui::Label::create({{imageV->frame().maxX() + 10, 10}, {100, 40}});
    contentView()->addSubview(nameLb);
}
