/*
 * Maps reply keys onto SignDayModel members for BaseModel. Two members keep the raw JSON value and
 * four keep text. signedInBefore reads isTodayCheckIn as a boolean through the JSON helper.
 */
#include "Classes/Personal/SignDayModel.h"

#include "Platform/Foundation/Json.h"

const BaseModel::FieldTable& SignDayModel::fieldTable() const {
    // Built once on first call and shared by every instance.
    static const FieldTable table = {
        valueField("isTodayCheckIn", &SignDayModel::isTodayCheckIn),
        textField("todayGetBeans", &SignDayModel::todayGetBeans),
        textField("tomorrowCanGet", &SignDayModel::tomorrowCanGet),
        textField("continuousNumber", &SignDayModel::continuousNumber),
        textField("allBeans", &SignDayModel::allBeans),
        valueField("checkInList", &SignDayModel::checkInList),
    };
    return table;
}

bool SignDayModel::signedInBefore() const {
    return fnd::json::boolean(isTodayCheckIn);
}
