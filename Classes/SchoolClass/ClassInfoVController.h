#pragma once
// "班级详情": one class record as a list sent it, in eight rows; "班级二维码" opens the class QR
// picture and "带班老师" the class teachers.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class ClassInfoVController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    static std::shared_ptr<ClassInfoVController> create() { return std::make_shared<ClassInfoVController>(); }
    std::string className() const override { return "ClassInfoVController"; }

    void setDict(const nlohmann::json& dict) { dict_ = dict; }
    const nlohmann::json& dict() const { return dict_; }

    int numberOfRowsInSection(ui::TableView&, int) override { return 8; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    nlohmann::json dict_ = nlohmann::json::object();
    std::shared_ptr<ui::TableView> tableView_;
};
