#include "Classes/Message/HeImageCell.h"

#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatRowCells.h"

HeImageCell::HeImageCell() : MyImageCell(kReuseIdentifier) {
    nameLabel = ui::Label::create({{55, 10}, {200, 20}});
    nameLabel->setFont(ChatBubbleStyle::nameFont());
}

std::shared_ptr<HeImageCell> HeImageCell::create() {
    auto cell = std::make_shared<HeImageCell>();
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
    MyImageCell::setCellValueWithSmallStr(smallStr, normalStr, data, headImage, hasSend, classify);
}

void HeImageCell::placeViews(const std::string& classify) {
    headImageVIew->setFrame({{10, 10}, {40, 40}});
    const bool privateChat = classify == "0";
    if (privateChat) {
        nameLabel->removeFromSuperview();
    } else if (!nameLabel->superview()) {
        contentView()->addSubview(nameLabel);
    }
    // 10 points below the top alone; in a group below the name, whose line makes the row taller.
    const double top = privateChat ? 10 : 10 + ChatRowCells::kNameLine;
    bgImageView->setFrame({{58, top}, {100, 105}});
    pictureButton_->setFrame(bgImageView->frame());
    imageBtn->setFrame({{bgImageView->frame().maxX() + 2, bgImageView->frame().maxY() - 32}, {30, 30}});
}
