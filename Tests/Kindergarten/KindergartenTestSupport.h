#pragma once
// Shared pieces of the kindergarten screen tests: replies, teacher rows, request forms and
// the way to the kindergarten tab (the class screens' helpers open screens there too).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Tests/SchoolClass/ClassScreensSupport.h"

namespace kinder {

using classes::ok;
using classes::pushOnKindergartenTab;
using classes::refused;
using classes::visible;

// A teacher row as "schoolTeacherList" sends it.
inline nlohmann::json teacher(int id, const std::string& name, int type, const std::string& openId = "1380000") {
    return {{"aId", id}, {"aRealname", name}, {"atlOpenId", openId + std::to_string(id)}, {"type", type}};
}

using FieldList = std::vector<std::pair<std::string, std::string>>;

// A request's form fields in the order they were sent.
inline FieldList fieldsOf(const support::RecordedRequest& request) {
    return FieldList(request.form.begin(), request.form.end());
}

// Selects the kindergarten tab ("幼儿园") and runs until idle.
inline void openKindergartenTab(AppHarness& app) {
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(app.window()->rootViewController()))
        tabs->setSelectedIndex(2);
    app.runUntilIdle();
}

}  // namespace kinder
