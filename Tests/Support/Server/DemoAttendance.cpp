// Attendance of the demo run: the marks sent with the attendance notice.

#include <memory>

#include "Platform/Foundation/Json.h"
#include "Tests/Support/Server/DemoKinds.h"
#include "Tests/Support/Server/DemoState.h"

namespace support {

namespace {

using nlohmann::json;

struct Attendance {
    std::map<std::string, std::map<std::string, long long>> marks;  // class id -> attendance id -> 1 or 2
    std::set<std::string> sentToday;                                // class ids
};

void send(Attendance& attendance, const RecordedRequest& request) {
    const std::string classId = fieldText(request, "classId");
    const auto ids = splitList(fieldText(request, "atteIds"));
    const auto results = splitList(fieldText(request, "atteResults"));
    for (size_t i = 0; i < ids.size() && i < results.size(); ++i) {
        if (results[i] == "1" || results[i] == "2") attendance.marks[classId][ids[i]] = results[i] == "1" ? 1 : 2;
    }
    attendance.sentToday.insert(classId);
}

void showList(const Attendance& attendance, const RecordedRequest& request, json& reply) {
    auto marks = attendance.marks.find(fieldText(request, "classId"));
    if (marks != attendance.marks.end()) setFieldById(listOf(reply), "atteId", "atteResult", marks->second);
}

// Today in the week of the statistics counts the class's attendance of today as the list shows
// it: its pupils and those present. A day without lessons in the files gets one once the
// class's attendance has been sent today.
void showToday(DemoState& state, const Attendance& attendance, const RecordedRequest& request, json& reply) {
    if (!reply["returnResult"].is_object()) return;
    json& week = reply["returnResult"]["weekAttendanceBeanList"];
    if (!week.is_array()) return;
    const std::string classId = fieldText(request, "classId");
    json lesson = {{"startTime", "08:30:00"}, {"endTime", "16:30:00"}};
    for (const auto& day : week)
        if (day.value("isExistCourse", 0) == 1 && day.value("startTime", json()).is_string()) lesson = day;
    for (auto& day : week) {
        if (day.value("regcCurrDate", "") != state.today()) continue;
        if (day.value("isExistCourse", 0) != 1) {
            if (!attendance.sentToday.count(classId)) return;
            day["isExistCourse"] = 1;
            day["startTime"] = lesson["startTime"];
            day["endTime"] = lesson["endTime"];
        }
        json rows = state.readResult("queryAtteList", {{"classId", classId}});
        long long present = 0;
        for (const auto& row : rows) present += fnd::json::integer(row, "atteResult") == 1;
        day["regPersonCount"] = rows.is_array() ? rows.size() : 0;
        day["punctualAttendCount"] = present;
    }
}

}  // namespace

void keepAttendance(DemoState& state) {
    auto attendance = std::make_shared<Attendance>();
    state.on("atteNotice", [attendance](const RecordedRequest& request, json&) { send(*attendance, request); });
    state.on("queryAtteList", [attendance](const RecordedRequest& request, json& reply) {
        showList(*attendance, request, reply);
    });
    state.on("queryClassStatistics", [&state, attendance](const RecordedRequest& request, json& reply) {
        showToday(state, *attendance, request, reply);
    });
}

}  // namespace support
