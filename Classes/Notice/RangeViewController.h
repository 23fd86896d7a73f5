#pragma once
// "权限限制": who may see a new class message. Two fixed rows ("全班可见", "指定学员可见") over
// the pupils of the class ("queryStudentList"); a tap edits DataManager's rangeArr at once (the
// whole class empties it, a pupil is added or taken out) and every mark follows the list. The
// post screen below reads the list when it sends.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class RangeViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<RangeViewController> create() { return std::make_shared<RangeViewController>(); }
    std::string className() const override { return "RangeViewController"; }

    void setClassID(int classId) { classID = classId; }
    int classID = 0;
    const std::vector<std::string> nameArr{"全班可见", "指定学员可见"};
    nlohmann::json classRosterArr = nlohmann::json::array();

    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

    // Table.
    int numberOfRowsInSection(ui::TableView&, int) override { return int(classRosterArr.size()) + 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 50; }
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

    // The reader id of a pupil record: its "stuId" as text; "" when it has none (missing,
    // null, a list or an object), and such a pupil cannot be chosen.
    static std::string readerId(const nlohmann::json& pupil);

protected:
    void viewDidLoad() override;

private:
    void takeRoster(const nlohmann::json& reply);

    std::shared_ptr<ui::TableView> tableView_;
};
