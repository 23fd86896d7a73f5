/*
 * Builds and fills one row of the monthly ranking. makeView lays the avatar, name, points label
 * and bean image into the content view once for each cell, and setMessage refills them for every
 * row the cell is reused for, picking colours by rank. The cell holds its subviews only through
 * weak references, so the content view keeps them alive. circleImage is a separate drawing helper
 * that setMessage does not call.
 */
#include "Classes/Personal/TCListTableViewCell.h"

#include "Classes/AppShell/DataManager.h"
#include "Platform/Graphics/DrawingContext.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Screen.h"

namespace {
// Rows 0, 1 and 2 are the leading rows and are drawn in orange; every row from 3 on is drawn in
// green.
constexpr int64_t kOrangeRows = 3;
const gfx::Color kGreen = gfx::Color::rgb255(34, 189, 107);
}  // namespace

std::shared_ptr<TCListTableViewCell> TCListTableViewCell::cellWithTableView(ui::TableView& table) {
    // A dequeued cell of another class is dropped, and a new ranking cell is made instead.
    if (auto reused =
            std::dynamic_pointer_cast<TCListTableViewCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return reused;
    return std::make_shared<TCListTableViewCell>();
}

void TCListTableViewCell::makeView() {
    const double width = ui::Screen::size().width;
    auto icon = ui::ImageView::create(gfx::Rect{{10, 10}, {50, 50}});
    icon->setCornerRadius(25);
    icon->setClipsToBounds(true);
    contentView()->addSubview(icon);
    icon_image_ = icon;

    auto name = ui::Label::create({{icon->frame().maxX() + 10, 25}, {130, 30}});
    name->setFont(gfx::Font::system(21));
    contentView()->addSubview(name);
    Namelabel_ = name;

    // The x position comes from the screen width when the cell is built, not from the cell's later
    // width.
    auto points = ui::Label::create({{width - 100, 25}, {60, 30}});
    points->setFont(gfx::Font::system(20));
    points->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(points);
    integralLabel_ = points;

    // The bean sits just right of the points label, with its bottom on the label's bottom.
    auto bean = ui::ImageView::create(gfx::Rect{{points->frame().maxX(), points->frame().maxY() - 20}, {20, 20}});
    contentView()->addSubview(bean);
    doug_image_ = bean;
}

void TCListTableViewCell::setMessage(const TCTeacherModel& teacher, int64_t row) {
    auto icon = icon_image();
    auto name = Namelabel();
    auto points = integralLabel();
    auto bean = doug_image();
    // If any subview is already gone, the row is left exactly as it was.
    if (!icon || !name || !points || !bean) return;

    // The completion captures the avatar weakly, so a cell that is freed before the image arrives
    // is not kept alive.
    net::ImageLoader::shared().setImage(icon.get(), DataManager::sharedManager().imageAddress(teacher.ahImgNormal),
                                        gfx::Image::named("default_HeadPortrait.png"),
                                        [weak = std::weak_ptr<ui::ImageView>(icon)](const gfx::Image& image) {
                                            if (auto view = weak.lock()) view->setImage(image);
                                        });
    name->setText(teacher.aUsername);
    points->setText(std::to_string(teacher.thisMonthBeans));
    // Example: row 2 is leading because 2 < 3, and row 3 is not.
    const bool leading = row < kOrangeRows;
    const gfx::Color color = leading ? gfx::Color::orange() : kGreen;
    name->setTextColor(color);
    points->setTextColor(color);
    bean->setImage(gfx::Image::named(leading ? "listDougOrange.png" : "listDougGreen.png"));
}

gfx::Image TCListTableViewCell::circleImage(const gfx::Image& image, double inset) {
    if (image.isNull()) return image;
    gfx::DrawingContext context(image.size(), image.scale());
    const gfx::Size size = image.size();
    // Example: a 100×100 image with inset 5 is clipped to the 90×90 ellipse at (5, 5).
    const gfx::Rect ellipse{{inset, inset}, {size.width - 2 * inset, size.height - 2 * inset}};
    // The save and restore bound the clip, so the white outline drawn afterwards is not clipped.
    context.save();
    context.clipToEllipse(ellipse);
    context.drawImage(image, gfx::Rect{{0, 0}, size});
    context.restore();
    context.setStrokeColor(gfx::Color::whiteColor());
    context.setLineWidth(2);
    context.strokeEllipse(ellipse);
    return context.image();
}
