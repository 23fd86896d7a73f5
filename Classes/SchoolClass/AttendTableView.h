#pragma once
// The attendance list: a grouped table that is its own data source and delegate, one
// AttendCell per row of the shared list, 85 points high. It is the cells' ReplaceModelDelegate:
// a changed list is taken and every row laid out again. A tapped row is only deselected.

#include <memory>
#include <vector>

#include "Classes/SchoolClass/AttendCell.h"
#include "Classes/SchoolClass/ReplaceModelDelegate.h"
#include "Platform/UI/TableView.h"

class AttendTableView : public ui::TableView,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public ReplaceModelDelegate {
public:
    static constexpr double kRowHeight = 85;

    explicit AttendTableView(const gfx::Rect& frame) : ui::TableView(frame, ui::TableViewStyle::Grouped) {}
    static std::shared_ptr<AttendTableView> create(const gfx::Rect& frame);
    std::string className() const override { return "AttendTableView"; }

    void setData(const std::shared_ptr<std::vector<AtteListModel>>& data);
    const std::shared_ptr<std::vector<AtteListModel>>& data() const { return data_; }
    void replaceModel(const std::shared_ptr<std::vector<AtteListModel>>& data) override;

    // The cell showing `row` (null when the row is not shown).
    std::shared_ptr<AttendCell> cellForRow(size_t row);

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0.1; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

private:
    std::shared_ptr<std::vector<AtteListModel>> data_ = std::make_shared<std::vector<AtteListModel>>();
};
