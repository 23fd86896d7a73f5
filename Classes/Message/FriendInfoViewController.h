#pragma once
// The person card "好友详情": avatar, nickname and "Zorbel号". A friend (relation 2 or 3) gets
// "发消息" (the private chat) and "解除好友" (ends the friendship and deletes the chat with the
// person on this device); a person who is no friend (0 or 1) gets "添加好友", which sends a
// friend request with a fixed greeting; any other relation only "解除好友". After a
// successful request the card stays a second for the toast, then the tab returns to its
// first screen, unless the card has been left by then.

#include <memory>
#include <string>

#include "Classes/Message/FriendInfoModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewController.h"

class FriendInfoViewController : public ui::ViewController {
public:
    static std::shared_ptr<FriendInfoViewController> create() { return std::make_shared<FriendInfoViewController>(); }
    std::string className() const override { return "FriendInfoViewController"; }

    static constexpr const char* kAskText = "请求与您成为小伙伴..";

    // The person shown; the card keeps its values, so a reload of the friends list that
    // replaces the kept row while the card is open changes nothing here.
    void setModel(const std::shared_ptr<FriendInfoModel>& row);
    std::shared_ptr<FriendInfoModel> model() const { return model_; }

    struct Person {
        int64_t acoundId = 0;
        int64_t asRelation = 0;
        std::string ahImgNormal, aNickname, aUsername, aUnionCode;
    };
    const Person& person() const { return person_; }

    // The relation classes of asRelation.
    static bool isFriend(int64_t relation) { return relation == 2 || relation == 3; }
    static bool isStranger(int64_t relation) { return relation == 0 || relation == 1; }

    void sendAction();
    // "添加好友" or "解除好友", by the same relation test as the button's title.
    void deleAction();

protected:
    void viewDidLoad() override;

private:
    void addFriend();
    void endFriendship();
    // After a successful request: a second for the toast, then the tab's first screen.
    void returnToRootLater();

    std::shared_ptr<FriendInfoModel> model_;
    Person person_;
    std::shared_ptr<ui::ImageView> avatar_;
    bool requestInFlight_ = false;
};
