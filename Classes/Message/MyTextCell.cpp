/*
 * The constructor adds the avatar, bubble, text label and warning button. create wires the warning
 * button to textBtn. setCellValue then sizes the label and bubble from the given text size,
 * right-aligned against the avatar, and shows or hides the warning button.
 */
#include "Classes/Message/MyTextCell.h"

#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatRowCells.h"
#include "Platform/UI/Screen.h"

MyTextCell::MyTextCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    ChatBubbleStyle::prepareCell(*this, true);
    iconImage = ChatBubbleStyle::avatarView();
    iconImage->setFrame({{ui::Screen::size().width - 50, 10}, {40, 40}});
    contentView()->addSubview(iconImage);
    textContentImage = ChatBubbleStyle::bubbleButton("chatto_bg_normal");
    contentView()->addSubview(textContentImage);
    textContentLable = ChatBubbleStyle::messageLabel();
    contentView()->addSubview(textContentLable);
    againSendBtn = ChatBubbleStyle::warningButton();
    contentView()->addSubview(againSendBtn);
}

std::shared_ptr<MyTextCell> MyTextCell::create() {
    auto cell = std::make_shared<MyTextCell>();
    cell->againSendBtn->addAction(
        [weak = cell->weakSelf<MyTextCell>()](ui::Control&) {
            if (auto self = weak.lock()) self->textBtn();
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

std::shared_ptr<MyTextCell> MyTextCell::MyTextCellWithTableView(ui::TableView& table) {
    return ChatBubbleStyle::reusedOrNew<MyTextCell>(table);
}

void MyTextCell::setCellValue(const ui::AttributedText&, const std::string& headImageStr, int64_t hasSend,
                              const std::string& content, gfx::Size size) {
    const double S = ui::Screen::size().width;
    ChatBubbleStyle::showAvatar(iconImage, headImageStr, "ic_launcher");

    textContentLable->setText(content);
    // The bubble is 5 points left of and above the label and 20 points wider, so it ends at S -
    // 50, the avatar's left edge. For width 100 and S = 375, the bubble spans 205 to 325 and the
    // label 210 to 310.
    textContentLable->setFrame({{S - size.width - 65, 15}, size});
    const gfx::Rect bubble{{S - size.width - 70, 10}, {size.width + 20, size.height + 25}};
    textContentImage->setFrame(bubble);
    // The warning button is placed 32 points left of the bubble and 32 above its bottom.
    againSendBtn->setFrame({{bubble.minX() - 32, bubble.maxY() - 32}, {30, 30}});
    againSendBtn->setHidden(hasSend == 1);
}

void MyTextCell::textBtn() { ChatRowCells::postSendAgain(msgModel); }
