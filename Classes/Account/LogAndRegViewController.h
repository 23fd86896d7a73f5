#pragma once
// The start screen: logo, product name and the "登录" button that presents the login form.
// The window's root whenever nobody is signed in.

#include <memory>
#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/ViewController.h"

class LogAndRegViewController : public ui::ViewController {
public:
    static std::shared_ptr<LogAndRegViewController> create() { return std::make_shared<LogAndRegViewController>(); }
    std::string className() const override { return "LogAndRegViewController"; }

    // Presents a new navigation controller around a new login form.
    void logClick();
    // Presents the registration form; no control calls it.
    void regClick();

    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::Button> logBtn;
    std::shared_ptr<ui::Button> regBtn;  // never created

protected:
    void viewDidLoad() override;
};
