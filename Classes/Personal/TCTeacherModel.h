#pragma once
// One teacher of the monthly ranking, from an entry of "teacherSortList". Only the keys
// below are read; a null or missing value reads "" or 0.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

class TCTeacherModel {
public:
    static TCTeacherModel teacherModelWithDict(const nlohmann::json& dict);

    int64_t aId = 0;
    std::string aUsername;  // the public ID the row shows
    std::string ahImgLarge;
    std::string ahImgNormal;  // the avatar the row shows, relative to the image host
    std::string ahImgSmall;
    int64_t sfId = 0;
    std::string sfName;
    int64_t thisMonthBeans = 0;  // this month's points
};
