#pragma once
// An own voice message: the user's avatar at the right, a green bubble with the speaker, its
// length ("7''") beside it, and a warning button while the server has not confirmed it
// ("sendMsgAgain"). A tap on the bubble plays the voice with the sent frames, a 2-second
// cycle per whole second of the message (once for a message under a second).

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

class MyVoiceCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "myVoiceCell";

    MyVoiceCell();
    static std::shared_ptr<MyVoiceCell> create();
    static std::shared_ptr<MyVoiceCell> cellWithTableView(ui::TableView& table);
    std::string className() const override { return "MyVoiceCell"; }

    void setMsgModel(std::shared_ptr<MessageModel> row) { msgModel = std::move(row); }
    void setCellValueWithVoiceData(const store::Blob& voiceData, const std::string& headImagestr, int64_t duration,
                                   int64_t hasSend);

    // A tap on the bubble.
    void playButton();
    void httpGetVoice();
    // The warning button: "sendMsgAgain" with the row.
    void voiceBtnAction();

    // The bubble's width for a length: longer messages get longer bubbles, up to a limit.
    static double bubbleWidth(int64_t duration);

    std::shared_ptr<ui::ImageView> heaImageView;    // the avatar
    std::shared_ptr<ui::Label> timeLabel;           // the length
    std::shared_ptr<ui::ImageView> voiceImageView;  // the speaker, animated while playing
    std::shared_ptr<ui::Button> voiceBtn;           // the warning button
    store::Blob data;
    int64_t repeatCount = 0;
    DataManager* dataManager = nullptr;
    std::shared_ptr<MessageModel> msgModel;

private:
    std::shared_ptr<ui::ImageView> bubble_;
    std::shared_ptr<ui::Button> playArea_;  // clear, over the bubble
};
