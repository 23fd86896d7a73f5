#pragma once
// Opening the messages tab and its screens for the friend and group tests, and the records
// the stand-in server answers with.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Message/MessageContainerViewController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"
#include "Tests/Support/App/AppHarness.h"

namespace messages {

inline nlohmann::json ok(const nlohmann::json& rows) { return {{"result", 1}, {"msg", "成功"}, {"returnResult", rows}}; }
inline nlohmann::json refused(const std::string& msg) { return {{"result", 0}, {"msg", msg}}; }

// An account record as the follow list, the group members and the searches send it.
inline nlohmann::json person(int id, const std::string& nickname, int relation = 2) {
    const std::string code = std::to_string(id);
    return {{"aId", id},
            {"aNickname", nickname},
            {"aUsername", "user" + code},
            {"ahImgNormal", "/images/avatars/" + code + ".png"},
            {"aUnionCode", "u" + code},
            {"asRelation", relation}};
}

// Selects the messages tab and answers its container.
inline std::shared_ptr<MessageContainerViewController> openMessagesTab(AppHarness& app) {
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(app.window()->rootViewController()))
        tabs->setSelectedIndex(1);
    app.runUntilIdle();
    auto nav = app.ui.visibleNavigationController();
    return nav ? std::dynamic_pointer_cast<MessageContainerViewController>(nav->viewControllers().front()) : nullptr;
}

template <class Screen>
std::shared_ptr<Screen> visible(AppHarness& app) {
    return std::dynamic_pointer_cast<Screen>(app.ui.visibleViewController());
}

// Pushes the screen on the messages tab's stack, as a screen of the tab would.
template <class Screen>
std::shared_ptr<Screen> pushOnMessagesTab(AppHarness& app, const std::shared_ptr<Screen>& screen) {
    if (!openMessagesTab(app)) return nullptr;
    auto nav = app.ui.visibleNavigationController();
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(screen, true);
    app.runUntilIdle();
    return screen;
}

}  // namespace messages
