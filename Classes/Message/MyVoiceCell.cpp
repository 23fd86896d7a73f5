/*
 * The constructor adds the views, and create wires the clear play area over the bubble and the
 * warning button. setCellValueWithVoiceData stores the bytes and length, then places every view
 * from the length. A tap plays the stored bytes and runs the speaker animation for that length.
 */
#include "Classes/Message/MyVoiceCell.h"

#include <algorithm>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatRowCells.h"
#include "Classes/Message/ChatVoicePlayback.h"
#include "Platform/UI/Screen.h"

MyVoiceCell::MyVoiceCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    ChatBubbleStyle::prepareCell(*this);
    heaImageView = ChatBubbleStyle::avatarView();
    bubble_ = ui::ImageView::create(ChatBubbleStyle::bubble("chatto_bg_normal"));
    voiceImageView = ui::ImageView::create(gfx::Image::named("send_3"));
    timeLabel = ChatBubbleStyle::lengthLabel();
    timeLabel->setTextAlignment(ui::TextAlignment::Right);
    playArea_ = ui::Button::create();
    voiceBtn = ChatBubbleStyle::warningButton();
    // Views added later sit above earlier ones. The clear play area lies over the bubble and
    // speaker, so taps reach it.
    for (const std::shared_ptr<ui::View>& view :
         {std::shared_ptr<ui::View>(heaImageView), std::shared_ptr<ui::View>(bubble_),
          std::shared_ptr<ui::View>(voiceImageView), std::shared_ptr<ui::View>(timeLabel),
          std::shared_ptr<ui::View>(playArea_), std::shared_ptr<ui::View>(voiceBtn)})
        contentView()->addSubview(view);
}

std::shared_ptr<MyVoiceCell> MyVoiceCell::create() {
    auto cell = std::make_shared<MyVoiceCell>();
    cell->playArea_->addAction(
        [weak = cell->weakSelf<MyVoiceCell>()](ui::Control&) {
            if (auto self = weak.lock()) self->playButton();
        },
        ui::ControlEvent::TouchUpInside);
    cell->voiceBtn->addAction(
        [weak = cell->weakSelf<MyVoiceCell>()](ui::Control&) {
            if (auto self = weak.lock()) self->voiceBtnAction();
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

std::shared_ptr<MyVoiceCell> MyVoiceCell::cellWithTableView(ui::TableView& table) {
    return ChatBubbleStyle::reusedOrNew<MyVoiceCell>(table);
}

double MyVoiceCell::bubbleWidth(int64_t duration) {
    // The length is clamped to 0–30 seconds, giving widths 70 to 160. For example, 7 s gives 91
    // and 45 s gives 160.
    return 70 + 3 * static_cast<double>(std::clamp<int64_t>(duration, 0, 30));
}

void MyVoiceCell::setCellValueWithVoiceData(const store::Blob& voiceData, const std::string& headImagestr,
                                            int64_t duration, int64_t hasSend) {
    const double S = ui::Screen::size().width;
    repeatCount = duration;
    data = voiceData;
    dataManager = &DataManager::sharedManager();
    ChatBubbleStyle::showAvatar(heaImageView, headImagestr, "01_179");
    timeLabel->setText(std::to_string(duration) + "''");
    // Stops an animation left running from the row this cell showed before.
    voiceImageView->stopAnimating();
    voiceBtn->setHidden(hasSend == 1);

    heaImageView->setFrame({{S - 50, 10}, {40, 40}});
    // The bubble ends at S - 58, left of the avatar. For S = 375 and 7 s, it starts at 226.
    const gfx::Rect bubble{{S - 58 - bubbleWidth(duration), 10}, {bubbleWidth(duration), 40}};
    bubble_->setFrame(bubble);
    playArea_->setFrame(bubble);
    voiceImageView->setFrame({{bubble.maxX() - 38, 20}, {20, 20}});
    timeLabel->setFrame({{bubble.minX() - 45, 20}, {40, 20}});
    // The warning button sits left of the length label, which is itself left of the bubble.
    voiceBtn->setFrame({{timeLabel->frame().minX() - 30, 15}, {30, 30}});
}

void MyVoiceCell::playButton() { httpGetVoice(); }

void MyVoiceCell::httpGetVoice() {
    ChatVoicePlayback::play(data);
    ChatVoicePlayback::animate(*voiceImageView, DataManager::sharedManager().sendImageArr, 2, repeatCount);
}

void MyVoiceCell::voiceBtnAction() { ChatRowCells::postSendAgain(msgModel); }
