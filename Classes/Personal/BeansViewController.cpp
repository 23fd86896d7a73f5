/*
 * Builds the reward-points screen when the view loads. It stacks three image bands from the top,
 * each holding a plate with a caption and a value on the right. The third band also holds a level
 * message and a badge. The values come from beansModel as it is at that moment; an absent model
 * shows every figure as "0".
 */
#include "Classes/Personal/BeansViewController.h"

#include "Classes/AppShell/Common.h"
#include "Platform/UI/Screen.h"

namespace {
const gfx::Color kCaptionGreen = gfx::Color::rgb255(0, 199, 109);
// This is the value label's top within its band; initView adds the label's height of 22 to it to
// place the badge below the label.
constexpr double kValueTop = 29;
}  // namespace

void BeansViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("我的Zorbel豆", {70, 30}));
    initView();
}

std::string BeansViewController::levelText(const BeansModel& model) {
    return "恭喜您，成功晋升为'" + model.levelName + "'！继续加油，您还差" + BeansModel::shown(model.distanceNextLevel) +
           "Zorbel豆就可以晋升为'" + model.nextLevelName + "'啦！";
}

std::shared_ptr<ui::ImageView> BeansViewController::addBand(const std::string& image, double top, double height,
                                                            double plateTop, gfx::Size plateSize,
                                                            gfx::Point captionOrigin, const std::string& caption,
                                                            const std::string& value) {
    const double width = ui::Screen::size().width;
    // Bands span the full screen width. The value label sits at width - 120, so on a 320-wide
    // screen it starts at x 200 and ends at 280.
    auto band = ui::ImageView::create(gfx::Rect{{0, top}, {width, height}});
    band->setImage(gfx::Image::named(image));
    view()->addSubview(band);

    // The plate is inset 40 from the band's left at the given top, and the caption is placed
    // inside the plate.
    auto plate = ui::ImageView::create(gfx::Rect{{40, plateTop}, plateSize});
    plate->setImage(gfx::Image::named("tea_131"));
    band->addSubview(plate);
    auto captionLabel = ui::Label::create({captionOrigin, {80, 20}});
    captionLabel->setFont(gfx::Font::system(16));
    captionLabel->setTextColor(kCaptionGreen);
    captionLabel->setBackgroundColor(gfx::Color::clear());
    captionLabel->setText(caption);
    plate->addSubview(captionLabel);

    auto valueLabel = ui::Label::create({{width - 120, kValueTop}, {80, 22}});
    valueLabel->setFont(gfx::Font::system(22));
    valueLabel->setTextColor(gfx::Color::whiteColor());
    valueLabel->setBackgroundColor(gfx::Color::clear());
    valueLabel->setText(BeansModel::shown(value));
    band->addSubview(valueLabel);
    return band;
}

void BeansViewController::initView() {
    // A missing model gives default-constructed fields, so each figure shows "0".
    const BeansModel model = beansModel.value_or(BeansModel());
    auto band1 = addBand("tea_124", 94, 80, 20, {100, 40}, {30, 13}, "当月累计", model.thisMonthAllGetBeans);
    // Each band starts 20 below the previous band's bottom, so the bands run 94–174, 194–274 and
    // 294–454.
    auto band2 = addBand("tea_127", band1->frame().maxY() + 20, 80, 20, {120, 40}, {35, 13}, "当月获赠豆",
                         model.thisMonthGetBeans);
    auto band3 = addBand("tea_129", band2->frame().maxY() + 20, 160, 15, {100, 40}, {30, 13}, "累计总数",
                         model.allBeans);

    // These are the third band's plate top and height (15 + 40), repeated here; the message starts
    // 5 below the plate, at 60.
    const double plateBottom = 15 + 40;
    levelLabel_ = ui::Label::create({{20, plateBottom + 5}, {190, 85}});
    levelLabel_->setNumberOfLines(0);
    levelLabel_->setFont(gfx::Font::system(15));
    levelLabel_->setTextColor(gfx::Color::whiteColor());
    levelLabel_->setBackgroundColor(gfx::Color::clear());
    band3->addSubview(levelLabel_);

    const double totalBottom = kValueTop + 22;
    // The badge sits beside the message at x 220 (20 + 190 + 10), and 10 below the value label's
    // bottom (29 + 22 = 51), at y 61.
    badge_ = ui::ImageView::create(gfx::Rect{{levelLabel_->frame().maxX() + 10, totalBottom + 10}, {80, 80}});
    band3->addSubview(badge_);

    // No level to tell of: neither message nor badge.
    const bool hasLevel = beansModel && model.levelNumber >= 1;
    // With no model, or with a level below 1, the label is emptied and hidden.
    levelLabel_->setText(hasLevel ? levelText(model) : "");
    levelLabel_->setHidden(!hasLevel);
    const gfx::Image badge = hasLevel ? gfx::Image::named(BeansModel::badgeName(model.levelNumber)) : gfx::Image();
    badge_->setImage(badge);
    // The badge is also hidden when its name loads no image.
    badge_->setHidden(badge.isNull());
}
