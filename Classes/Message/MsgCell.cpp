/*
 * Builds the cell's subviews once in the constructor. setModel only stores the row, and
 * layoutSubviews fills every view from it on each pass. The avatar is loaded again only when its
 * address changes or no image is shown, so reused rows do not reload the same picture. The day
 * used for time text is fixed when the cell is built.
 */
#include "Classes/Message/MsgCell.h"

#include <algorithm>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatBubbleStyle.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Screen.h"

MsgCell::MsgCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    // Taken once, so a cell that outlives the day still compares against the day it was built.
    todayStr = fnd::DateFormatter::format(fnd::Date::now(), "yyyy-MM-dd");
    const double S = ui::Screen::size().width;

    headerImgView = ui::ImageView::create({{15, 11}, {51, 51}});
    headerImgView->setCornerRadius(8.5);
    headerImgView->setClipsToBounds(true);
    contentView()->addSubview(headerImgView);

    nickNameLabel = ui::Label::create({{78, 13}, {180, 20}});
    nickNameLabel->setFont(gfx::Font::boldSystem(16));
    nickNameLabel->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(nickNameLabel);

    redLightImgView = ui::View::create({{62, 9}, {8, 8}});
    redLightImgView->setBackgroundColor(gfx::Color::red());
    redLightImgView->setCornerRadius(4);
    redLightImgView->setClipsToBounds(true);
    contentView()->addSubview(redLightImgView);

    extraLabel = ui::Label::create({{78, 38}, {180, 20}});
    extraLabel->setFont(gfx::Font::system(13));
    extraLabel->setTextColor(gfx::Color::gray());
    extraLabel->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(extraLabel);

    // Right-aligned: the 60-point label ends at the screen's right edge.
    timeLable = ui::Label::create({{S - 60, 20}, {60, 20}});
    timeLable->setFont(gfx::Font::system(13));
    timeLable->setTextColor(gfx::Color::gray());
    timeLable->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(timeLable);

    lineImageView = ui::ImageView::create({{60, 70}, {S - 60, 1}});
    lineImageView->setImage(gfx::Image::named("bg_classes_line"));
    contentView()->addSubview(lineImageView);
}

void MsgCell::setModel(const std::shared_ptr<MessageListModel>& row) {
    model = row;
    // The views are filled in layoutSubviews, so a row set here shows on the next layout pass.
    setNeedsLayout();
}

std::string MsgCell::lastMessageText(const std::string& messageType, const std::string& textStr) {
    if (messageType == "0") {
        // The cut is at the first line break, or at kMostPreviewBytes when the break comes later
        // or there is none (find_first_of then gives npos). For "hi\nthere" the cut is 2, giving
        // "hi".
        return fnd::text::utf8Prefix(textStr, std::min(textStr.find_first_of("\r\n"), kMostPreviewBytes));
    }
    if (messageType == "1") return "[图片]";
    if (messageType == "2") return "[语音]";
    return "暂无消息";
}

std::string MsgCell::timeText(fnd::Date moment, const std::string& today) {
    const std::string text = fnd::DateFormatter::format(moment, "yyyy-MM-dd HH:mm:ss");
    const auto parts = fnd::text::split(text, " ");
    // The formatted text is split on its space, then its date on "-" and its time on ":". Any
    // other shape gives an empty label.
    if (parts.size() != 2) return "";
    const auto date = fnd::text::split(parts[0], "-");
    const auto time = fnd::text::split(parts[1], ":");
    if (date.size() != 3 || time.size() != 3) return "";
    // A moment at 09:05:30 on `today` gives "09:05". Another day gives month and day, such as
    // "03/14".
    if (parts[0] == today) return time[0] + ":" + time[1];
    return date[1] + "/" + date[2];
}

void MsgCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!model) return;
    // A row whose classify is "1" is a group. It has no avatar address, so shownAvatar_ becomes
    // empty and the next private row always reloads.
    const bool group = model->classify() == "1";
    const std::string avatar = group ? std::string() : model->headImageStr();
    if (group) {
        // Cancels any load still running for this view, so a late download for a reused row cannot
        // replace the group icon.
        net::ImageLoader::shared().cancel(headerImgView.get());
        headerImgView->setImage(gfx::Image::named("ic_launcher"));
    } else if (shownAvatar_ != avatar || !headerImgView->image()) {
        ChatBubbleStyle::showAvatar(headerImgView, DataManager::sharedManager().imageAddress(avatar), "01_179");
    }
    shownAvatar_ = avatar;
    nickNameLabel->setText(group ? model->gGroupName() : model->friendName());
    // The dot shows only when isRead is exactly "no".
    redLightImgView->setHidden(model->isRead() != "no");
    extraLabel->setText(lastMessageText(model->messageType(), model->textStr()));
    // msgDate is read only when the attribute is not null; otherwise the time label is cleared.
    timeLable->setText(model->isNull("msgDate") ? std::string() : timeText(model->msgDate(), todayStr));
}
