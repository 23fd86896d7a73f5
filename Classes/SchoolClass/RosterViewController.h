/*
 * Declares the roster screen controller. The opener hands it a class number through setClassID.
 * The view-building methods and showList, which takes a JSON reply, fill the roster table that
 * rosterTableView exposes.
 */
#pragma once
// "班级名册": the pupils of one class with photo, name, birth date and the "已绑定" badge.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/SchoolClass/RosterTableView.h"
#include "Classes/SchoolClass/StudentListModel.h"
#include "Platform/UI/ViewController.h"

class RosterViewController : public ui::ViewController {
public:
    static std::shared_ptr<RosterViewController> create() { return std::make_shared<RosterViewController>(); }
    std::string className() const override { return "RosterViewController"; }

    void setClassID(int32_t classID) { classID_ = classID; }
    int32_t classID() const { return classID_; }
    std::shared_ptr<RosterTableView> rosterTableView() const { return rosterTableView_; }

protected:
    void viewDidLoad() override;

private:
    void createTishiView();
    void _initViews();
    void showList(const nlohmann::json& reply);

    // Stays 0 until setClassID is called.
    int32_t classID_ = 0;
    std::shared_ptr<RosterTableView> rosterTableView_;
    std::shared_ptr<ui::View> tishiView_;
};
