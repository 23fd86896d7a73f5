/*
 * Declares which reply keys fill which StatisticsModel members and how each is read. It does this
 * through the table that fieldTable returns to BaseModel.
 */
#include "Classes/SchoolClass/StatisticsModel.h"

const BaseModel::FieldTable& StatisticsModel::fieldTable() const {
    // Built once on first call and shared by every instance. newRegClassCount is the one integer
    // entry, weekAttendanceBeanList stays raw JSON, and all other figures are read as text.
    static const FieldTable table = {
        textField("distinctBind", &StatisticsModel::distinctBind),
        textField("totalBind", &StatisticsModel::totalBind),
        textField("bindRate", &StatisticsModel::bindRate),
        textField("replyNum", &StatisticsModel::replyNum),
        textField("upsNumer", &StatisticsModel::upsNumer),
        textField("interaction", &StatisticsModel::interaction),
        integerField("newRegClassCount", &StatisticsModel::newRegClassCount),
        textField("turnInClassPersonNum", &StatisticsModel::turnInClassPersonNum),
        textField("turnOutClassPersonNum", &StatisticsModel::turnOutClassPersonNum),
        textField("exitSchoolNum", &StatisticsModel::exitSchoolNum),
        textField("classId", &StatisticsModel::classId),
        valueField("weekAttendanceBeanList", &StatisticsModel::weekAttendanceBeanList),
    };
    return table;
}
