#pragma once
// "修改Zorbel号": edits the account's "aUsername".

#include <memory>
#include <string>

#include "Classes/Account/AccountTextEditViewController.h"

class UserNameViewController : public AccountTextEditViewController {
public:
    UserNameViewController();
    static std::shared_ptr<UserNameViewController> create() { return std::make_shared<UserNameViewController>(); }
    std::string className() const override { return "UserNameViewController"; }
};
