#pragma once
// The roster list: one RosterCell per pupil, 80 points high; a tapped row opens the pupil's
// details on the navigation stack of the screen that owns the list.

#include <functional>
#include <memory>
#include <vector>

#include "Classes/SchoolClass/RosterCell.h"
#include "Classes/SchoolClass/StudentListModel.h"
#include "Platform/UI/ScrollView.h"

class RosterTableView : public ui::ScrollView {
public:
    static constexpr double kRowHeight = 80;

    explicit RosterTableView(const gfx::Rect& frame) : ui::ScrollView(frame) {}
    static std::shared_ptr<RosterTableView> create(const gfx::Rect& frame);
    std::string className() const override { return "RosterTableView"; }

    void setData(std::vector<StudentListModel> data) { data_ = std::move(data); }
    const std::vector<StudentListModel>& data() const { return data_; }
    void reloadData();
    void didSelectRow(size_t row);

    // Called with the chosen pupil (the owner pushes the details).
    std::function<void(const StudentListModel&)> onSelect;
    const std::vector<std::shared_ptr<RosterCell>>& visibleCells() const { return cells_; }

private:
    std::vector<StudentListModel> data_;
    std::vector<std::shared_ptr<RosterCell>> cells_;
};
