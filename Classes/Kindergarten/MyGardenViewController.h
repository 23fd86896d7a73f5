#pragma once
// "我的园所": the kindergartens of the account, all of a manager's ("mySchool", grouped by
// province in the reply, one list here) or the one an administrator runs ("myInstitution").
// A row opens the kindergarten's details; a manager's add button opens the creation of a
// kindergarten. The list is asked for whenever the screen comes into view, so a kindergarten
// created or changed meanwhile shows on the way back.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class MyGardenViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static std::shared_ptr<MyGardenViewController> create() {
        auto vc = std::make_shared<MyGardenViewController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    std::string className() const override { return "MyGardenViewController"; }

    // The account's manager flag as text, as the opener has it ("1": a manager; empty: none).
    void setIsManager(const std::string& flag) { isManager = flag; }
    std::string isManager;
    const nlohmann::json& GardenArray() const { return GardenArray_; }
    std::shared_ptr<ui::View> tishiView() const { return tishiView_; }

    // Posts "mySchool" for a manager, else "myInstitution".
    void getinstion();
    // The add button: the creation of a kindergarten.
    void rightBtn1Action();

    int numberOfRowsInSection(ui::TableView&, int) override { return int(GardenArray_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView& table, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool forManager() const;
    // What the institution list does differently.
    virtual bool showsAddButton() const { return forManager(); }
    virtual gfx::Rect tableFrame() const;
    virtual bool usesTenPointHeader() const { return true; }
    virtual void createTishiView();
    virtual bool listsInstitutionReply() const { return true; }
    virtual bool showsEmptyHint() const { return true; }

    std::shared_ptr<ui::View> tishiView_;

private:
    void createTV();
    void showList(const nlohmann::json& reply);

    nlohmann::json GardenArray_ = nlohmann::json::array();
    std::shared_ptr<ui::TableView> gardenTV_;
};
