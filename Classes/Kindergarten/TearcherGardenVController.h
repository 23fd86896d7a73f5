/*
 * Declares a table controller whose single list, mutArray_, is filled by requestInstitution from
 * viewDidLoad and read by the row count and the cells.
 */
#pragma once
// "我的园所" of an administrator, which no screen opens: the one kindergarten of
// "myInstitution", asked once; its row opens nothing.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class TearcherGardenVController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    // The screen is made with extendsUnderBars turned off.
    static std::shared_ptr<TearcherGardenVController> create() {
        auto vc = std::make_shared<TearcherGardenVController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    std::string className() const override { return "TearcherGardenVController"; }

    const nlohmann::json& mutArray() const { return mutArray_; }

    // There is one row per element of mutArray_, in a single section; the count is zero until a
    // reply arrives.
    int numberOfRowsInSection(ui::TableView&, int) override { return int(mutArray_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }

protected:
    void viewDidLoad() override;

private:
    void requestInstitution();

    // This stays an empty JSON array until the first accepted reply.
    nlohmann::json mutArray_ = nlohmann::json::array();
    std::shared_ptr<ui::TableView> tabV_;
};
