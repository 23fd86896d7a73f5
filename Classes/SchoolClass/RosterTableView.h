#pragma once
// The roster list: a table that is its own data source and delegate, one RosterCell per
// pupil, 80 points high. A tapped row opens the pupil's details on the navigation stack of
// the screen that owns the list; the row stays selected.

#include <memory>
#include <vector>

#include "Classes/SchoolClass/RosterCell.h"
#include "Classes/SchoolClass/StudentListModel.h"
#include "Platform/UI/TableView.h"

class RosterTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 80;

    explicit RosterTableView(const gfx::Rect& frame) : ui::TableView(frame, ui::TableViewStyle::Grouped) {}
    static std::shared_ptr<RosterTableView> create(const gfx::Rect& frame);
    std::string className() const override { return "RosterTableView"; }

    void setData(std::vector<StudentListModel> data) { data_ = std::move(data); }
    const std::vector<StudentListModel>& data() const { return data_; }

    // The cell showing `row` (null when the row is not shown).
    std::shared_ptr<RosterCell> cellForRow(size_t row);

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0.1; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

private:
    std::vector<StudentListModel> data_;
};
