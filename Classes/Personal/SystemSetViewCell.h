#pragma once
// The row of the notification settings: a label and, at its right, a switch.

#include <memory>

#include "Platform/UI/Label.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class SystemSetViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ContacterTableCell";

    SystemSetViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) { makeView(); }
    std::string className() const override { return "SystemSetViewCell"; }

    // A reused cell of the table, or a new one.
    static std::shared_ptr<SystemSetViewCell> tableWithTableView(ui::TableView& table);

    std::shared_ptr<ui::Label> labelText() const { return labelText_.lock(); }
    std::shared_ptr<ui::Switch> switchView() const { return switch_.lock(); }

private:
    void makeView();
    // Owned by the content view.
    std::weak_ptr<ui::Label> labelText_;
    std::weak_ptr<ui::Switch> switch_;
};
