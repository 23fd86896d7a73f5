/*
 * A one-row form whose cell holds the two type buttons, derived from the shared school editing
 * base. The table's data and delegate roles point back at this controller through weak references.
 * The buttons are made in createUI and then placed into the only cell.
 */
#pragma once
// "修改园所类型": "直营园" (code 1) or "加盟园" (code 2); "修改" sends the code shown, also
// when the user changed nothing.

#include <memory>
#include <string>

#include "Classes/Kindergarten/SchoolEditViewController.h"
#include "Classes/Kindergarten/changeTypeVControllerDelegate.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TableView.h"

class changeTypeVController : public SchoolEditViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    static std::shared_ptr<changeTypeVController> create() {
        auto vc = std::make_shared<changeTypeVController>();
        // The view is kept out from under the bars, so the table that createUI places at the
        // view's origin starts below them.
        vc->extendsUnderBars = false;
        return vc;
    }
    std::string className() const override { return "changeTypeVController"; }

    void setDelegate(const std::weak_ptr<changeTypeVControllerDelegate>& delegate) { delegate_ = delegate; }
    const std::string& schoolType() const { return schoolType_; }
    std::shared_ptr<ui::Button> fatherBtn() const { return fatherBtn_; }
    std::shared_ptr<ui::Button> motherBtn() const { return motherBtn_; }

    void relationClick(ui::Button& button);
    void completeClick() override;
    void changetype();

    // One row, holding both type buttons.
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }

protected:
    void viewDidLoad() override;

private:
    void createUI();

    // This is a weak reference, so the screen never keeps its delegate alive. If the delegate is
    // gone, the updated record is dropped.
    std::weak_ptr<changeTypeVControllerDelegate> delegate_;
    // Holds the type code as text: the record's "schType" at load, then whatever
    // SchoolTypeButtons::choose returns.
    std::string schoolType_;
    std::shared_ptr<ui::Button> fatherBtn_, motherBtn_;
    std::shared_ptr<ui::TableView> tabV_;
};
