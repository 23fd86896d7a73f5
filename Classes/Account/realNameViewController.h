#pragma once
// "真实姓名修改": edits the account's "aRealname".

#include <memory>
#include <string>

#include "Classes/Account/AccountTextEditViewController.h"

class realNameViewController : public AccountTextEditViewController {
public:
    realNameViewController();
    static std::shared_ptr<realNameViewController> create() { return std::make_shared<realNameViewController>(); }
    std::string className() const override { return "realNameViewController"; }
};
