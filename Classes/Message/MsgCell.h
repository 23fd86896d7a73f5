#pragma once
// One row of the conversation list: the partner's avatar (a group's icon "ic_launcher"), a
// red unread dot over its corner, the name, the last message ("[图片]", "[语音]", or
// "暂无消息" when there is none) and its time: hour and minute when it is from today, else
// month and day.

#include <memory>
#include <string>

#include "Classes/Message/MessageListModel.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"

class MsgCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "msgcell";
    MsgCell();
    static std::shared_ptr<MsgCell> create() { return std::make_shared<MsgCell>(); }
    std::string className() const override { return "MsgCell"; }

    std::shared_ptr<MessageListModel> model;
    void setModel(const std::shared_ptr<MessageListModel>& row);

    std::shared_ptr<ui::ImageView> headerImgView;
    std::shared_ptr<ui::View> redLightImgView;
    std::shared_ptr<ui::Label> nickNameLabel;
    std::shared_ptr<ui::Label> extraLabel;
    std::shared_ptr<ui::Label> timeLable;
    std::shared_ptr<ui::ImageView> lineImageView;
    std::string todayStr;  // "yyyy-MM-dd" when the cell was made

    // The last-message text of a row of that kind: "[图片]", "[语音]", the text, "暂无消息". The
    // one-line label shows no more of a text than its first line, so a long text gives only
    // that, and at most kMostPreviewBytes of it: a label that lays out no more than it shows.
    static std::string lastMessageText(const std::string& messageType, const std::string& textStr);
    static constexpr size_t kMostPreviewBytes = 256;
    // The time label: "HH:mm" for a moment on `today` ("yyyy-MM-dd"), else "MM/dd".
    static std::string timeText(fnd::Date moment, const std::string& today);

    void layoutSubviews() override;

private:
    std::string shownAvatar_;
};
