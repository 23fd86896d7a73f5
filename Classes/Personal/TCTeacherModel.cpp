/*
 * Copies one "teacherSortList" entry into a TCTeacherModel, key by key; keys that are not listed
 * here are ignored.
 */
#include "Classes/Personal/TCTeacherModel.h"

#include "Platform/Foundation/Json.h"

TCTeacherModel TCTeacherModel::teacherModelWithDict(const nlohmann::json& dict) {
    namespace json = fnd::json;
    TCTeacherModel model;
    // aId, sfId and thisMonthBeans are read as integers; all other fields are read as text.
    model.aId = json::integer(dict, "aId");
    model.aUsername = json::text(dict, "aUsername");
    model.ahImgLarge = json::text(dict, "ahImgLarge");
    model.ahImgNormal = json::text(dict, "ahImgNormal");
    model.ahImgSmall = json::text(dict, "ahImgSmall");
    model.sfId = json::integer(dict, "sfId");
    model.sfName = json::text(dict, "sfName");
    model.thisMonthBeans = json::integer(dict, "thisMonthBeans");
    return model;
}
