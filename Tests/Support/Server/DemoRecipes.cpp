// Recipes of the demo run: uploads and deletions.

#include <cstdio>
#include <memory>

#include "Platform/Foundation/Json.h"
#include "Tests/Support/Server/DemoKinds.h"
#include "Tests/Support/Server/DemoState.h"

namespace support {

namespace {

using nlohmann::json;

struct Recipes {
    std::vector<std::pair<std::string, json>> uploaded;  // (kindergarten id, recipe), newest last
    std::set<std::string> deleted;                       // recipe ids
    int next = 9101;
};

// "2016-3-5" and "2016-03-05" -> "2016-03-05"; "" for anything that is no date.
std::string dayOf(const std::string& text) {
    int year = 0, month = 0, day = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) != 3) return "";
    if (month < 1 || month > 12 || day < 1 || day > 31) return "";
    char normal[16];
    std::snprintf(normal, sizeof normal, "%04d-%02d-%02d", year, month, day);
    return normal;
}

bool covers(const json& recipe, const std::string& day) {
    if (!recipe.is_object() || day.empty()) return false;
    std::string start = dayOf(recipe.value("start_date", "")), end = dayOf(recipe.value("end_date", ""));
    return !start.empty() && !end.empty() && start <= day && day <= end;
}

// The kindergarten a query asks for: its "schoolId", or the school of the teacher it names.
std::string schoolAskedFor(DemoState& state, const RecordedRequest& request) {
    if (auto school = requestField(request, "schoolId")) return *school;
    json teacher = findById(state.fileResult("schoolTeacherList"), "sfId", fieldText(request, "teacherId"));
    return fnd::json::text(teacher, "sfSchoolId");
}

void upload(DemoState& state, Recipes& recipes, const RecordedRequest& request, json& reply) {
    const UploadedFile* picture = nullptr;
    for (const auto& file : request.files)
        if (file.name == "img") picture = &file;
    const std::string start = dayOf(fieldText(request, "start_date")), end = dayOf(fieldText(request, "end_date"));
    if (!picture || start.empty() || end.empty()) {
        reply = refusal("请选择日期和图片");
        return;
    }
    const std::string id = std::to_string(recipes.next++);
    std::string path = state.publish("recipes/" + id + ".png", picture->bytes);
    recipes.uploaded.push_back({fieldText(request, "schoolId"),
                                {{"arId", std::stoll(id)},
                                 {"start_date", start},
                                 {"end_date", end},
                                 {"img", state.host() + path.substr(1)}}});
}

// The recipe of the day (today when the query names none): the newest upload of the
// kindergarten that covers it, else the files' recipe when it covers the day; none once deleted.
void show(DemoState& state, const Recipes& recipes, const RecordedRequest& request, json& reply) {
    const auto asked = requestField(request, "meal_date");
    const std::string day = asked ? dayOf(*asked) : state.today();
    const std::string school = schoolAskedFor(state, request);
    for (auto it = recipes.uploaded.rbegin(); it != recipes.uploaded.rend(); ++it) {
        const bool deleted = recipes.deleted.count(fnd::json::text(it->second, "arId"));
        if (it->first != school || deleted || !covers(it->second, day)) continue;
        reply["returnResult"] = it->second;
        return;
    }
    json& fromFiles = reply["returnResult"];
    if (!covers(fromFiles, day) || recipes.deleted.count(fnd::json::text(fromFiles, "arId")))
        fromFiles = json::object();
}

}  // namespace

void keepRecipes(DemoState& state) {
    auto recipes = std::make_shared<Recipes>();
    state.on("addRecipe", [&state, recipes](const RecordedRequest& request, json& reply) {
        upload(state, *recipes, request, reply);
    });
    state.on("delRecipe", [recipes](const RecordedRequest& request, json&) {
        recipes->deleted.insert(fieldText(request, "arId"));
    });
    state.on("getRecipe", [&state, recipes](const RecordedRequest& request, json& reply) {
        show(state, *recipes, request, reply);
    });
}

}  // namespace support
