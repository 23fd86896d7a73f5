/*
 * Builds the controls of a join-request row. create calls makeView once; the screen then fills the
 * labels and sets each button's title, tag and target per row.
 */
#include "Classes/SchoolClass/ReviewCell.h"

#include "Platform/Graphics/Font.h"
#include "Platform/UI/Screen.h"

ReviewCell::ReviewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

void ReviewCell::makeView() {
    const double width = ui::Screen::size().width;
    imageV = ui::ImageView::create(gfx::Image());
    imageV->setFrame({{10, 15}, {34, 34}});
    contentView()->addSubview(imageV);

    nameLabe = ui::Label::create({{54, 15}, {100, 34}});
    contentView()->addSubview(nameLabe);

    // The time label and both buttons are placed from the screen's width, not the cell's; e.g. on
    // a 320-point screen the time label starts at 180 and the buttons at 180 and 260.
    timeLabe = ui::Label::create({{width - 140, 5}, {120, 15}});
    timeLabe->setFont(gfx::Font::system(12));
    contentView()->addSubview(timeLabe);

    // Both buttons get one style: green, rounded, with a white 12-point title.
    auto makeButton = [&](double x) {
        auto button = ui::Button::create({{x, 25}, {50, 20}});
        button->setBackgroundColor(gfx::Color::rgb255(33, 189, 106));
        button->setCornerRadius(5);
        button->setClipsToBounds(true);
        button->setTitleColor(gfx::Color::whiteColor());
        button->titleLabel()->setFont(gfx::Font::system(12));
        contentView()->addSubview(button);
        return button;
    };
    agrenBtn = makeButton(width - 140);
    RefusedBtn = makeButton(width - 60);
}
