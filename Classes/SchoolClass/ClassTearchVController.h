#pragma once
// "班级老师": the class's main teacher ("主班老师") and its other teachers ("其他老师"), from the
// class record; loads the teachers of the class's kindergarten for the two pickers and shows
// a changed name once the server has agreed to the change.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/SchoolClass/ChangeViceTeachVControllerDelegate.h"
#include "Classes/SchoolClass/changTearchVControllerDelegate.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class ClassTearchVController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public changTearchVControllerDelegate,
                               public ChangeViceTeachVControllerDelegate {
public:
    static std::shared_ptr<ClassTearchVController> create() { return std::make_shared<ClassTearchVController>(); }
    std::string className() const override { return "ClassTearchVController"; }

    void setTearchArray(const nlohmann::json& tearchArray) { tearchArray_ = tearchArray; }
    void setClassIdStr(const std::string& classIdStr) { classIdStr_ = classIdStr; }

    // Posts "schoolTeacherList" for the class's kindergarten.
    void getDataArray();

    const std::optional<std::string>& mianStr() const { return mianStr_; }
    const std::string& viceStr() const { return viceStr_; }
    const nlohmann::json& teaArray() const { return teaArray_; }

    void getTearchName(const std::string& name) override;
    void getViceTeacher(const std::string& names) override;

    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    void readTeachers();

    nlohmann::json tearchArray_ = nlohmann::json::array();
    std::string classIdStr_;
    std::optional<std::string> mianStr_;
    std::string viceStr_;
    std::vector<std::string> viceNames_;
    std::optional<std::string> scholIdStr_;
    nlohmann::json teaArray_ = nlohmann::json::array();
    bool teaArrayArrived_ = false;
    std::shared_ptr<ui::TableView> tableView_;
};
