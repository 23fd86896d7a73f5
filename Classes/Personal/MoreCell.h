#pragma once
// A row of the personal tab: a 24-point icon and the row's name in grey beside it.

#include <memory>

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class MoreCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MoreCell";

    MoreCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) { makeView(); }
    std::string className() const override { return "MoreCell"; }

    // A reused cell of the table, or a new one.
    static std::shared_ptr<MoreCell> cellWithTableView(ui::TableView& table);

    std::shared_ptr<ui::ImageView> imagV;
    std::shared_ptr<ui::Label> nameLable;

private:
    void makeView();
};
