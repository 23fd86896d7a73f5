#pragma once
// Opening the messages tab and its screens for the friend and group tests, and the records
// the stand-in server answers with.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Message/MessageContainerViewController.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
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

// An empty list's hint (picture, centred label, link): the link's title stands in the gap of
// the sentence `before` + blanks + `after`, clear of the characters beside it.
inline void expectLinkInGap(const ui::View& hint, const std::string& before, const std::string& title,
                            const std::string& after) {
    auto label = std::dynamic_pointer_cast<ui::Label>(hint.subviews().at(1));
    auto link = std::dynamic_pointer_cast<ui::Button>(hint.subviews().at(2));
    ASSERT_TRUE(label && link);
    const std::string sentence = label->text();
    EXPECT_TRUE(sentence.starts_with(before) && sentence.ends_with(after)) << sentence;
    const double whole = gfx::measureText(sentence, label->font()).width;
    const double start = label->frame().midX() - whole / 2;
    const double width = gfx::measureText(title, link->titleLabel()->font()).width;
    EXPECT_LE(start + gfx::measureText(before, label->font()).width, link->frame().midX() - width / 2);
    EXPECT_GE(start + whole - gfx::measureText(after, label->font()).width, link->frame().midX() + width / 2);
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
