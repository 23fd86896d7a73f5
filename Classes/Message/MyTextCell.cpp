#include "Classes/Message/MyTextCell.h"

#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatRowCells.h"
#include "Platform/UI/Screen.h"

MyTextCell::MyTextCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double S = ui::Screen::size().width;

    iconImage = ui::ImageView::create({{S - 50, 10}, {40, 40}});
    iconImage->setCornerRadius(4);
    iconImage->setClipsToBounds(true);
    contentView()->addSubview(iconImage);

    textContentImage = ui::Button::create();
    const gfx::Image bubble = ChatBubbleStyle::bubble("chatto_bg_normal");
    textContentImage->setBackgroundImage(bubble, ui::ControlState::Normal);
    textContentImage->setBackgroundImage(bubble, ui::ControlState::Highlighted);
    contentView()->addSubview(textContentImage);

    textContentLable = ui::Label::create();
    textContentLable->setFont(ChatBubbleStyle::textFont());
    textContentLable->setNumberOfLines(0);
    contentView()->addSubview(textContentLable);

    againSendBtn = ui::Button::create();
    againSendBtn->setBackgroundImage(gfx::Image::named("warning"));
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
    if (auto cell = std::dynamic_pointer_cast<MyTextCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return cell;
    return create();
}

void MyTextCell::setCellValue(const ui::AttributedText&, const std::string& headImageStr, int64_t hasSend,
                              const std::string& content) {
    const double S = ui::Screen::size().width;
    ChatBubbleStyle::showAvatar(iconImage, headImageStr, "ic_launcher");

    const gfx::Size size = ChatBubbleStyle::textSize(content);
    textContentLable->setText(content);
    textContentLable->setFrame({{S - size.width - 65, 15}, size});
    const gfx::Rect bubble{{S - size.width - 70, 10}, {size.width + 20, size.height + 25}};
    textContentImage->setFrame(bubble);
    againSendBtn->setFrame({{bubble.minX() - 32, bubble.maxY() - 32}, {30, 30}});
    againSendBtn->setHidden(hasSend == 1);
}

void MyTextCell::textBtn() { ChatRowCells::postSendAgain(msgModel); }
