#pragma once
// The attendance list: one AttendCell per row of the shared list, 85 points high. It is the
// cells' ReplaceModelDelegate: a changed list is taken and every row laid out again.

#include <memory>
#include <vector>

#include "Classes/SchoolClass/AttendCell.h"
#include "Classes/SchoolClass/ReplaceModelDelegate.h"
#include "Platform/UI/ScrollView.h"

class AttendTableView : public ui::ScrollView, public ReplaceModelDelegate {
public:
    static constexpr double kRowHeight = 85;

    explicit AttendTableView(const gfx::Rect& frame) : ui::ScrollView(frame) {}
    static std::shared_ptr<AttendTableView> create(const gfx::Rect& frame);
    std::string className() const override { return "AttendTableView"; }

    void setData(const std::shared_ptr<std::vector<AtteListModel>>& data);
    const std::shared_ptr<std::vector<AtteListModel>>& data() const { return data_; }
    void replaceModel(const std::shared_ptr<std::vector<AtteListModel>>& data) override;
    void reloadData();

    const std::vector<std::shared_ptr<AttendCell>>& visibleCells() const { return cells_; }

private:
    std::shared_ptr<std::vector<AtteListModel>> data_ = std::make_shared<std::vector<AtteListModel>>();
    std::vector<std::shared_ptr<AttendCell>> cells_;
};
