#pragma once
// The cell and the height of each row of a chat, by the row's direction (isSendOrGet "send"
// or "get") and kind (messageType "0" text, "1" picture, "2" voice; "time" a separator
// whatever its direction):
//
//   "time"          TimeCell      30
//   "get",  "0"     TextCell      rendered text height + 52
//   "get",  "1"     HeImageCell   125
//   "get",  "2"     HeVoiceCell   73
//   "send", "0"     MyTextCell    rendered text height + 52
//   "send", "1"     MyImageCell   125
//   "send", "2"     MyVoiceCell   73
//   anything else   a blank cell  100
//
// Avatars and picture addresses are the image host joined with the row's paths (a path that
// would leave the host gives no address and the placeholder stays).

#include <memory>
#include <string>

#include "Classes/Message/MessageModel.h"
#include "Classes/Message/MyImageCell.h"
#include "Platform/UI/AttributedText.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class ChatRowCells {
public:
    static constexpr const char* kSendMsgAgain = "sendMsgAgain";
    static constexpr const char* kBlankReuseIdentifier = "blankChatCell";

    // The filled cell of the row. `rendered` is the row's text with emoji pictures (the text
    // cells keep it but show the plain text); `imageBlock` receives a tapped picture's bytes.
    static std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const std::shared_ptr<MessageModel>& row,
                                                         const ui::AttributedText& rendered,
                                                         const MyImageCell::ImageBlock& imageBlock);

    // The row's height; `renderedTextHeight` is the height of the row's rendered text within
    // the screen width less 130 and the height 1000 (used for text rows only).
    static double heightForRow(const MessageModel& row, double renderedTextHeight);
    // That height for the plain text of a row, in the bubbles' 15-point font, rounded up to
    // whole points as the bubbles round their text.
    static double plainTextHeight(const std::string& content);

    // "sendMsgAgain" with the row as the object (an own bubble's warning button). The object
    // is the row's address; the observer gets the row back with
    // std::static_pointer_cast<MessageModel>(const_cast<MessageModel*>(row)->shared_from_this()),
    // alive for the whole delivery.
    static void postSendAgain(const std::shared_ptr<MessageModel>& row);
};
