/*
 * Builds a received-text chat cell once in the constructor, taking its shared look from
 * ChatBubbleStyle. setCellValue fills it for each row and sizes the bubble from the text size the
 * caller measured.
 */
#include "Classes/Message/TextCell.h"

#include "Classes/Message/ChatBubbleStyle.h"

TextCell::TextCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    ChatBubbleStyle::prepareCell(*this);
    iconImage = ChatBubbleStyle::avatarView();
    iconImage->setFrame({{10, 10}, {40, 40}});
    contentView()->addSubview(iconImage);

    nameLable = ui::Label::create({{55, 10}, {70, 20}});
    nameLable->setFont(ChatBubbleStyle::nameFont());
    contentView()->addSubview(nameLable);

    textContentImage = ChatBubbleStyle::bubbleButton("chatfrom_bg_normal");
    contentView()->addSubview(textContentImage);
    textContentLable = ChatBubbleStyle::messageLabel();
    contentView()->addSubview(textContentLable);
}

std::shared_ptr<TextCell> TextCell::TextCellWithTableView(ui::TableView& table) {
    return ChatBubbleStyle::reusedOrNew<TextCell>(table);
}

// Example: a 120 × 40 text puts the label at (70, 35) and the bubble at (50, 30) sized 150 × 65.
// The bubble therefore extends 20 points left and 5 above the text, and 10 right and 20 below it.
void TextCell::setCellValue(const ui::AttributedText&, const std::string& headImageStr, const std::string& nameStr,
                            const std::string&, const std::string& content, gfx::Size size) {
    ChatBubbleStyle::showAvatar(iconImage, headImageStr, "ic_launcher");
    nameLable->setText(nameStr);

    textContentLable->setText(content);
    textContentLable->setFrame({{70, 35}, size});
    textContentImage->setFrame({{50, 30}, {size.width + 30, size.height + 25}});
}
