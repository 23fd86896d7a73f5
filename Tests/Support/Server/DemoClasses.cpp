// Classes of the demo run: classes created, pupils' join requests answered.

#include <memory>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Tests/Support/Server/DemoKinds.h"
#include "Tests/Support/Server/DemoState.h"

namespace support {

namespace {

using nlohmann::json;

struct CreatedClass {
    json record;  // as the class lists send it
    std::string schoolId, teacherId;  // the kindergarten, the main teacher's teacher id
};

struct Classes {
    std::vector<CreatedClass> created;
    std::map<std::string, long long> answers;        // join request id -> 1 agreed, 2 refused
    std::map<std::string, std::string> reviewedIn;   // join request id -> the class it was listed for
    json joined = json::object();                    // class id -> pupils agreed in this run
    int nextClass = 260;

    bool isCreated(const std::string& classId) const {
        for (const auto& c : created)
            if (fnd::json::text(c.record, "claId") == classId) return true;
        return false;
    }
};

// The run's kindergartens (a manager's, the administrator's own and the created ones) are all
// in the run's "mySchool"; "" for an id that names none of them.
std::string schoolName(DemoState& state, const std::string& schoolId) {
    for (const auto& province : state.readResult("mySchool")) {
        json school = findById(fnd::json::field(province, "schoolList"), "schId", schoolId);
        if (!school.is_null()) return fnd::json::text(school, "schName");
    }
    return "";
}

void create(DemoState& state, Classes& classes, const RecordedRequest& request) {
    const std::string schoolId = fieldText(request, "schoolId");
    const std::string id = std::to_string(classes.nextClass++);
    json teacher = findById(state.readResult("schoolTeacherList", {{"schoolId", schoolId}}), "aId",
                            fieldText(request, "teacherAccountId"));
    json grade = findById(state.fileResult("getGradeList"), "gradeId", fieldText(request, "gradeId"));
    json teachers = json::array();
    teachers.push_back({{"mainTeacher", 1}, {"sfName", fnd::json::text(teacher, "sfName")},
                        {"sfSchoolId", fnd::text::integerValue(schoolId)},
                        {"aId", fnd::text::integerValue(fieldText(request, "teacherAccountId"))}});
    classes.created.push_back({json{
                                   {"claId", std::stoll(id)},
                                   {"claName", fieldText(request, "className")},
                                   {"claSchoolName", schoolName(state, schoolId)},
                                   {"cladReadingCount", 0},
                                   {"claStartDate", fieldText(request, "startDate")},
                                   {"claEndDate", fieldText(request, "endDate")},
                                   {"claQCode", "CLA" + id},
                                   {"teacherList", teachers},
                                   {"claMeta", fnd::json::text(grade, "gradeName")},
                                   {"currStartTime", "08:30:00"},
                                   {"currEndTime", "16:30:00"},
                                   {"hasCurr", 1},
                               },
                               schoolId, fnd::json::text(teacher, "sfId")});
}

// The classes of a kindergarten ("schoolId") or of a teacher ("teacherId"): the run's new
// classes join them, and every class counts the pupils who joined it in this run.
void showClasses(const Classes& classes, const RecordedRequest& request, json& reply) {
    json& rows = listOf(reply);
    const auto schoolId = requestField(request, "schoolId");
    const auto teacherId = requestField(request, "teacherId");
    for (const auto& c : classes.created)
        if ((schoolId && *schoolId == c.schoolId) || (teacherId && *teacherId == c.teacherId)) rows.push_back(c.record);
    for (auto& row : rows) {
        const size_t joined = fnd::json::array(classes.joined, fnd::json::text(row, "claId")).size();
        if (joined > 0) row["cladReadingCount"] = fnd::json::integer(row, "cladReadingCount") + int64_t(joined);
    }
}

void showRequests(Classes& classes, const RecordedRequest& request, json& reply) {
    const std::string classId = fieldText(request, "classId");
    json& rows = listOf(reply);
    if (classes.isCreated(classId)) rows = json::array();  // nobody has asked to join it yet
    for (const auto& row : rows) classes.reviewedIn[fnd::json::text(row, "ascId")] = classId;
    setFieldById(rows, "ascId", "ascStatus", classes.answers);
}

// The answer to a pending request; an agreed pupil joins the class the request was listed for.
void answer(DemoState& state, Classes& classes, const RecordedRequest& request, long long status, json& reply) {
    const std::string id = fieldText(request, "applyId");
    json asked = findById(state.fileResult("getApplyClassList"), "ascId", id);
    if (asked.is_null() || classes.answers.count(id) || fnd::json::integer(asked, "ascStatus") != 0) {
        reply = refusal("该申请已处理");
        return;
    }
    classes.answers[id] = status;
    if (status != 1) return;
    json pupil = asked;
    for (const char* key : {"ascId", "ascStatus", "ascCreateTime"}) pupil.erase(key);
    pupil["bindAccountList"] = json::array();
    classes.joined[classes.reviewedIn[id]].push_back(pupil);
}

}  // namespace

void keepClasses(DemoState& state) {
    auto classes = std::make_shared<Classes>();
    state.on("addClass", [&state, classes](const RecordedRequest& request, json&) { create(state, *classes, request); });
    state.on("queryClassList", [classes](const RecordedRequest& request, json& reply) {
        showClasses(*classes, request, reply);
    });
    state.on("getApplyClassList", [classes](const RecordedRequest& request, json& reply) {
        showRequests(*classes, request, reply);
    });
    state.on("agreeApplyClass", [&state, classes](const RecordedRequest& request, json& reply) {
        answer(state, *classes, request, 1, reply);
    });
    state.on("refuseApplyClass", [&state, classes](const RecordedRequest& request, json& reply) {
        answer(state, *classes, request, 2, reply);
    });
    // A class made in this run has only the pupils who joined it, and no attendance yet.
    state.on("queryStudentList", [classes](const RecordedRequest& request, json& reply) {
        const std::string classId = fieldText(request, "classId");
        json& rows = listOf(reply);
        if (classes->isCreated(classId)) rows = json::array();
        for (const auto& pupil : fnd::json::array(classes->joined, classId)) rows.push_back(pupil);
    });
    state.on("queryAtteList", [classes](const RecordedRequest& request, json& reply) {
        if (classes->isCreated(fieldText(request, "classId"))) listOf(reply) = json::array();
    });
}

}  // namespace support
