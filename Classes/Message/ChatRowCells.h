#pragma once
// The cell and the height of each row of a chat, by the row's direction (isSendOrGet "send"
// or "get") and kind (messageType "0" text, "1" picture, "2" voice; "time" a separator
// whatever its direction):
//
//   "time"          TimeCell      30
//   "get",  "0"     TextCell      text height + 52 + 20
//   "get",  "1"     HeImageCell   125 + 20
//   "get",  "2"     HeVoiceCell   73 (+ 20 in a group chat)
//   "send", "0"     MyTextCell    text height + 52
//   "send", "1"     MyImageCell   125
//   "send", "2"     MyVoiceCell   73
//   anything else   a blank cell  100
//
// A received bubble that has the sender's name above it starts kNameLine points lower than
// an own one, so its row is that much taller: every bubble is drawn whole, with the same gap
// below it as an own bubble of its kind. The text height is the taller of the rendered text
// (emoji codes as pictures) and the plain text the bubble shows (ChatText::height); a text
// row's bubble shows ChatText::shown.
//
// Avatars and picture addresses are the image host joined with the row's paths (a path that
// would leave the host gives no address and the placeholder stays).

#include <memory>
#include <string>

#include "Classes/Message/ChatTextRows.h"
#include "Classes/Message/MessageModel.h"
#include "Classes/Message/MyImageCell.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class ChatRowCells {
public:
    static constexpr const char* kSendMsgAgain = "sendMsgAgain";
    static constexpr const char* kBlankReuseIdentifier = "blankChatCell";
    // The line of the sender's name above a received bubble.
    static constexpr double kNameLine = 20;

    // The filled cell of the row. `text` is what a text row shows (ChatTextRows; the text
    // cells show its plain text, ChatText::shown, at ChatText::size); `imageBlock` receives a
    // tapped picture's bytes.
    static std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const std::shared_ptr<MessageModel>& row,
                                                         const ChatText& text, const MyImageCell::ImageBlock& imageBlock);

    // The row's height; `textHeight` is a text row's ChatText::height (used for text rows only).
    static double heightForRow(const MessageModel& row, double textHeight);
    // Whether the row's cell shows the sender's name above the bubble: every received text and
    // picture, and a received voice message outside a private chat (classify other than "0").
    static bool namesSender(const MessageModel& row);
    // That height for the plain text of a row, in the bubbles' 15-point font, rounded up to
    // whole points as the bubbles round their text.
    static double plainTextHeight(const std::string& content);

    // "sendMsgAgain" with the row as the object (an own bubble's warning button). The object
    // is the row's address; the observer gets the row back with
    // std::static_pointer_cast<MessageModel>(const_cast<MessageModel*>(row)->shared_from_this()),
    // alive for the whole delivery.
    static void postSendAgain(const std::shared_ptr<MessageModel>& row);
};
