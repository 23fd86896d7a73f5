#pragma once
// One friend request: the asker's avatar and nickname, "请求与您成为小伙伴...", its time
// (hour and minute today, else month and day), and while it waits for an answer a red dot
// with the buttons "拒绝" and "同意"; once answered the state "已同意" or "已拒绝".

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Message/AgreeNewFriendDelegate.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"

class NewFriendCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CellId";
    NewFriendCell();
    static std::shared_ptr<NewFriendCell> create();
    std::string className() const override { return "NewFriendCell"; }

    nlohmann::json dataDic = nlohmann::json::object();  // the request shown
    int64_t row = 0;                                     // its index in the list
    std::weak_ptr<AgreeNewFriendDelegate> delegate;
    std::string toDayStr;  // "yyyy-MM-dd" when the cell was made

    std::shared_ptr<ui::ImageView> headerImgView;
    std::shared_ptr<ui::View> redLightImgView;
    std::shared_ptr<ui::Label> nickNameLabel, extraLabel, timeLable, agreeLabel;
    std::shared_ptr<ui::Button> disAgreeButton, agreeButton;

    void agreeAction(ui::Button& button);
    void disAgreeAction(ui::Button& button);

    // The time of a request made at `createTime` ("yyyy-MM-dd HH:mm:ss"): "09时05分" on
    // `today`, else "03月14日"; empty for a text of another form.
    static std::string timeText(const std::string& createTime, const std::string& today);

    void layoutSubviews() override;

private:
    std::string shownAvatar_;
};
