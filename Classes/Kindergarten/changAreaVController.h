#pragma once
// "修改园所地址": the kindergarten's address; a tap on it shows the region picker, whose wheels
// open on the kindergarten's own region. "修改" sends the chosen province, city and district
// once all three are chosen, and otherwise asks for them ("请选择省市区").

#include <memory>
#include <string>

#include "Classes/Kindergarten/RegionPicker.h"
#include "Classes/Kindergarten/SchoolEditViewController.h"
#include "Classes/Kindergarten/changAreaVControllerDelegate.h"
#include "Platform/UI/TableView.h"

class changAreaVController : public SchoolEditViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    // The view lies under the bars, so that the picker panel sits at the screen's bottom edge.
    static std::shared_ptr<changAreaVController> create() { return std::make_shared<changAreaVController>(); }
    std::string className() const override { return "changAreaVController"; }

    void setDelegate(const std::weak_ptr<changAreaVControllerDelegate>& delegate) { delegate_ = delegate; }
    const std::string& areaStr() const { return areaStr_; }
    std::shared_ptr<RegionPicker> regionPicker() const { return picker_; }

    void completeClick() override;
    void changearea();

    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath) override { picker_->show(); }

protected:
    void viewDidLoad() override;

private:
    void createUI();

    std::weak_ptr<changAreaVControllerDelegate> delegate_;
    std::string areaStr_;
    std::shared_ptr<RegionPicker> picker_ = RegionPicker::create();
    std::shared_ptr<ui::TableView> tabV_;
};
