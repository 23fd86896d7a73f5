/*
 * Declares only a constructor, a factory and a class name; everything else comes from
 * AccountTextEditViewController.
 */
#pragma once
// "昵称修改": edits the account's "aNickname".

#include <memory>
#include <string>

#include "Classes/Account/AccountTextEditViewController.h"

class NickNameViewController : public AccountTextEditViewController {
public:
    NickNameViewController();
    static std::shared_ptr<NickNameViewController> create() { return std::make_shared<NickNameViewController>(); }
    std::string className() const override { return "NickNameViewController"; }
};
