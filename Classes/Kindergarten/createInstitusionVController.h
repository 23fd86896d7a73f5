#pragma once
// "创建园所": a new kindergarten of the manager, with its name, its region (province, city and
// district from the region picker) and its type. "完成" sends it once all three are given;
// while one creation is on its way, further taps send nothing.

#include <memory>
#include <optional>
#include <string>

#include "Classes/Kindergarten/RegionPicker.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class createInstitusionVController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::TextFieldDelegate {
public:
    static constexpr int kAreaFieldTag = 666;

    // The view lies under the bars, so that the picker panel sits at the screen's bottom edge.
    static std::shared_ptr<createInstitusionVController> create() { return std::make_shared<createInstitusionVController>(); }
    std::string className() const override { return "createInstitusionVController"; }

    std::shared_ptr<ui::TextField> nameTf() const { return nameTf_; }
    std::shared_ptr<ui::TextField> areaTf() const { return areaTf_; }
    const std::optional<std::string>& schoolType() const { return schoolType_; }
    std::shared_ptr<RegionPicker> regionPicker() const { return picker_; }

    // "完成".
    void rightBtnClick();
    void createGarden();
    void relationClick(ui::Button& button);

    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void createUI();
    void createparts();
    void endEditing();

    std::shared_ptr<ui::TableView> crateTV_;
    std::shared_ptr<ui::TextField> nameTf_, areaTf_;
    std::shared_ptr<ui::Button> fatherBtn_, motherBtn_;
    std::optional<std::string> schoolType_;
    std::shared_ptr<RegionPicker> picker_ = RegionPicker::create();
    bool creating_ = false;
};
