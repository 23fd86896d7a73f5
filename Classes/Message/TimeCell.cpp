/*
 * Builds the time separator cell in the constructor, with a screen-wide label 30 high whose
 * background matches the chat background. cellWithTableView reuses a queued cell before making a
 * new one.
 */
#include "Classes/Message/TimeCell.h"

#include "Classes/Message/ChatBubbleStyle.h"
#include "Platform/UI/Screen.h"

TimeCell::TimeCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    ChatBubbleStyle::prepareCell(*this);
    timeLabel = ui::Label::create({{0, 0}, {ui::Screen::size().width, 30}});
    timeLabel->setFont(gfx::Font::system(13));
    timeLabel->setTextColor(gfx::Color::rgb255(200, 200, 200));
    timeLabel->setBackgroundColor(ChatBubbleStyle::background());
    timeLabel->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(timeLabel);
}

std::shared_ptr<TimeCell> TimeCell::cellWithTableView(ui::TableView& table) {
    return ChatBubbleStyle::reusedOrNew<TimeCell>(table);
}
