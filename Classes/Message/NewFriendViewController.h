#pragma once
// Placeholder until this screen is built: shows its title.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/ViewController.h"

class NewFriendViewController : public ui::ViewController {
public:
    static std::shared_ptr<NewFriendViewController> create() { return std::make_shared<NewFriendViewController>(); }
    std::string className() const override { return "NewFriendViewController"; }
    void setData(const nlohmann::json& rows) { data_ = rows; }

protected:
    void viewDidLoad() override;

private:
    nlohmann::json data_;
};
