#pragma once
// Helpers of the personal screens' tests: replies the stand-in server gives and opening the
// "更多" tab as a person does.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Personal/PersonalViewController.h"
#include "Tests/Support/App/AppHarness.h"

namespace personal {

inline nlohmann::json ok(const nlohmann::json& result) { return {{"result", 1}, {"msg", "成功"}, {"returnResult", result}}; }
inline nlohmann::json refused(const std::string& msg) { return {{"result", 0}, {"msg", msg}}; }

// A "getAccountInfo" result: points with a level, and the role fields given.
inline nlohmann::json accountInfo(const nlohmann::json& role) {
    nlohmann::json result = {{"thisMonthAllGetBeans", 86}, {"thisMonthGetBeans", 20}, {"allBeans", 1260},
                             {"levelName", "园丁"},          {"nextLevelName", "金牌园丁"}, {"distanceNextLevel", 240},
                             {"levelNumber", 3},             {"nextLevelNumber", 4}};
    result.update(role);
    return result;
}

template <class Screen>
std::shared_ptr<Screen> visible(AppHarness& app) {
    return std::dynamic_pointer_cast<Screen>(app.ui.visibleViewController());
}

// Taps the "更多" tab and runs until its reply is shown.
inline std::shared_ptr<PersonalViewController> openPersonalTab(AppHarness& app) {
    app.ui.tap("更多");
    app.runUntilIdle();
    return visible<PersonalViewController>(app);
}

}  // namespace personal
