#pragma once
// A row of the other-teacher picker: the teacher's name and, at the right, the mark "lvse"
// while the teacher is chosen.

#include <cstdint>
#include <memory>

#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class ViceCell : public ui::TableViewCell {
public:
    ViceCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "ViceCell") {}
    std::string className() const override { return "ViceCell"; }

    // A reused cell of the table, or a new one.
    static std::shared_ptr<ViceCell> cellWithTableView(ui::TableView& table);
    void makeView();
    // Shows or removes the mark.
    void setChosen(bool chosen);
    bool chosen() const { return num != 0; }

    std::shared_ptr<ui::ImageView> imagV;
    int32_t num = 0;
};
