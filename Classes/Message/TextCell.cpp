#include "Classes/Message/TextCell.h"

#include "Classes/Message/ChatBubbleStyle.h"

TextCell::TextCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ChatBubbleStyle::background());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    iconImage = ui::ImageView::create({{10, 10}, {40, 40}});
    iconImage->setCornerRadius(4);
    iconImage->setClipsToBounds(true);
    contentView()->addSubview(iconImage);

    nameLable = ui::Label::create({{55, 10}, {70, 20}});
    nameLable->setFont(ChatBubbleStyle::nameFont());
    contentView()->addSubview(nameLable);

    textContentImage = ui::Button::create();
    const gfx::Image bubble = ChatBubbleStyle::bubble("chatfrom_bg_normal");
    textContentImage->setBackgroundImage(bubble, ui::ControlState::Normal);
    textContentImage->setBackgroundImage(bubble, ui::ControlState::Highlighted);
    contentView()->addSubview(textContentImage);

    textContentLable = ui::Label::create();
    textContentLable->setFont(ChatBubbleStyle::textFont());
    textContentLable->setNumberOfLines(0);
    contentView()->addSubview(textContentLable);
}

std::shared_ptr<TextCell> TextCell::TextCellWithTableView(ui::TableView& table) {
    if (auto cell = std::dynamic_pointer_cast<TextCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return cell;
    return std::make_shared<TextCell>();
}

void TextCell::setCellValue(const ui::AttributedText&, const std::string& headImageStr, const std::string& nameStr,
                            const std::string&, const std::string& content) {
    ChatBubbleStyle::showAvatar(iconImage, headImageStr, "ic_launcher");
    nameLable->setText(nameStr);

    const gfx::Size size = ChatBubbleStyle::textSize(content);
    textContentLable->setText(content);
    textContentLable->setFrame({{70, 35}, size});
    textContentImage->setFrame({{50, 30}, {size.width + 30, size.height + 25}});
}
