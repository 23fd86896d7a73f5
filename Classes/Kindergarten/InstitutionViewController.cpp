/*
 * Places the list's table under the bars and gives it its own empty-list hint, e.g. a 568-point
 * screen yields a table 504 tall at y 64.
 */
#include "Classes/Kindergarten/InstitutionViewController.h"

#include "Classes/SchoolClass/EmptyListHintView.h"
#include "Platform/UI/Screen.h"

gfx::Rect InstitutionViewController::tableFrame() const {
    const auto screen = ui::Screen::size();
    return {{0, 64}, {screen.width, screen.height - 64}};
}

void InstitutionViewController::createTishiView() {
    tishiView_ = EmptyListHintView::create("nomessage", "还没有园所，快去创建吧");
    view()->addSubview(tishiView_);
}
