#pragma once
// Rows that are drawn anew each time they are shown (the friends, groups, members, search and
// contacts lists) first take away the views they were given for the row they showed before;
// a table cell keeps its standard label and image.

#include <vector>

#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/TableViewCell.h"

namespace CellContent {

inline void clear(ui::TableViewCell& cell) {
    for (auto view : std::vector(cell.contentView()->subviews()))
        if (view != cell.textLabel() && view != cell.detailTextLabel() && view != cell.imageView())
            view->removeFromSuperview();
}

inline void clear(ui::CollectionViewCell& cell) {
    for (auto view : std::vector(cell.contentView()->subviews())) view->removeFromSuperview();
}

}  // namespace CellContent
