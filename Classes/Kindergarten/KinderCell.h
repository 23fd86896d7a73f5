#pragma once
// One function of the kindergarten tab: its icon and its name.

#include <memory>
#include <string>

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class KinderCell : public ui::TableViewCell {
public:
    KinderCell();
    // A pooled "KinderCell" of the table, or a new one.
    static std::shared_ptr<KinderCell> cellWithTableView(ui::TableView& tableView);
    std::string className() const override { return "KinderCell"; }

    std::shared_ptr<ui::ImageView> imageV;
    std::shared_ptr<ui::Label> nameLb;

private:
    void makeView();
};
