#pragma once
// "班级": the classes of one kindergarten, asked again every time the screen comes into view;
// its add button opens the class creation form and a row opens the class detail.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class ClassListVController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    static std::shared_ptr<ClassListVController> create() { return std::make_shared<ClassListVController>(); }
    std::string className() const override { return "ClassListVController"; }

    void setSchIdStr(const std::string& schIdStr) { schIdStr_ = schIdStr; }
    const std::string& schIdStr() const { return schIdStr_; }
    const nlohmann::json& ClassArray() const { return ClassArray_; }
    std::shared_ptr<ui::TableView> tabV() const { return tabV_; }

    // Posts "queryClassList" for the kindergarten.
    void classArrayData();
    // The add button: a new class creation form.
    void rightClick();

    int numberOfRowsInSection(ui::TableView&, int) override { return int(ClassArray_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::string schIdStr_;
    nlohmann::json ClassArray_ = nlohmann::json::array();
    std::shared_ptr<ui::TableView> tabV_;
};
