#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class MessageContainerViewController : public ui::ViewController {
public:
    static std::shared_ptr<MessageContainerViewController> create() { return std::make_shared<MessageContainerViewController>(); }
    std::string className() const override { return "MessageContainerViewController"; }

protected:
    void viewDidLoad() override;
};
