/*
 * Maps each chat row to one of seven cell kinds through `kindOf`, then fills the matching cell.
 * Null rows and rows `kindOf` cannot place get a reusable blank cell. `cellForRow` and
 * `namesSender` both go through `kindOf`. `heightForRow` reads `messageType` directly and uses
 * `namesSender` only for the name line. Avatar and picture addresses come from
 * `DataManager::imageAddress`.
 */
#include "Classes/Message/ChatRowCells.h"

#include <cmath>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/HeImageCell.h"
#include "Classes/Message/HeVoiceCell.h"
#include "Classes/Message/MyTextCell.h"
#include "Classes/Message/MyVoiceCell.h"
#include "Classes/Message/TextCell.h"
#include "Classes/Message/TimeCell.h"
#include "Classes/Other/NSString+Help.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace {

enum class RowKind { Time, HisText, HisPicture, HisVoice, MyText, MyPicture, MyVoice, Unknown };

// "time" is checked before the direction, so a separator is Time whatever `isSendOrGet` holds. Any
// other row needs "send" or "get", and a type other than "0", "1" or "2", to avoid Unknown.
RowKind kindOf(const MessageModel& row) {
    const std::string type = row.messageType();
    if (type == "time") return RowKind::Time;
    const std::string direction = row.isSendOrGet();
    const bool mine = direction == "send";
    if (!mine && direction != "get") return RowKind::Unknown;
    if (type == "0") return mine ? RowKind::MyText : RowKind::HisText;
    if (type == "1") return mine ? RowKind::MyPicture : RowKind::HisPicture;
    if (type == "2") return mine ? RowKind::MyVoice : RowKind::HisVoice;
    return RowKind::Unknown;
}

// Reuses a blank cell when the table has one; a new cell gets the bubble style once, when it is
// created.
std::shared_ptr<ui::TableViewCell> blankCell(ui::TableView& table) {
    if (auto cell = table.dequeueReusableCellWithIdentifier(ChatRowCells::kBlankReuseIdentifier)) return cell;
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, ChatRowCells::kBlankReuseIdentifier);
    ChatBubbleStyle::prepareCell(*cell);
    return cell;
}

}  // namespace

std::shared_ptr<ui::TableViewCell> ChatRowCells::cellForRow(ui::TableView& table,
                                                           const std::shared_ptr<MessageModel>& row,
                                                           const ChatText& text,
                                                           const MyImageCell::ImageBlock& imageBlock) {
    if (!row) return blankCell(table);
    const auto& dataManager = DataManager::sharedManager();
    // The avatar address is worked out for every non-null row, including time rows that do not use
    // it.
    const std::string avatar = dataManager.imageAddress(row->userImgNormal());
    switch (kindOf(*row)) {
        case RowKind::Time: {
            auto cell = TimeCell::cellWithTableView(table);
            cell->timeLabel->setText(row->textDateStr());
            return cell;
        }
        case RowKind::HisText: {
            auto cell = TextCell::TextCellWithTableView(table);
            cell->setCellValue(text.rendered, avatar, row->userNickname(), row->classify(), text.shown, text.size);
            return cell;
        }
        case RowKind::HisPicture: {
            auto cell = HeImageCell::cellWithTableView(table);
            cell->setCellValueWithSmallStr(dataManager.imageAddress(row->imageSmallUri()),
                                           dataManager.imageAddress(row->imageUri()), row->imageData(), avatar, 1,
                                           row->classify(), row->userNickname());
            cell->setButtonImageBlock(imageBlock);
            return cell;
        }
        case RowKind::HisVoice: {
            auto cell = HeVoiceCell::cellWithTableView(table);
            cell->setModel(row);
            cell->setCellValueWithVoiceData(row->voiceData(), avatar, row->duration());
            return cell;
        }
        case RowKind::MyText: {
            auto cell = MyTextCell::MyTextCellWithTableView(table);
            cell->setCellValue(text.rendered, avatar, row->hasSend(), text.shown, text.size);
            cell->setMsgModel(row);
            return cell;
        }
        case RowKind::MyPicture: {
            auto cell = MyImageCell::cellWithTableView(table);
            cell->setCellValueWithSmallStr(dataManager.imageAddress(row->imageSmallUri()),
                                           dataManager.imageAddress(row->imageUri()), row->imageData(), avatar,
                                           row->hasSend(), {});
            cell->setMsgModel(row);
            cell->setButtonImageBlock(imageBlock);
            return cell;
        }
        case RowKind::MyVoice: {
            auto cell = MyVoiceCell::cellWithTableView(table);
            cell->setMsgModel(row);
            cell->setCellValueWithVoiceData(row->voiceData(), avatar, row->duration(), row->hasSend());
            return cell;
        }
        case RowKind::Unknown: break;
    }
    // Unknown rows fall out of the switch to the same blank cell as a null row.
    return blankCell(table);
}

bool ChatRowCells::namesSender(const MessageModel& row) {
    switch (kindOf(row)) {
        case RowKind::HisText:
        case RowKind::HisPicture: return true;
        // Received text and picture rows return true whatever their `classify`; a received voice
        // row needs `classify` other than "0".
        case RowKind::HisVoice: return row.classify() != "0";
        default: return false;
    }
}

// Example: a received text row with `textHeight` 40 gives 40 + 52 + 20 = 112, and the same text
// sent gives 92. A "0" row whose direction is neither "send" nor "get" gets 40 + 52 with no name
// line, though its cell is blank.
double ChatRowCells::heightForRow(const MessageModel& row, double textHeight) {
    const std::string type = row.messageType();
    if (type == "time") return 30;
    const double nameLine = namesSender(row) ? kNameLine : 0;
    if (type == "0") return textHeight + 52 + nameLine;
    if (type == "1") return 125 + nameLine;
    if (type == "2") return 73 + nameLine;
    // Only types other than "time", "0", "1" and "2" reach this height.
    return 100;
}

double ChatRowCells::plainTextHeight(const std::string& content) {
    // Measured at the bubble's text width with a 1000-point height bound; `ceil` turns a measured
    // 37.2 into 38.
    return std::ceil(
        NSString_Help::sizeWithFont(content, ChatBubbleStyle::textFont(), {ChatBubbleStyle::textWidth(), 1000}).height);
}

void ChatRowCells::postSendAgain(const std::shared_ptr<MessageModel>& row) {
    if (!row) return;
    // A null row posts nothing, so observers never receive a null object. Only the raw address is
    // posted.
    fnd::NotificationCenter::defaultCenter().post(kSendMsgAgain, row.get());
}
