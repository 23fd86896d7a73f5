/*
 * Builds a table cell with a one-line label and a grey spinner side by side in its content view.
 * setType switches the label among three fixed texts. setCellFrame moves both views for a given
 * row width.
 */
#include "Classes/AppShell/LoadMoreCell.h"

std::shared_ptr<LoadMoreCell> LoadMoreCell::create(const std::string& reuseIdentifier) {
    return std::make_shared<LoadMoreCell>(reuseIdentifier);
}

LoadMoreCell::LoadMoreCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    label_ = ui::Label::create({{140, 5}, {80, 20}});
    label_->setBackgroundColor(gfx::Color::clear());
    label_->setFont(gfx::Font::system(13));
    label_->setTextColor(gfx::Color::black());
    label_->setNumberOfLines(1);
    label_->setText("更多...");
    contentView()->addSubview(label_);
    spinner_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    auto frame = spinner_->frame();
    frame.origin = {200, 12};
    spinner_->setFrame(frame);
    contentView()->addSubview(spinner_);
}

void LoadMoreCell::setType(int type) {
    type_ = type;
    switch (type) {
        case 0: label_->setText("更多..."); break;
        // Type 1 empties the label. Any value outside 0 to 2 leaves the text as it was, but type()
        // still returns that value.
        case 1: label_->setText(""); break;
        case 2: label_->setText("更新中..."); break;
        default: break;
    }
}

void LoadMoreCell::setCellFrame(const gfx::Rect& rect) {
    // For a 320-wide rect, the label moves to x 160 and the spinner to x 230, y 10. Only the
    // spinner's origin changes, so it keeps its own size.
    label_->setFrame({{rect.size.width / 2, 5}, {80, 20}});
    auto frame = spinner_->frame();
    frame.origin = {label_->frame().origin.x + 70, 10};
    spinner_->setFrame(frame);
}
