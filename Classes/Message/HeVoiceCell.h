#pragma once
// A received voice message: the sender's avatar at the left, a white bubble with the speaker
// and the length beside it; the sender's nickname above it in a group chat. An unplayed
// message shows the quiet speaker ("received_1"), a played one the full speaker
// ("received_3"). A tap plays it, marks the row played (saved at once) and animates the
// received frames, a 1-second cycle per two whole seconds of the message (at least once).

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/Message/MessageModel.h"
#include "Platform/Store/Value.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class DataManager;

class HeVoiceCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "heVoiceCell";

    HeVoiceCell();
    static std::shared_ptr<HeVoiceCell> create();
    static std::shared_ptr<HeVoiceCell> cellWithTableView(ui::TableView& table);
    std::string className() const override { return "HeVoiceCell"; }

    // The row itself: its played state, nickname and classify; playing changes its isRead.
    void setModel(std::shared_ptr<MessageModel> row) { model = std::move(row); }
    void setCellValueWithVoiceData(const store::Blob& voiceData, const std::string& headImagestr, int64_t duration);

    void playButton();
    void httpGetVoice();

    std::shared_ptr<ui::ImageView> headImageView;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::ImageView> heVoiceImageView;  // the speaker
    std::shared_ptr<ui::Label> nameLabel;
    store::Blob data;
    int64_t repeatCount = 0;
    DataManager* dataManager = nullptr;
    std::shared_ptr<MessageModel> model;

private:
    std::shared_ptr<ui::ImageView> bubble_;
    std::shared_ptr<ui::Button> playArea_;
};
