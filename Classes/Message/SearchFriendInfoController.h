#pragma once
// The card "详情" of a found user: avatar, nickname and "Zorbel号: ...", and the button
// "添加好友" that opens the friend-request form. It sends nothing itself.

#include <memory>

#include <nlohmann/json.hpp>

#include "Classes/Other/CustomButton.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewController.h"

class SearchFriendInfoController : public ui::ViewController {
public:
    static std::shared_ptr<SearchFriendInfoController> create() {
        return std::make_shared<SearchFriendInfoController>();
    }
    ~SearchFriendInfoController() override;
    std::string className() const override { return "SearchFriendInfoController"; }

    nlohmann::json dataDic = nlohmann::json::object();  // the found user, set before the card is pushed
    bool isSeaZbar = false;  // opened from the QR scanner: back skips the scanner

    void addAction(CustomButton& button);
    void backAction(CustomButton& button);

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::ImageView> avatar_;
};
