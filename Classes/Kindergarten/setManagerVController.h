#pragma once
// "设置管理员": the manager accounts the server lists for the signed-in manager, by nickname,
// asked once per opening; "邀请" invites further managers from the phone's contacts.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class setManagerVController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    static std::shared_ptr<setManagerVController> create() {
        auto vc = std::make_shared<setManagerVController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    std::string className() const override { return "setManagerVController"; }

    const nlohmann::json& DataArray() const { return DataArray_; }

    // Posts "managerList".
    void getManagers();
    // "邀请": the invitation of managers from the contacts.
    void completeClick();

    int numberOfRowsInSection(ui::TableView&, int) override { return int(DataArray_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }

protected:
    void viewDidLoad() override;

private:
    void createUI();

    nlohmann::json DataArray_ = nlohmann::json::array();
    std::shared_ptr<ui::TableView> tabV_;
};
