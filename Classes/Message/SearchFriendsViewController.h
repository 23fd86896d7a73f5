#pragma once
// Placeholder until this screen is built: shows its title.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/ViewController.h"

class SearchFriendsViewController : public ui::ViewController {
public:
    static std::shared_ptr<SearchFriendsViewController> create() { return std::make_shared<SearchFriendsViewController>(); }
    std::string className() const override { return "SearchFriendsViewController"; }
    void setData(const nlohmann::json& rows) { data_ = rows; }

protected:
    void viewDidLoad() override;

private:
    nlohmann::json data_;
};
