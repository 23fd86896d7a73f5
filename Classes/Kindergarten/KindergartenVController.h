#pragma once
// "幼儿园": the root of the third tab. Lists the kindergarten functions the account's role
// allows (teacher management, a kindergarten's classes, the join requests of a class, the
// recipe of the day) and keeps a class choice of its own ("TCClassesID1", "TCClassesName1"),
// shown as its title; a tap on the title opens the class chooser. A manager's rows act on the
// kindergarten last chosen in a kindergarten chooser of the "separate" key set, an
// administrator's on "schoolId".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/SchoolClass/TCChooseClassViewControllerDelegate.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class KindergartenVController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public TCChooseClassViewControllerDelegate {
public:
    enum class Row { Teachers, Classes, Review, Recipe };

    // Its table starts below the navigation bar, as a table's automatic insets put it.
    static std::shared_ptr<KindergartenVController> create() {
        auto vc = std::make_shared<KindergartenVController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    std::string className() const override { return "KindergartenVController"; }

    // The rows of the signed-in account's role, top to bottom.
    static std::vector<Row> rowsForCurrentRole();
    static std::string rowName(Row row);

    // The class chooser's choice: stored for this tab only, then shown as the title.
    void viewControllerWithChooseClassViewController(TCChooseClassViewController& chooser,
                                                     const std::string& claName, int32_t claId) override;
    // A new title button showing the text.
    void setNavtitview(const std::string& text);
    // The screen's own text toast on the navigation controller's view, gone after a second.
    void alertViewWithTitle(const std::string& text);
    void centerBtnClick();

    std::string titleText() const;

    int numberOfRowsInSection(ui::TableView&, int) override { return int(rowsForCurrentRole().size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 0.1; }
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 60; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    void createUI();
    void addNavtitleView();
    void openManagerRow(Row row);
    void openEmployeeRow(Row row);
    void openTeacherRow(Row row);
    void openTeachers(int64_t schoolId);
    void openClasses(int64_t schoolId);
    void openReview(int64_t classId);
    void openRecipe(const std::string& classId, const std::optional<std::string>& schoolId);
    void push(const std::shared_ptr<ui::ViewController>& screen);

    std::shared_ptr<ui::TableView> tableView_;
    std::weak_ptr<ui::Button> centerBtn_;
    std::weak_ptr<ui::Label> centerLab_;
    std::weak_ptr<ui::ImageView> cenImageV_;
};
