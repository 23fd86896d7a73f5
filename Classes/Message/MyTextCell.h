#pragma once
// An own text message: the user's avatar at the right and the text in a green bubble ending
// beside it; while the server has not confirmed the message, a warning button left of the
// bubble offers to send it again ("sendMsgAgain").

#include <memory>
#include <string>

#include "Classes/Message/MessageModel.h"
#include "Platform/UI/AttributedText.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class MyTextCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MyTextCell";
    explicit MyTextCell(const std::string& reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<MyTextCell> create();
    static std::shared_ptr<MyTextCell> MyTextCellWithTableView(ui::TableView& table);
    std::string className() const override { return "MyTextCell"; }

    // `rendered` is not used: the bubble shows `content` as plain text, `textSize` its size in
    // the bubble (ChatBubbleStyle::textSize). The warning button shows unless `hasSend` is 1.
    void setCellValue(const ui::AttributedText& rendered, const std::string& headImageStr, int64_t hasSend,
                      const std::string& content, gfx::Size textSize);
    void setMsgModel(std::shared_ptr<MessageModel> row) { msgModel = std::move(row); }

    // The warning button: "sendMsgAgain" with the row.
    void textBtn();

    std::shared_ptr<ui::ImageView> iconImage;
    std::shared_ptr<ui::Button> textContentImage;  // the bubble
    std::shared_ptr<ui::Label> textContentLable;
    std::shared_ptr<ui::Button> againSendBtn;
    std::shared_ptr<MessageModel> msgModel;
};
