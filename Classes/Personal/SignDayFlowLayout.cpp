/*
 * Fixes the grid metrics: seven columns, each a seventh of the screen width less 28 points.
 */
#include "Classes/Personal/SignDayFlowLayout.h"

#include "Platform/UI/Screen.h"

SignDayFlowLayout::SignDayFlowLayout() {
    headerReferenceSize = {320, 125};
    itemSize = {(ui::Screen::size().width - 20 - 8) / 7, 30};
    minimumLineSpacing = 5;
    minimumInteritemSpacing = 1;
    sectionInset = {};
}
