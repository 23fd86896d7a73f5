/*
 * A reusable calendar square. The constructor places a label inside an orange-backed image view.
 * layoutSubviews stretches both to the cell's bounds. setModel colours and labels the square for
 * one DayModel.
 */
#include "Classes/Personal/SignDayCell.h"

namespace {
const gfx::Color kSignedOrange = gfx::Color::rgb255(255, 180, 0);
}  // namespace

SignDayCell::SignDayCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    dayImgView_ = ui::ImageView::create(gfx::Rect{});
    dayImgView_->setBackgroundColor(kSignedOrange);
    contentView()->addSubview(dayImgView_);

    day_lab_ = ui::Label::create();
    day_lab_->setTextAlignment(ui::TextAlignment::Center);
    day_lab_->setFont(gfx::Font::system(14));
    day_lab_->setBackgroundColor(gfx::Color::clear());
    day_lab_->setBorderColor(gfx::Color::clear());
    day_lab_->setBorderWidth(1);
    dayImgView_->addSubview(day_lab_);
}

void SignDayCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const gfx::Rect fill{{0, 0}, bounds().size};
    dayImgView_->setFrame(fill);
    // The label is a subview of the image view, so the same origin-zero rectangle makes it cover
    // its parent exactly.
    day_lab_->setFrame(fill);
}

void SignDayCell::setModel(const DayModel& model) {
    const bool today = model.style == DayModel::Today;
    // A Filler is never marked. An Ordinary day with resultCount 0 keeps a clear background and a
    // black number. With resultCount 3 it gets the orange square and white text.
    const bool marked = today || (model.style == DayModel::Ordinary && model.resultCount >= 1);
    dayImgView_->setBackgroundColor(marked ? kSignedOrange : gfx::Color::clear());
    // A filler returns before the text colour is set, which is harmless because its text is empty.
    if (model.style == DayModel::Filler) {
        day_lab_->setText("");
        return;
    }
    day_lab_->setText(today ? "今天" : std::to_string(model.day));
    day_lab_->setTextColor(marked ? gfx::Color::whiteColor() : gfx::Color::black());
}
