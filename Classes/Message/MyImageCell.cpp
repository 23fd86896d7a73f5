/*
 * The constructor builds the avatar, a grey picture box, a clear button over the picture and the
 * warning button. create wires both buttons, so a cell made with the constructor alone has inert
 * buttons. setCellValueWithSmallStr stores the addresses, shows the avatar and the stored bytes,
 * sets the warning and calls the virtual placeViews last, so a subclass can move the views.
 */
#include "Classes/Message/MyImageCell.h"

#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatRowCells.h"
#include "Platform/UI/Screen.h"

MyImageCell::MyImageCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    ChatBubbleStyle::prepareCell(*this);
    headImageVIew = ChatBubbleStyle::avatarView();
    contentView()->addSubview(headImageVIew);

    bgImageView = ui::ImageView::create();
    bgImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    bgImageView->setClipsToBounds(true);
    bgImageView->setCornerRadius(6);
    bgImageView->setBackgroundColor(gfx::Color::rgb255(215, 215, 215));
    contentView()->addSubview(bgImageView);

    pictureButton_ = ui::Button::create();
    contentView()->addSubview(pictureButton_);

    imageBtn = ChatBubbleStyle::warningButton();
    contentView()->addSubview(imageBtn);
}

std::shared_ptr<MyImageCell> MyImageCell::create() {
    auto cell = std::make_shared<MyImageCell>();
    cell->wireActions();
    return cell;
}

void MyImageCell::wireActions() {
    imageBtn->addAction(
        [weak = weakSelf<MyImageCell>()](ui::Control&) {
            if (auto self = weak.lock()) self->imageBtnAction();
        },
        ui::ControlEvent::TouchUpInside);
    pictureButton_->addAction(
        [weak = weakSelf<MyImageCell>()](ui::Control&) {
            if (auto self = weak.lock()) self->tapImageButton();
        },
        ui::ControlEvent::TouchUpInside);
}

std::shared_ptr<MyImageCell> MyImageCell::cellWithTableView(ui::TableView& table) {
    return ChatBubbleStyle::reusedOrNew<MyImageCell>(table);
}

void MyImageCell::setCellValueWithSmallStr(const std::string& smallStr, const std::string& normalStr,
                                           const store::Blob& data, const std::string& headImage, int64_t hasSend,
                                           const std::string& classify) {
    imageSmallUrl = smallStr;
    imageUrl = normalStr;
    ChatBubbleStyle::showAvatar(headImageVIew, headImage, "01_179");
    showPicture(data);
    imageBtn->setHidden(hasSend == 1);
    placeViews(classify);
}

void MyImageCell::showPicture(const store::Blob& bytes) {
    // Decoding is skipped when the same non-empty bytes are already on screen. Empty bytes always
    // reset the box.
    if (bytes == imageData && !bytes.empty() && bgImageView->image()) return;
    imageData = bytes;
    // Bytes that are no picture (or none: the download failed) leave the grey box.
    bgImageView->setImage(bytes.empty() ? gfx::Image() : gfx::Image::fromData(bytes));
}

void MyImageCell::placeViews(const std::string&) {
    const double S = ui::Screen::size().width;
    // Own pictures sit at the right. For S = 375 the avatar spans 325 to 365 and the picture 217
    // to 317.
    headImageVIew->setFrame({{S - 50, 10}, {40, 40}});
    bgImageView->setFrame({{S - 158, 10}, {100, 105}});
    pictureButton_->setFrame(bgImageView->frame());
    // The warning button sits 32 points left of the picture, with its top 32 points above the
    // picture's bottom.
    imageBtn->setFrame({{bgImageView->frame().minX() - 32, bgImageView->frame().maxY() - 32}, {30, 30}});
}

void MyImageCell::imageBtnAction() { ChatRowCells::postSendAgain(msgModel); }

void MyImageCell::tapImageButton() {
    // With no block set, a tap on the picture is ignored.
    if (imageBlock) imageBlock(imageData);
}
