// Teachers and managers of the demo run: administrator rights given and taken back, teachers
// removed, teachers and managers invited by phone number.

#include <memory>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Tests/Support/Server/DemoKinds.h"
#include "Tests/Support/Server/DemoState.h"

namespace support {

namespace {

using nlohmann::json;

struct Teachers {
    std::map<std::string, long long> types;                 // account id -> 2 administrator, 3 teacher
    std::set<std::string> removed;                          // account ids
    json invited = json::object();                          // kindergarten id -> teacher rows
    std::vector<json> invitedManagers;
    std::map<std::string, std::string> lastListed;          // signed-in account -> kindergarten it listed
    int nextAccount = 9501;
};

// The person behind a phone number: the account the contacts reply gives the number, as the
// teachers, friends or managers list shows it; else a new account named by its number (an
// invitation the person has not answered yet).
json personWithNumber(DemoState& state, Teachers& teachers, const std::string& number) {
    const std::string accountId =
        fnd::json::text(findById(state.fileResult("mobileContacts"), "number", number), "numberAccountId");
    for (const char* endpoint : {"schoolTeacherList", "queryMyFollowList", "managerList"}) {
        json person = findById(state.fileResult(endpoint), "aId", accountId);
        if (accountId.empty() || !person.is_object()) continue;
        person["atlOpenId"] = number;
        if (!person.contains("aRealname")) person["aRealname"] = person.value("aNickname", number);
        return person;
    }
    return {{"aId", teachers.nextAccount++}, {"aNickname", number}, {"aRealname", number}, {"aUsername", ""},
            {"atlOpenId", number}, {"ahImgNormal", ""}};
}

json teacherList(DemoState& state, const Teachers& teachers, const std::string& schoolId) {
    json shown = withChanges(state.fileResult("schoolTeacherList", {{"schoolId", schoolId}}), "aId", teachers.removed,
                             fnd::json::array(teachers.invited, schoolId));
    setFieldById(shown, "aId", "type", teachers.types);
    return shown;
}

void invite(DemoState& state, Teachers& teachers, const RecordedRequest& request) {
    const std::string schoolId = fieldText(request, "schoolId");
    for (const auto& number : splitList(fieldText(request, "phoneNumbers"))) {
        if (!findById(teacherList(state, teachers, schoolId), "atlOpenId", number).is_null()) continue;
        json person = personWithNumber(state, teachers, number);
        const std::string id = fnd::json::text(person, "aId");
        if (teachers.removed.erase(id)) {
            // A teacher removed in this run comes back as a plain teacher.
            teachers.types[id] = 3;
            continue;
        }
        person["type"] = 3;
        person["sfName"] = person.value("aRealname", number);
        person["sfSchoolId"] = fnd::text::integerValue(schoolId);
        teachers.invited[schoolId].push_back(person);
    }
}

void inviteManagers(DemoState& state, Teachers& teachers, const RecordedRequest& request) {
    for (const auto& number : splitList(fieldText(request, "phoneNumbers"))) {
        json person = personWithNumber(state, teachers, number);
        if (findById(state.readResult("managerList"), "aId", fnd::json::text(person, "aId")).is_null())
            teachers.invitedManagers.push_back(person);
    }
}

}  // namespace

void keepTeachers(DemoState& state) {
    auto teachers = std::make_shared<Teachers>();
    state.on("schoolTeacherList", [&state, teachers](const RecordedRequest& request, json& reply) {
        const std::string schoolId = fieldText(request, "schoolId");
        teachers->lastListed[fieldText(request, "accountId")] = schoolId;
        reply["returnResult"] = teacherList(state, *teachers, schoolId);
    });
    // Both answer with the new list of the kindergarten (the one the user listed last when
    // the request does not name it).
    state.on("setTeacherToEmployee", [&state, teachers](const RecordedRequest& request, json& reply) {
        teachers->types[fieldText(request, "teacherAccountId")] = 2;
        reply["returnResult"] = teacherList(state, *teachers, fieldText(request, "schoolId"));
    });
    state.on("cancelEmployeeToTeacher", [&state, teachers](const RecordedRequest& request, json& reply) {
        teachers->types[fieldText(request, "teacherAccountId")] = 3;
        reply["returnResult"] = teacherList(state, *teachers, teachers->lastListed[fieldText(request, "accountId")]);
    });
    state.on("deleteTeacher", [teachers](const RecordedRequest& request, json&) {
        teachers->removed.insert(fieldText(request, "teacherAccountId"));
    });
    state.on("inviteTeacher", [&state, teachers](const RecordedRequest& request, json&) {
        invite(state, *teachers, request);
    });
    state.on("inviteManager", [&state, teachers](const RecordedRequest& request, json&) {
        inviteManagers(state, *teachers, request);
    });
    state.on("managerList", [teachers](const RecordedRequest&, json& reply) {
        for (const auto& person : teachers->invitedManagers) listOf(reply).push_back(person);
    });
}

}  // namespace support
