#pragma once
// The shape shared by the class creation form's pickers (grade, term, teacher): a grouped
// table of the rows one endpoint sends, one text per row; a tap hands the row back and closes.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Net/FormFields.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class ClassValuePickerVController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    const nlohmann::json& rows() const { return rows_; }

    int numberOfRowsInSection(ui::TableView&, int) override { return int(rows_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
    struct Look {
        std::string title;
        std::string endpoint;
        std::string textKey;         // the row's shown text
        std::string reuseIdentifier;
        bool disclosure = true;
        bool greyText = true;
        double tableShorterBy = 0;
        bool showsRefusal = false;   // a refused reply shows its "msg"
        bool handsBackFirst = false; // hand the row back before closing (else after)
    };
    virtual Look look() const = 0;
    // The endpoint's own fields after "accountId" and "accountToken".
    virtual void addFields(net::FormFields&) const {}
    virtual void handBack(const nlohmann::json& row) = 0;

    void viewDidLoad() override;

private:
    void requestRows();

    nlohmann::json rows_ = nlohmann::json::array();
    std::shared_ptr<ui::TableView> tableView_;
};
