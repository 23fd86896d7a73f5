#pragma once
// A contact's row of the invitation list: the name and, while the contact is ticked, the tick.

#include <memory>
#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class PersonCell : public ui::TableViewCell {
public:
    PersonCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    static std::shared_ptr<PersonCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    // A pooled "PersonCell" of the table, or a new one of the default style.
    static std::shared_ptr<PersonCell> cellWithTableView(ui::TableView& tableView);
    std::string className() const override { return "PersonCell"; }

    std::shared_ptr<ui::Label> nameLable() const { return nameLable_.lock(); }
    std::shared_ptr<ui::Button> btn() const { return btn_.lock(); }

private:
    void makeView();

    std::weak_ptr<ui::Label> nameLable_;
    std::weak_ptr<ui::Button> btn_;
};
