/*
 * Builds the received-voice row by hand from bubble-style pieces: avatar, bubble, speaker, length
 * label and a play area. create() wires the play area's tap. The setter reads the model for the
 * played icon, the chat kind and the nickname, so setModel goes first. With no model the row shows
 * as an unplayed group message with an empty name. The setter then lays the pieces out by the
 * message's length, and a tap plays the data it stored.
 */
#include "Classes/Message/HeVoiceCell.h"

#include <algorithm>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatRowCells.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/ChatVoicePlayback.h"
#include "Classes/Message/MyVoiceCell.h"

HeVoiceCell::HeVoiceCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    ChatBubbleStyle::prepareCell(*this);
    headImageView = ChatBubbleStyle::avatarView();
    headImageView->setFrame({{10, 10}, {40, 40}});
    // The name label is created but not added here; the setter adds it only in group chats.
    nameLabel = ui::Label::create({{55, 10}, {200, 20}});
    nameLabel->setFont(ChatBubbleStyle::nameFont());
    bubble_ = ui::ImageView::create(ChatBubbleStyle::bubble("chatfrom_bg_normal"));
    heVoiceImageView = ui::ImageView::create(gfx::Image::named("received_1"));
    timeLabel = ChatBubbleStyle::lengthLabel();
    playArea_ = ui::Button::create();
    for (const std::shared_ptr<ui::View>& view :
         {std::shared_ptr<ui::View>(headImageView), std::shared_ptr<ui::View>(bubble_),
          std::shared_ptr<ui::View>(heVoiceImageView), std::shared_ptr<ui::View>(timeLabel),
          std::shared_ptr<ui::View>(playArea_)})
        contentView()->addSubview(view);
}

std::shared_ptr<HeVoiceCell> HeVoiceCell::create() {
    auto cell = std::make_shared<HeVoiceCell>();
    cell->playArea_->addAction(
        [weak = cell->weakSelf<HeVoiceCell>()](ui::Control&) {
            if (auto self = weak.lock()) self->playButton();
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

std::shared_ptr<HeVoiceCell> HeVoiceCell::cellWithTableView(ui::TableView& table) {
    return ChatBubbleStyle::reusedOrNew<HeVoiceCell>(table);
}

void HeVoiceCell::setCellValueWithVoiceData(const store::Blob& voiceData, const std::string& headImagestr,
                                            int64_t duration) {
    // Integer halving: 7 seconds gives 3 animation cycles, 8 seconds gives 4.
    repeatCount = duration / 2;
    data = voiceData;
    dataManager = &DataManager::sharedManager();
    ChatBubbleStyle::showAvatar(headImageView, headImagestr, "01_179");
    timeLabel->setText(std::to_string(duration) + "''");
    // A reused cell may still be animating from its previous row, so the animation is stopped
    // before the still icon is set.
    heVoiceImageView->stopAnimating();
    // Only an isRead of exactly 1 counts as played; a missing model counts as unplayed.
    const bool played = model && model->isRead() == 1;
    heVoiceImageView->setImage(gfx::Image::named(played ? "received_3" : "received_1"));

    // In a private chat there is no name and the speaker sits 20 points below the top.
    const bool privateChat = model && model->classify() == "0";
    if (privateChat) {
        // The label is removed rather than hidden, so a reused group cell carries no name into a
        // private row. The superview check below keeps repeated configuring from adding it twice.
        nameLabel->removeFromSuperview();
    } else {
        nameLabel->setText(model ? model->userNickname() : std::string());
        if (!nameLabel->superview()) contentView()->addSubview(nameLabel);
    }
    // Below the name in a group chat, whose line makes the row taller.
    const double speakerTop = privateChat ? 20 : 20 + ChatRowCells::kNameLine;
    // The width comes from MyVoiceCell::bubbleWidth, so sent and received bubbles of the same
    // length match.
    const gfx::Rect bubble{{58, speakerTop - 10}, {MyVoiceCell::bubbleWidth(duration), 40}};
    bubble_->setFrame(bubble);
    // The play area takes the bubble's frame, so the whole bubble is tappable.
    playArea_->setFrame(bubble);
    heVoiceImageView->setFrame({{bubble.minX() + 18, speakerTop}, {20, 20}});
    timeLabel->setFrame({{bubble.maxX() + 5, speakerTop}, {40, 20}});
}

void HeVoiceCell::playButton() { httpGetVoice(); }

void HeVoiceCell::httpGetVoice() {
    // Plays the blob kept by the setter, then marks the model played through the current store, so
    // the next configuring of this row shows received_3.
    ChatVoicePlayback::play(data);
    if (model) ChatStore::current().markPlayed(*model);
    heVoiceImageView->setImage(gfx::Image::named("received_3"));
    // Uses the frames from DataManager's getImageArr, one cycle per second, repeatCount times.
    ChatVoicePlayback::animate(*heVoiceImageView, DataManager::sharedManager().getImageArr, 1, repeatCount);
}
