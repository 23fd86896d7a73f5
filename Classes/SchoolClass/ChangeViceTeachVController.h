#pragma once
// "修改其他老师": the kindergarten's teachers with a mark per chosen row. It starts with the
// class's current other teachers chosen, so "完成" keeps every teacher the user did not touch;
// "完成" closes the picker and sends the chosen set. The class teacher screen hears the new
// names only when the server agreed.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/SchoolClass/ChangeViceTeachVControllerDelegate.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class ChangeViceTeachVController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static std::shared_ptr<ChangeViceTeachVController> create() { return std::make_shared<ChangeViceTeachVController>(); }
    std::string className() const override { return "ChangeViceTeachVController"; }

    void setViceTeachArray(const nlohmann::json& rows);
    // The names of the class's other teachers now; their rows start chosen, in this order.
    void setCurrentTeachers(const std::vector<std::string>& names) { currentTeachers_ = names; }
    void setClasId(const std::string& clasId) { clasId_ = clasId; }
    void setDelegate(const std::weak_ptr<ChangeViceTeachVControllerDelegate>& d) { delegate_ = d; }

    // Indexes into the teacher rows, in the order they were chosen.
    const std::vector<size_t>& mutTeachArray() const { return mutTeachArray_; }

    // "完成".
    void btnClick();
    // Posts "updateClassTeacher" with the account ids joined by ","; `names` go to the
    // delegate when the server agrees.
    void changeTearchWithId(const std::string& ids, const std::string& names);

    int numberOfRowsInSection(ui::TableView&, int) override { return int(viceTeachArray_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    bool isChosen(size_t row) const;

    nlohmann::json viceTeachArray_ = nlohmann::json::array();
    std::vector<std::string> currentTeachers_;
    std::string clasId_;
    std::weak_ptr<ChangeViceTeachVControllerDelegate> delegate_;
    std::vector<size_t> mutTeachArray_;
    std::shared_ptr<ui::TableView> tableView_;
    bool sending_ = false;
};
