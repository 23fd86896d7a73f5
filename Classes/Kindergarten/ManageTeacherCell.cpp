/*
 * Lays out a teacher row by hand in the content view and fills it from a teacher's JSON object.
 * The built-in text label is hidden and serves only as storage for the tap count. The action panel
 * bgView starts hidden, to the left of the "设置" label. It is hidden again whenever a "hidenView"
 * notification arrives, through an observer that setSelected registers while none is active.
 */
#include "Classes/Kindergarten/ManageTeacherCell.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"

namespace {

// One colour is shared by the "设置" background, the badge's text and the badge's border.
const gfx::Color kGreen = gfx::Color::rgb255(33, 189, 106);

}  // namespace

ManageTeacherCell::ManageTeacherCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

// makeView runs right after construction, so every subview exists before showTeacher or the
// setters use it.
std::shared_ptr<ManageTeacherCell> ManageTeacherCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ManageTeacherCell>(reuseIdentifier);
    cell->makeView();
    return cell;
}

void ManageTeacherCell::makeView() {
    // The text label is hidden because it stores the tap count rather than visible text.
    textLabel()->setHidden(true);

    nameLb = ui::Label::create({{10, 20}, {100, 24}});
    contentView()->addSubview(nameLb);

    // Placed right after the name label's 100-point width, at x 110.
    phoneLb = ui::Label::create({{nameLb->frame().maxX(), 25}, {88, 14}});
    phoneLb->setTextColor(gfx::Color::gray());
    phoneLb->setFont(gfx::Font::system(12));
    contentView()->addSubview(phoneLb);

    // Placed 60 points from the screen's right edge and 40 wide, so it ends 20 points from the
    // edge.
    setLb = ui::Label::create({{ui::Screen::size().width - 60, 20}, {40, 24}});
    setLb->setText("设置");
    setLb->setTextColor(gfx::Color::whiteColor());
    setLb->setTextAlignment(ui::TextAlignment::Center);
    setLb->setFont(gfx::Font::system(14));
    setLb->setBackgroundColor(kGreen);
    setLb->setCornerRadius(5);
    setLb->setClipsToBounds(true);
    contentView()->addSubview(setLb);

    ziLable = ui::Label::create({{phoneLb->frame().maxX() + 5, 24}, {15, 16}});
    ziLable->setText("管");
    ziLable->setTextColor(kGreen);
    ziLable->setTextAlignment(ui::TextAlignment::Center);
    ziLable->setFont(gfx::Font::system(10));
    ziLable->setBorderWidth(1);
    ziLable->setBorderColor(kGreen);
    ziLable->setCornerRadius(3);
    ziLable->setClipsToBounds(true);
    ziLable->setHidden(true);
    contentView()->addSubview(ziLable);

    const gfx::Rect set = setLb->frame();
    // The 100 by 50 panel ends 2 points left of the "设置" label and is centred on that label's
    // middle. With y 20 and height 24, its y is 20 + 12 - 25 = 7.
    bgView = ui::View::create({{set.x() - 102, set.y() + set.height() / 2 - 25}, {100, 50}});
    bgView->setHidden(true);
    auto background = ui::ImageView::create(bgView->bounds());
    background->setImage(gfx::Image::named("back_blak"));
    bgView->addSubview(background);
    setBtn = ui::Button::create({{0, 0}, {80, 20}});
    setBtn->setTitle("设为管理员");
    setBtn->titleLabel()->setFont(gfx::Font::system(14));
    bgView->addSubview(setBtn);
    canBtn = ui::Button::create({{0, 30}, {80, 20}});
    canBtn->setTitle("删除");
    canBtn->titleLabel()->setFont(gfx::Font::system(14));
    bgView->addSubview(canBtn);
    contentView()->addSubview(bgView);
}

void ManageTeacherCell::showTeacher(const nlohmann::json& teacher) {
    nameLb->setText(fnd::json::text(teacher, "aRealname"));
    phoneLb->setText(fnd::json::text(teacher, "atlOpenId"));
    // The id and the type arrive as text and are converted to integers. The cell keeps the id for
    // its buttons.
    teacherId_ = fnd::text::integerValue(fnd::json::text(teacher, "aId"));
    teacherType_ = fnd::text::integerValue(fnd::json::text(teacher, "type"));
    // Type 2 shows the badge and "取消管理员". Type 3 shows "设置管理员" without the badge. Any other type
    // shows the default "设为管理员".
    switch (teacherType_) {
    case 2:
        setBtn->setTitle("取消管理员");
        ziLable->setHidden(false);
        break;
    case 3:
        setBtn->setTitle("设置管理员");
        ziLable->setHidden(true);
        break;
    default:
        setBtn->setTitle("设为管理员");
        ziLable->setHidden(true);
        break;
    }
}

// Parses back the decimal text that setTapCount wrote into the hidden label.
int ManageTeacherCell::tapCount() const { return int(fnd::text::integerValue(textLabel()->text())); }

void ManageTeacherCell::setTapCount(int count) { textLabel()->setText(std::to_string(count)); }

void ManageTeacherCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    // Registers at most one observer per cell. Later selections skip registration while the token
    // is active, so each notification is handled once.
    if (hidenViewToken_.isActive()) return;
    hidenViewToken_ = fnd::NotificationCenter::defaultCenter().addObserver(
        "hidenView", [weak = weakSelf<ManageTeacherCell>()](const fnd::Notification&) {
            // The weak capture keeps the notification centre from holding the cell alive. A cell
            // that is already gone is skipped.
            if (auto self = weak.lock()) self->infoClick();
        });
}

void ManageTeacherCell::infoClick() { bgView->setHidden(true); }
