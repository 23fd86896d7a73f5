/*
 * A screen controller that serves as its own table's data source and delegate, and as the delegate
 * of three edit screens. The record handed in through setDic is held in dic_, and the three
 * delegate callbacks each receive a record from those screens. Its table has two grouped sections:
 * the first holds three rows and the second holds one.
 */
#pragma once
// "园所详情": one kindergarten of the account with its name, type and address, each opening
// its edit screen, and "邀请老师" (teachers invited from the contacts). An accepted edit hands
// back the kindergarten's new record, which replaces the one shown.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Kindergarten/changAreaVControllerDelegate.h"
#include "Classes/Kindergarten/changeNameVControllerDelegate.h"
#include "Classes/Kindergarten/changeTypeVControllerDelegate.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class GardenInfoVController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public changeNameVControllerDelegate,
                              public changeTypeVControllerDelegate,
                              public changAreaVControllerDelegate {
public:
    // extendsUnderBars is set before the controller is returned, so the screen's content starts
    // below the navigation bar from its first layout.
    static std::shared_ptr<GardenInfoVController> create() {
        auto vc = std::make_shared<GardenInfoVController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    std::string className() const override { return "GardenInfoVController"; }

    void setDic(const nlohmann::json& dic) { dic_ = dic; }
    const nlohmann::json& dic() const { return dic_; }
    const std::string& nameStr() const { return nameStr_; }
    const std::string& typeStr() const { return typeStr_; }
    const std::string& areaStr() const { return areaStr_; }

    // "直营园" for type 1, "加盟园" for anything else.
    static std::string typeText(const nlohmann::json& record);
    static std::string areaText(const nlohmann::json& record);

    void getDiction(const nlohmann::json& record) override;
    void parmDicTion(const nlohmann::json& record) override;
    void getArea(const nlohmann::json& record) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    // Index paths {0,0} to {0,2} are the three rows of the first section, and {1,0} is the only
    // row of the second.
    int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 3 : 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    // Each of the two sections gets a 10-point header, which puts a gap above each group.
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    void createUI();
    void push(const std::shared_ptr<ui::ViewController>& screen);

    // dic_ starts as an empty JSON object, so dic() returns an object and never null before setDic
    // is called.
    nlohmann::json dic_ = nlohmann::json::object();
    std::shared_ptr<ui::TableView> infoTV_;
    std::string nameStr_, typeStr_, areaStr_;
};
