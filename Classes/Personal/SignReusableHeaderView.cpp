/*
 * Rebuilds the calendar head from scratch at every layout. It clears all subviews, then adds the
 * beans image, the total and run labels beside it, a tomorrow badge near the top right, seven
 * weekday labels and a divider. The figures come from the stored model, or from a default
 * SignDayModel. Weak members keep the new views for the accessors, and updateWithDayNames reaches
 * the weekday labels through them, so it only has an effect once a layout has built them.
 */
#include "Classes/Personal/SignReusableHeaderView.h"

#include "Classes/Personal/BeansModel.h"
#include "Platform/UI/Screen.h"

namespace {

std::shared_ptr<ui::Label> plainLabel(const gfx::Rect& frame, double fontSize) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::system(fontSize));
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

}  // namespace

void SignReusableHeaderView::layoutSubviews() {
    ui::CollectionReusableView::layoutSubviews();
    setClipsToBounds(true);
    while (!subviews().empty()) subviews().back()->removeFromSuperview();

    const double width = ui::Screen::size().width;
    // With no model, the default-built model supplies empty figure text to BeansModel::shown.
    const SignDayModel model = model_.value_or(SignDayModel());

    auto beans = ui::ImageView::create(gfx::Rect{{20, 10}, {50, 50}});
    beans->setImage(gfx::Image::named("beans"));
    addSubview(beans);
    _headImgView = beans;

    // Placed just right of the 50-point image: x = 20 + 50 + 5 = 75.
    auto total = plainLabel({{beans->frame().maxX() + 5, 10}, {120, 22}}, 20);
    total->setTextColor(gfx::Color::rgb255(0, 199, 109));
    total->setText(BeansModel::shown(model.allBeans));
    addSubview(total);
    _babyName = total;

    // Placed under the total: y = 10 + 22 + 5 = 37.
    auto run = plainLabel({{beans->frame().maxX() + 5, total->frame().maxY() + 5}, {120, 20}}, 14);
    run->setTextColor(gfx::Color::gray());
    run->setText("已连续领取" + BeansModel::shown(model.continuousNumber) + "天");
    addSubview(run);
    _babyNickName = run;

    // The badge sits 120 points in from the right edge; the 33-point circle and its caption are
    // positioned inside it.
    auto corner = ui::ImageView::create(gfx::Rect{{width - 120, 20}, {100, 33}});
    corner->setImage(gfx::Image::named("corner"));
    addSubview(corner);
    auto circle = ui::View::create({{0, 0}, {33, 33}});
    circle->setCornerRadius(16);
    circle->setClipsToBounds(true);
    circle->setBackgroundColor(gfx::Color::rgb255(187, 187, 187));
    corner->addSubview(circle);
    auto tomorrow = plainLabel({{0, 0}, {33, 33}}, 14);
    tomorrow->setTextColor(gfx::Color::whiteColor());
    tomorrow->setTextAlignment(ui::TextAlignment::Center);
    tomorrow->setText("+" + BeansModel::shown(model.tomorrowCanGet));
    circle->addSubview(tomorrow);
    auto caption = plainLabel({{circle->frame().maxX() + 2, 0}, {67, 33}}, 14);
    caption->setText("明日领取");
    corner->addSubview(caption);

    // Width 320 gives columns of 300 / 7, about 42.9 points. top = 60 + 35 = 95.
    const double column = (width - 20) / 7;
    const double top = beans->frame().maxY() + 35;
    // Pointers to the seven members, so the loop can assign each one by index.
    std::weak_ptr<ui::Label>* slots[] = {&day1OfTheWeekLabel, &day2OfTheWeekLabel, &day3OfTheWeekLabel,
                                         &day4OfTheWeekLabel, &day5OfTheWeekLabel, &day6OfTheWeekLabel,
                                         &day7OfTheWeekLabel};
    std::shared_ptr<ui::Label> last;
    for (int k = 0; k < 7; ++k) {
        auto label = plainLabel({{k * column, top}, {column, 20}}, 15);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(gfx::Color::gray());
        addSubview(label);
        *slots[k] = label;
        last = label;
    }
    // Monday first, matching the grid's column order.
    updateWithDayNames({"一", "二", "三", "四", "五", "六", "日"});

    // With top 95, the divider sits at y = 95 + 20 + 5 = 120, inside the 125-point header.
    auto line = ui::View::create({{10, last->frame().maxY() + 5}, {width - 30, 0.5}});
    line->setBackgroundColor(gfx::Color::rgb255(222, 222, 222));
    addSubview(line);
}

void SignReusableHeaderView::updateWithDayNames(const std::vector<std::string>& names) {
    const std::weak_ptr<ui::Label>* slots[] = {&day1OfTheWeekLabel, &day2OfTheWeekLabel, &day3OfTheWeekLabel,
                                               &day4OfTheWeekLabel, &day5OfTheWeekLabel, &day6OfTheWeekLabel,
                                               &day7OfTheWeekLabel};
    // Fewer than seven names leave the remaining labels as they were, extra names are ignored, and
    // expired labels are skipped.
    for (size_t k = 0; k < 7 && k < names.size(); ++k)
        if (auto label = slots[k]->lock()) label->setText(names[k]);
}
