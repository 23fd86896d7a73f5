#pragma once
// An empty screen of the class screens: loading its view adds nothing to what every screen
// has. Nothing opens it yet.

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class InvitationVController : public ui::ViewController {
public:
    static std::shared_ptr<InvitationVController> create() { return std::make_shared<InvitationVController>(); }
    std::string className() const override { return "InvitationVController"; }
};
