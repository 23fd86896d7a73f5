/*
 * Builds the whole ranking model from one result object. Each "teacherSortList" entry is converted
 * in order with TCTeacherModel::teacherModelWithDict.
 */
#include "Classes/Personal/TeacherSortListModel.h"

#include "Platform/Foundation/Json.h"

TeacherSortListModel TeacherSortListModel::TeacherSortListModelWithDict(const nlohmann::json& dict) {
    TeacherSortListModel model;
    model.schoolId = fnd::json::integer(dict, "schoolId");
    for (const auto& entry : fnd::json::array(dict, "teacherSortList"))
        model.teacherSortList.push_back(TCTeacherModel::teacherModelWithDict(entry));
    return model;
}
