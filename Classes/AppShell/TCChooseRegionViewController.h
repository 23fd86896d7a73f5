#pragma once
// "园所选择": a manager picks one of the kindergartens he runs. The provinces of "%@mySchool"
// sit in a narrow table on the left, the kindergartens of one province in a wide table on the
// right. A tap on a kindergarten remembers it in the key set of `separate`
// (TCChooseRegionKeys), tells the delegate and closes the chooser; when it is opened again in
// the same mode it selects what was remembered.
//
//   auto region = TCChooseRegionViewController::initWithContent(2);   // create(): mode 0
//   region->setA(111);            // tables at the top of the view, else 64 points down
//   region->setDelegate(weakSelf<MyScreen>());
//   navigationController()->pushViewController(region, true);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/CityModel.h"
#include "Classes/AppShell/KindergartenModel.h"
#include "Classes/AppShell/TCChooseRegionKeys.h"
#include "Classes/AppShell/TCChooseRegionViewControllerDelegate.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class TCChooseRegionViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    static constexpr const char* kCityCellID = "cityID";
    static constexpr const char* kKindergartenCellID = "kindergartenID";

    static std::shared_ptr<TCChooseRegionViewController> create() { return initWithContent(0); }
    static std::shared_ptr<TCChooseRegionViewController> initWithContent(int separate);
    std::string className() const override { return "TCChooseRegionViewController"; }

    void setA(int layoutFlag) { a = layoutFlag; }
    void setDelegate(const std::weak_ptr<TCChooseRegionViewControllerDelegate>& d) { delegate = d; }

    int separate = 0;
    int a = 0;
    std::weak_ptr<TCChooseRegionViewControllerDelegate> delegate;

    std::shared_ptr<ui::TableView> cityTableView;
    std::shared_ptr<ui::TableView> kindergartenTableView;
    std::vector<CityModel> cityArr;
    std::vector<KindergartenModel> kindergartenArr;

    // The keys this chooser remembers its choice in.
    TCChooseRegionKeys keys() const { return TCChooseRegionKeys::forSeparate(separate); }

    // Tables.
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    void requestSchools();
    void showSchools(const nlohmann::json& reply);
    void cityTapped(size_t row);
    void kindergartenTapped(size_t row);
    // Selects `row` of `table` without scrolling when the table has it.
    static void selectRememberedRow(ui::TableView& table, int64_t row);
};
