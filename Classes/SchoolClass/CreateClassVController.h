#pragma once
// "创建班级": kindergarten, grade, term, class size, teacher, course period and class name of
// a new class. "下一步" checks that everything is there and hands the values to the course
// calendar, which creates the class.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/TCChooseRegionViewControllerDelegate.h"
#include "Classes/SchoolClass/GradeTearchVController.h"
#include "Classes/SchoolClass/SemesterVController.h"
#include "Classes/SchoolClass/seleteNianjiVController.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class CreateClassVController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::TextFieldDelegate,
                               public TCChooseRegionViewControllerDelegate,
                               public seleteNianjiVControllerDelegate,
                               public SemesterVControllerDelegate,
                               public GradeTearchVControllerDelage {
public:
    static std::shared_ptr<CreateClassVController> create() { return std::make_shared<CreateClassVController>(); }
    std::string className() const override { return "CreateClassVController"; }

    // Choices (0: nothing chosen yet).
    int32_t schoolID = 0;
    std::string schoolName;
    int32_t schShengID = 0;
    int32_t gradeID = 0;
    std::string gradeName;
    int32_t SemesterID = 0;
    std::string SemesterName;
    int64_t tearchID = 0;
    std::string tearchStr;

    std::shared_ptr<ui::TextField> classNameTF, studentsNumbTF, startTimeTF, endTimeTF;
    std::shared_ptr<ui::DatePicker> datePicker, endPicker;
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

    // "下一步".
    void nextStep();
    // The class form the course calendar receives.
    nlohmann::json classForm() const;

    // Kindergarten chooser, pickers.
    void viewControllerWithRegionViewController(TCChooseRegionViewController&, int32_t schoolId,
                                                const std::string& scoolName) override;
    void getSchoolInfo(int32_t schProvinceId) override;
    void getNianjiDiction(const nlohmann::json& gradeRow) override;
    void getSemester(const nlohmann::json& termRow) override;
    void getTearchArray(const nlohmann::json& teacherRow) override;

    // Fields.
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange, const std::string&) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 1 : 7; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 10 : 35; }
    double heightForFooterInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    std::shared_ptr<ui::TextField> makeField();
    // The date sheet of a date field: a toolbar ("取消", "确定") over the date wheels.
    std::shared_ptr<ui::View> makeDateSheet(const std::shared_ptr<ui::DatePicker>& picker,
                                            const std::shared_ptr<ui::TextField>& field);
    bool isDateField(const ui::TextField& field) const;
    // Shows a date sheet with the table's `row` of section 1 above it.
    void showDateSheet(ui::View& sheet, int row);
    void requestInstitution();
    void showInstitution(const nlohmann::json& reply);
    void push(const std::shared_ptr<ui::ViewController>& screen);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> startSheet_, endSheet_;
    gfx::Point offsetBeforeSheet_;
};
