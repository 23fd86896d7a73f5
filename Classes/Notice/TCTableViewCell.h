#pragma once
// One row of the class message list, built once from its layout (TCCalculateFrame): the
// poster's avatar, the title, the text, the photo grid, the time, "来自于" and the poster's
// nickname, "删除" on the user's own messages, the reply button with the number of replies and
// the reply lines. Taps go to the list through TCTableViewCellDelegate.

#include <memory>
#include <string>
#include <vector>

#include "Classes/Notice/LYPhotoView.h"
#include "Classes/Notice/TCCalculateFrame.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"

class TCTableViewCell;

class TCTableViewCellDelegate {
public:
    virtual ~TCTableViewCellDelegate() = default;
    // The reply button (tag 1000) or a reply's name (tag = the reply's index) was tapped.
    virtual void commClickCell(TCTableViewCell& cell, ui::Button& button) = 0;
    virtual void deleteClickCell(TCTableViewCell& cell, ui::Button& button) = 0;
    // A thumbnail was tapped; `urls` are the message's full-size photo addresses.
    virtual void pictureCell(TCTableViewCell& cell, ui::GestureRecognizer& tap, const std::vector<std::string>& urls) = 0;
};

class TCTableViewCell : public ui::TableViewCell, public LYPhotoViewDelegate {
public:
    static constexpr int kReplyButtonTag = 1000;

    explicit TCTableViewCell(std::shared_ptr<TCCalculateFrame> frame);
    static std::shared_ptr<TCTableViewCell> initWithLYMultiPicture(std::shared_ptr<TCCalculateFrame> frame);
    std::string className() const override { return "TCTableViewCell"; }

    // The text of the time label for a message time ("yyyy-MM-dd HH:mm:ss", China time) seen
    // at `now`: "上午 09:05" / "下午 01:05" today, "昨天 08:05", "前天 08:05", else the date;
    // "" for an unreadable time.
    static std::string timeText(const std::string& cmCreateTime, fnd::Date now);

    std::shared_ptr<TCCalculateFrame> tcCf;
    std::string mesStr;  // the row's message id
    std::weak_ptr<TCTableViewCellDelegate> delegate;

    std::shared_ptr<ui::ImageView> imageV;
    std::shared_ptr<ui::Label> titleLable, contentLable, timeLable, comeLabel;
    std::shared_ptr<ui::Button> deletebtn;  // null on other people's messages
    std::shared_ptr<ui::Button> comments;
    std::shared_ptr<LYPhotoView> photo;
    std::shared_ptr<ui::ImageView> replImageV;  // null without replies

    void imageTappedByController(ui::GestureRecognizer& tap) override;

private:
    void build();
    void addReplyLines();
    void replyTapped(ui::Button& button);
    void deleteTapped(ui::Button& button);
};
