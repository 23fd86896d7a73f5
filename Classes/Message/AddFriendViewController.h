#pragma once
// Placeholder until the friend-request form "好友验证" is built: shows its title.

#include <memory>

#include <nlohmann/json.hpp>

#include "Platform/UI/ViewController.h"

class AddFriendViewController : public ui::ViewController {
public:
    static std::shared_ptr<AddFriendViewController> create() { return std::make_shared<AddFriendViewController>(); }
    std::string className() const override { return "AddFriendViewController"; }

    nlohmann::json dataDic = nlohmann::json::object();  // the found user

protected:
    void viewDidLoad() override;
};
