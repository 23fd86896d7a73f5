#pragma once
// Opening the class screens in the kindergarten tab, as its rows do, for the class tests.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"
#include "Tests/Support/App/AppHarness.h"

namespace classes {

// Selects the kindergarten tab, pushes the screen on its stack and runs until idle.
template <class Screen>
std::shared_ptr<Screen> pushOnKindergartenTab(AppHarness& app, const std::shared_ptr<Screen>& screen) {
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(app.window()->rootViewController()))
        tabs->setSelectedIndex(2);
    app.runUntilIdle();
    auto nav = app.ui.visibleNavigationController();
    if (!nav) return nullptr;
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(screen, true);
    app.runUntilIdle();
    return screen;
}

template <class Screen>
std::shared_ptr<Screen> visible(AppHarness& app) {
    return std::dynamic_pointer_cast<Screen>(app.ui.visibleViewController());
}

inline nlohmann::json ok(const nlohmann::json& rows) { return {{"result", 1}, {"returnResult", rows}}; }
inline nlohmann::json refused(const std::string& msg) { return {{"result", 0}, {"msg", msg}}; }

// A class record as "queryClassList" sends it.
inline nlohmann::json classRecord(int id, const std::string& name, const std::string& code,
                                  const nlohmann::json& teachers = nlohmann::json::array()) {
    return {{"claId", id},           {"claName", name},           {"claSchoolName", "阳光幼儿园"},
            {"cladReadingCount", 28}, {"claStartDate", "2015-09-01"}, {"claEndDate", "2016-01-20"},
            {"claQCode", code},       {"teacherList", teachers},   {"claMeta", ""},
            {"hasCurr", 1}};
}

}  // namespace classes
