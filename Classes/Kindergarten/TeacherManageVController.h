#pragma once
// "教师管理": the teachers of one kindergarten. A row's tap opens or closes its action panel;
// the panel makes the teacher an administrator of the kindergarten, takes that right back,
// or removes the teacher. "邀请" invites teachers from the phone's contacts. While an action
// is on its way, further taps on the panels send nothing.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/Button.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class ManageTeacherCell;

class TeacherManageVController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr int kSetTagOffset = 300;
    static constexpr int kDeleteTagOffset = 900;

    static std::shared_ptr<TeacherManageVController> create() {
        auto vc = std::make_shared<TeacherManageVController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    std::string className() const override { return "TeacherManageVController"; }

    void setSchId(int64_t schId) { schId_ = schId; }
    int64_t schId() const { return schId_; }
    const nlohmann::json& teacherArray() const { return teacherArray_; }
    std::shared_ptr<ui::TableView> tabV() const { return tabV_; }

    // Posts "schoolTeacherList".
    void getDataArray();
    void setBtnClick(ui::Button& button);
    void canBtnClick(ui::Button& button);
    // "邀请": the invitation of teachers from the contacts.
    void rightBtnAction();

    int numberOfRowsInSection(ui::TableView&, int) override { return int(teacherArray_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 64; }
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    void didDeselectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    void createUI();
    // The cell that holds the button, when it still shows a row of the list.
    std::shared_ptr<ManageTeacherCell> cellOfButton(const ui::Button& button, int tagOffset) const;
    // Posts an action; a reply with "result" 1 runs `done`, another shows its "msg".
    void act(const std::string& endpoint, const std::string& schoolId, int64_t teacherId,
             void (TeacherManageVController::*done)(const nlohmann::json& reply));
    void showNewList(const nlohmann::json& reply);
    void reloadAfterDelete(const nlohmann::json& reply);

    int64_t schId_ = 0;
    nlohmann::json teacherArray_ = nlohmann::json::array();
    std::shared_ptr<ui::TableView> tabV_;
    bool acting_ = false;
};
