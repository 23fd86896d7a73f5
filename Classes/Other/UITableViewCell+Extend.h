#pragma once
// A reusable cell for a table: one waiting under "cellID", else a new one from the cell
// class's interface file. Each cell class of the app calls it with its own class and name:
//   auto cell = UITableViewCell_Extend::cellWithTableView<NoticeCell>(table, "NoticeCell");

#include <memory>
#include <string>

#include "Classes/Other/UIView+Extend.h"
#include "Platform/UI/TableView.h"

namespace UITableViewCell_Extend {

inline constexpr const char* kCellID = "cellID";

template <class Cell>
std::shared_ptr<Cell> cellWithTableView(ui::TableView& tableView, const std::string& className)
{
    if (auto reused = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(kCellID)))
        return reused;
    return UIView_Extend::viewFromXIB<Cell>(className);
}

}  // namespace UITableViewCell_Extend
