/*
 * Builds a contact row with a gray name label and a hidden tick button, and reuses rows through
 * the table's "PersonCell" pool.
 */
#include "Classes/Kindergarten/PersonCell.h"

#include "Platform/UI/Screen.h"

PersonCell::PersonCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {}

std::shared_ptr<PersonCell> PersonCell::create(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    auto cell = std::make_shared<PersonCell>(style, reuseIdentifier);
    cell->makeView();
    return cell;
}

std::shared_ptr<PersonCell> PersonCell::cellWithTableView(ui::TableView& tableView) {
    // A pooled cell of another class under the same identifier fails the cast, so a new cell is
    // made instead.
    if (auto cell = std::dynamic_pointer_cast<PersonCell>(tableView.dequeueReusableCellWithIdentifier("PersonCell")))
        return cell;
    return create(ui::TableViewCellStyle::Default, "PersonCell");
}

void PersonCell::makeView() {
    auto name = ui::Label::create({{10, 10}, {200, 20}});
    name->setTextColor(gfx::Color::gray());
    contentView()->addSubview(name);
    // Only weak references are kept, so the getters return null once a view is released.
    nameLable_ = name;

    // The tick is placed 90 points from the screen's right edge.
    auto tick = ui::Button::create({{ui::Screen::size().width - 90, 10}, {30, 30}});
    tick->setBackgroundImage(gfx::Image::named("lvse"));
    tick->setHidden(true);
    contentView()->addSubview(tick);
    btn_ = tick;
}
