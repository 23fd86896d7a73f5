#pragma once
// "审核学员": the requests of pupils to join one class, each with the pupil's photo and name;
// a pending request is agreed to or refused, then the list is asked for again.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/Button.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class ReviewStudentVController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr int kAgreeTagOffset = 8000;
    static constexpr int kRefuseTagOffset = 7000;

    // The list starts under the navigation bar.
    static std::shared_ptr<ReviewStudentVController> create() {
        auto vc = std::make_shared<ReviewStudentVController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    std::string className() const override { return "ReviewStudentVController"; }

    void setClassId(const std::string& classId) { classId_ = classId; }
    const std::string& classId() const { return classId_; }
    const nlohmann::json& applyStuArray() const { return applyStuArray_; }
    std::shared_ptr<ui::TableView> tabV() const { return tabV_; }

    void getApplyClassList();
    void agreeApplyClass(const nlohmann::json& applyId);
    void refuseApplyClass(const nlohmann::json& applyId);
    void applyAgreenClick(ui::Button& button);
    void applyRefuseClick(ui::Button& button);

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 64; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }

protected:
    void viewDidLoad() override;

private:
    void createUI();
    void createTishiView();
    void showList(const nlohmann::json& reply);
    // Posts the answer to one request; a second tap while one is on its way is ignored.
    void answer(const std::string& endpoint, const nlohmann::json& applyId, const std::string& doneText);
    const nlohmann::json* row(int index) const;

    std::string classId_;
    nlohmann::json applyStuArray_ = nlohmann::json::array();
    std::shared_ptr<ui::TableView> tabV_;
    std::shared_ptr<ui::View> tishiView_;
    bool answering_ = false;
};
