/*
 * Builds and lays out one roster row. The constructor creates the round photo, name, badge and
 * birth-date views once and adds them to the content view. setModel stores a copy of the pupil and
 * lays the row out at once. Layout places the labels from the photo's frame, and starts a photo
 * download only when the address changes or nothing is shown yet.
 */
#include "Classes/SchoolClass/RosterCell.h"

#include "Classes/AppShell/DataManager.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Net/ImageLoader.h"

namespace {
const gfx::Color kBoundGreen = gfx::Color::rgb255(0, 215, 4);
}

RosterCell::RosterCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    setBackgroundView(nullptr);
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    // The 60-point photo with a 30-point radius is clipped to a circle. Its right edge at x = 70
    // sets where the text starts: 70 + 10 = 80.
    imgView = ui::ImageView::create({{10, 10}, {60, 60}});
    imgView->setCornerRadius(30);
    imgView->setClipsToBounds(true);
    nameLabel = ui::Label::create();
    nameLabel->setFont(gfx::Font::system(18));
    nameLabel->setBackgroundColor(gfx::Color::clear());
    bindLabel = ui::Label::create();
    bindLabel->setFont(gfx::Font::system(10));
    bindLabel->setTextAlignment(ui::TextAlignment::Center);
    bindLabel->setTextColor(kBoundGreen);
    bindLabel->setBorderColor(kBoundGreen);
    bindLabel->setBorderWidth(0.7);
    birLabel = ui::Label::create();
    birLabel->setFont(gfx::Font::system(12));
    birLabel->setTextColor(gfx::Color::white(200.0 / 255));
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>>{imgView, nameLabel, bindLabel, birLabel})
        contentView()->addSubview(view);
}

void RosterCell::setModel(const StudentListModel& model) {
    model_ = model;
    // layoutSubviews is called directly so the frames follow the new model now, not at the next
    // layout pass.
    setNeedsLayout();
    layoutSubviews();
}

void RosterCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // An empty photo path gives an empty address rather than the image host alone.
    std::string address = model_.shImgNormal.empty() ? std::string() : DataManager::sharedManager().imgURL + model_.shImgNormal;
    // Layout runs often, so the download is started again only for a new address or while the view
    // still has no image.
    if (address != photoAddress_ || !imgView->image()) {
        photoAddress_ = address;
        net::ImageLoader::shared().setImage(imgView.get(), address, gfx::Image::named("01_179"),
                                            [weak = std::weak_ptr(imgView)](const gfx::Image& image) {
                                                // The view is held weakly, so an image that arrives
                                                // after the view is gone is dropped.
                                                if (auto view = weak.lock()) view->setImage(image);
                                            });
    }

    const double textLeft = imgView->frame().maxX() + 10;
    nameLabel->setText(model_.stuName);
    nameLabel->sizeToFit();
    nameLabel->setFrame({{textLeft, 17}, nameLabel->frame().size});

    bindLabel->setHidden(!model_.isBound());  // a zero-size frame would still draw its border
    if (model_.isBound()) {
        bindLabel->setText("已绑定");
        // The badge sits 10 points right of the name, whose width sizeToFit has just set, so the
        // name must be sized first.
        bindLabel->setFrame({{nameLabel->frame().maxX() + 10, 20}, {34, 15}});
    } else {
        bindLabel->setText("");
        bindLabel->setFrame({{nameLabel->frame().maxX() + 10, 20}, {0, 0}});
    }

    birLabel->setText("出生日期: " + model_.stuBirthday);
    birLabel->sizeToFit();
    // Bottom-aligned with the photo: 70 - 20 puts the birth date at y = 50.
    birLabel->setFrame({{textLeft, imgView->frame().maxY() - 20}, birLabel->frame().size});
}
