#pragma once
// The figures of one class for one day and its week ("%@queryClassStatistics"): bindings,
// activity on class notices, pupils joining and leaving, and the seven day records of the
// week. Figures keep the server's text ("%@" of a number or a text; a null is "").

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Other/BaseModel.h"

class StatisticsModel : public BaseModel {
public:
    std::string distinctBind;
    std::string totalBind;
    std::string bindRate;
    std::string replyNum;
    std::string upsNumer;
    std::string interaction;
    int64_t newRegClassCount = 0;  // the screen reads the reply's own value instead
    std::string turnInClassPersonNum;
    std::string turnOutClassPersonNum;
    std::string exitSchoolNum;
    std::string classId;
    // Day records ("regcCurrDate", "isExistCourse", "regPersonCount", "punctualAttendCount",
    // "startTime", "endTime") in the order the server sends them.
    nlohmann::json weekAttendanceBeanList = nlohmann::json::array();

protected:
    const FieldTable& fieldTable() const override;
};
