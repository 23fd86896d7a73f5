#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/ViewController.h"

class SearchFriendInfoController : public ui::ViewController {
public:
    static std::shared_ptr<SearchFriendInfoController> create() {
        auto screen = std::make_shared<SearchFriendInfoController>();
        return screen;
    }
    std::string className() const override { return "SearchFriendInfoController"; }

    nlohmann::json dataDic = nlohmann::json::object();  // the found account
    bool isSeaZbar = false;                              // opened from the QR scanner

protected:
    void viewDidLoad() override;
};
