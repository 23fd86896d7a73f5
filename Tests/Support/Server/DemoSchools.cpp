// Kindergartens of the demo run: names, types and addresses changed, kindergartens created.

#include <memory>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Tests/Support/Server/DemoKinds.h"
#include "Tests/Support/Server/DemoState.h"

namespace support {

namespace {

using nlohmann::json;

// Changes kept for the run: edits are merged over the kindergartens on every read, created ones
// are kept in creation order, and next hands out the ids 150, 151 and so on.
struct Schools {
    std::map<std::string, json> edits;  // kindergarten id -> the fields changed
    std::vector<json> created;
    int next = 150;
};

// The address fields of a kindergarten for the ids of the location list; empty when the
// ids do not name one province, city and district there.
json addressOf(DemoState& state, const std::string& province, const std::string& city, const std::string& district) {
    // Ids are compared as text through fnd::json::text, so numeric and string ids in the list both
    // match; the first matching province, city and district wins.
    for (const auto& p : state.fileResult("locationList")) {
        if (fnd::json::text(p, "provId") != province) continue;
        for (const auto& c : p.value("cityList", json::array())) {
            if (fnd::json::text(c, "cityId") != city) continue;
            for (const auto& d : c.value("distinctList", json::array())) {
                if (fnd::json::text(d, "distId") != district) continue;
                // Ids keep their JSON form from the list; a missing name becomes empty text.
                return {{"schProvinceId", p.value("provId", json())}, {"schProvinceName", p.value("provName", "")},
                        {"schCityId", c.value("cityId", json())},     {"schCityName", c.value("cityName", "")},
                        {"schDistinctId", d.value("distId", json())}, {"schDistinctName", d.value("distName", "")}};
            }
        }
    }
    return json::object();
}

// Every kindergarten of the run with its changes: the files' (all of a manager's, then the
// administrator's own), then the ones created.
json allSchools(DemoState& state, const Schools& schools) {
    // Rebuilt on every call, so a read always sees the latest edits.
    json all = json::array();
    std::set<std::string> seen;
    auto add = [&](json school) {
        if (!school.is_object()) return;
        const std::string id = fnd::json::text(school, "schId");
        // The first kindergarten with a given id wins; a later one with the same id, such as
        // myInstitution when mySchool already lists it, is skipped.
        if (!seen.insert(id).second) return;
        // update overwrites only the changed fields and keeps the rest of the row.
        if (auto edit = schools.edits.find(id); edit != schools.edits.end()) school.update(edit->second);
        all.push_back(school);
    };
    for (const auto& province : state.fileResult("mySchool"))
        for (const auto& school : province.value("schoolList", json::array())) add(school);
    // A result that is no object is skipped by add.
    add(state.fileResult("myInstitution"));
    for (const auto& school : schools.created) add(school);
    return all;
}

json schoolWithId(DemoState& state, const Schools& schools, const std::string& id) {
    return findById(allSchools(state, schools), "schId", id);
}

// Name, type or address, whichever the request carries; answers the kindergarten as it is now.
void edit(DemoState& state, Schools& schools, const RecordedRequest& request, json& reply) {
    const std::string id = fieldText(request, "schoolId");
    // Created kindergartens can be edited too, since the lookup includes them.
    if (schoolWithId(state, schools, id).is_null()) {
        reply = refusal("没有这个园所");
        return;
    }
    json change = json::object();
    if (auto name = requestField(request, "schoolName")) change["schName"] = *name;
    // Any type whose integer value is not 1 is stored as 2: "3" gives 2.
    if (auto type = requestField(request, "schoolType"))
        change["schType"] = fnd::text::integerValue(*type) == 1 ? 1 : 2;
    if (requestField(request, "provinceId")) {
        json address = addressOf(state, fieldText(request, "provinceId"), fieldText(request, "cityId"),
                                 fieldText(request, "distinctId"));
        // A bad address refuses the whole edit, so a name or type sent in the same request is not
        // saved either.
        if (address.empty()) {
            reply = refusal("请选择园所地址");
            return;
        }
        change.update(address);
    }
    // Merges into the earlier edits: a new name replaces an earlier one, and fields not in this
    // request stay as they were edited before.
    schools.edits[id].update(change);
    reply["returnResult"] = schoolWithId(state, schools, id);
}

void create(DemoState& state, Schools& schools, const RecordedRequest& request, json& reply) {
    json school = addressOf(state, fieldText(request, "provinceId"), fieldText(request, "cityId"),
                            fieldText(request, "distinctId"));
    const std::string name = fieldText(request, "schoolName");
    // A refusal does not use next, so ids stay consecutive across created kindergartens.
    if (school.empty() || name.empty()) {
        reply = refusal("请先完善信息");
        return;
    }
    const int id = schools.next++;
    school["schId"] = id;
    school["schName"] = name;
    school["schType"] = fnd::text::integerValue(fieldText(request, "schoolType")) == 1 ? 1 : 2;
    // The code follows the id: id 150 gives "SCH150".
    school["schQCode"] = "SCH" + std::to_string(id);
    schools.created.push_back(school);
}

// A manager's kindergartens grouped by province, in the files' order of provinces, a new
// province after them.
void showByProvince(DemoState& state, const Schools& schools, json& reply) {
    json provinces = json::array();
    // Groups appear in the order of their first kindergarten in allSchools, so the files'
    // provinces come first and a province used only by a created kindergarten comes after them.
    for (const auto& school : allSchools(state, schools)) {
        const std::string province = fnd::json::text(school, "schProvinceId");
        json* group = nullptr;
        for (auto& p : provinces)
            if (fnd::json::text(p, "provinceId") == province) group = &p;
        if (!group) {
            provinces.push_back({{"provinceId", school.value("schProvinceId", json())},
                                 {"provinceName", school.value("schProvinceName", "")},
                                 {"schoolList", json::array()}});
            // group is taken only after push_back, since the push may move the earlier groups.
            group = &provinces.back();
        }
        (*group)["schoolList"].push_back(school);
    }
    reply["returnResult"] = provinces;
}

}  // namespace

void keepSchools(DemoState& state) {
    // The shared record lives on in the handlers; state is captured by reference and must outlive
    // them.
    auto schools = std::make_shared<Schools>();
    state.on("updateSchool", [&state, schools](const RecordedRequest& request, json& reply) {
        edit(state, *schools, request, reply);
    });
    state.on("addSchool", [&state, schools](const RecordedRequest& request, json& reply) {
        create(state, *schools, request, reply);
    });
    state.on("mySchool", [&state, schools](const RecordedRequest&, json& reply) { showByProvince(state, *schools, reply); });
    state.on("myInstitution", [&state, schools](const RecordedRequest&, json& reply) {
        json& school = reply["returnResult"];
        // Replaces the files' own kindergarten with its edited version; a result that is no object
        // is left as it is.
        if (school.is_object()) school = schoolWithId(state, *schools, fnd::json::text(school, "schId"));
    });
}

}  // namespace support
