#include "Classes/SchoolClass/CalendarVController.h"

#include "Classes/AppShell/Common.h"

void CalendarVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("课程安排"));
}
