#pragma once
// "修改主班老师": the kindergarten's teachers; a tap closes the picker and asks the server to
// make that teacher the class's main teacher. The class teacher screen hears the new name
// only when the server agreed.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/SchoolClass/changTearchVControllerDelegate.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class changTearchVController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static std::shared_ptr<changTearchVController> create() { return std::make_shared<changTearchVController>(); }
    std::string className() const override { return "changTearchVController"; }

    void setGardenTeaArray(const nlohmann::json& rows);
    void setClasId(const std::string& clasId) { clasId_ = clasId; }
    void setDelegate(const std::weak_ptr<changTearchVControllerDelegate>& d) { delegate_ = d; }

    // Posts "updateClassTeacher" with the teacher's account id; `name` goes to the delegate
    // when the server agrees.
    void changeTearchWithId(const std::string& teacherId, const std::string& name);

    int numberOfRowsInSection(ui::TableView&, int) override { return int(gardenTeaArray_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    nlohmann::json gardenTeaArray_ = nlohmann::json::array();
    std::string clasId_;
    std::weak_ptr<changTearchVControllerDelegate> delegate_;
    bool sending_ = false;
};
