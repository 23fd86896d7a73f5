#pragma once
// Helpers of the personal screens' tests: replies the stand-in server gives and opening the
// "更多" tab as a person does.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Personal/PersonalViewController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Renderer.h"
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

// The columns, at scale 1, across which a view's own drawing puts any ink.
inline int inkWidth(const std::shared_ptr<ui::View>& view) {
    const gfx::Image picture = ui::Renderer::render(view, 1.0);
    int left = picture.pixelWidth(), right = -1;
    for (int y = 0; y < picture.pixelHeight(); ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x)
            if (picture.pixel(x, y).a > 0.3) left = std::min(left, x), right = std::max(right, x);
    return right < left ? 0 : right - left + 1;
}

// Whether a label draws all of its text: as wide as the same text with room to spare, not cut
// short with an ellipsis.
inline bool drawsWholeText(const std::shared_ptr<ui::Label>& label) {
    if (!label) return false;
    auto roomy = ui::Label::create({{0, 0}, {1000, label->frame().height()}});
    roomy->setFont(label->font());
    roomy->setTextColor(label->textColor());
    roomy->setText(label->text());
    return std::abs(inkWidth(roomy) - inkWidth(label)) <= 1;
}

// The label showing exactly `text`.
inline std::shared_ptr<ui::Label> labelShowing(AppHarness& app, const std::string& text) {
    return std::dynamic_pointer_cast<ui::Label>(app.ui.find([&](const ui::View& v) {
        auto label = dynamic_cast<const ui::Label*>(&v);
        return label && label->text() == text;
    }));
}

// Taps the "更多" tab and runs until its reply is shown.
inline std::shared_ptr<PersonalViewController> openPersonalTab(AppHarness& app) {
    app.ui.tap("更多");
    app.runUntilIdle();
    return visible<PersonalViewController>(app);
}

}  // namespace personal
