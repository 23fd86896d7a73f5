/*
 * Builds the received-picture cell on top of MyImageCell. The constructor adds a nickname label.
 * The seven-argument setter fills that label and passes the other six values to the base setter.
 * placeViews lays the avatar, the picture and the small button out as a left-hand bubble sitting
 * below the name line.
 */
#include "Classes/Message/HeImageCell.h"

#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatRowCells.h"

HeImageCell::HeImageCell() : MyImageCell(kReuseIdentifier) {
    nameLabel = ui::Label::create({{55, 10}, {200, 20}});
    nameLabel->setFont(ChatBubbleStyle::nameFont());
    contentView()->addSubview(nameLabel);
}

std::shared_ptr<HeImageCell> HeImageCell::create() {
    auto cell = std::make_shared<HeImageCell>();
    // The inherited actions are wired only once the cell is owned by its shared pointer, not in
    // the constructor.
    cell->wireActions();
    return cell;
}

std::shared_ptr<HeImageCell> HeImageCell::cellWithTableView(ui::TableView& table) {
    return ChatBubbleStyle::reusedOrNew<HeImageCell>(table);
}

void HeImageCell::setCellValueWithSmallStr(const std::string& smallStr, const std::string& normalStr,
                                           const store::Blob& data, const std::string& headImage, int64_t hasSend,
                                           const std::string& classify, const std::string& nameStr) {
    nameLabel->setText(nameStr);
    // nameStr is the only value handled here; the other six reach the base setter unchanged.
    MyImageCell::setCellValueWithSmallStr(smallStr, normalStr, data, headImage, hasSend, classify);
}

void HeImageCell::placeViews(const std::string&) {
    // Below the sender's nickname, in every chat.
    headImageVIew->setFrame({{10, 10}, {40, 40}});
    // The bubble starts kNameLine lower than the avatar's top to leave the name its line, and x 58
    // clears the 40-point avatar that spans 10 to 50.
    bgImageView->setFrame({{58, 10 + ChatRowCells::kNameLine}, {100, 105}});
    // The picture button covers the bubble exactly, so a tap anywhere on the picture reaches it.
    pictureButton_->setFrame(bgImageView->frame());
    // With the bubble at x 58 and 100 wide, the 30-point button sits at x 160, and its top is 32
    // above the bubble's bottom.
    imageBtn->setFrame({{bgImageView->frame().maxX() + 2, bgImageView->frame().maxY() - 32}, {30, 30}});
}
