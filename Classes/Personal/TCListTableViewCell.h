#pragma once
// A row of the monthly ranking: avatar, public ID, this month's points and a bean; the first
// three rows in orange, the others in green.

#include <cstdint>
#include <memory>

#include "Classes/Personal/TCTeacherModel.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class TCListTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TCListTableViewCell";

    TCListTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) { makeView(); }
    std::string className() const override { return "TCListTableViewCell"; }

    // A reused cell of the table, or a new one.
    static std::shared_ptr<TCListTableViewCell> cellWithTableView(ui::TableView& table);
    // Shows the teacher of the row (rows count from 0).
    void setMessage(const TCTeacherModel& teacher, int64_t row);
    // The image clipped to the ellipse inset by `inset` on each side, with a 2-point white
    // outline on that ellipse, at the same size.
    static gfx::Image circleImage(const gfx::Image& image, double inset);

    std::shared_ptr<ui::ImageView> icon_image() const { return icon_image_.lock(); }
    std::shared_ptr<ui::Label> Namelabel() const { return Namelabel_.lock(); }
    std::shared_ptr<ui::Label> integralLabel() const { return integralLabel_.lock(); }
    std::shared_ptr<ui::ImageView> doug_image() const { return doug_image_.lock(); }

private:
    void makeView();
    // Owned by the content view.
    std::weak_ptr<ui::ImageView> icon_image_;
    std::weak_ptr<ui::Label> Namelabel_;
    std::weak_ptr<ui::Label> integralLabel_;
    std::weak_ptr<ui::ImageView> doug_image_;
};
