#pragma once
// A whole "rankingList" result: the kindergarten's id and its ranked teachers. Kept for the
// reply's shape; the ranking screen reads the reply itself.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Personal/TCTeacherModel.h"

class TeacherSortListModel {
public:
    static TeacherSortListModel TeacherSortListModelWithDict(const nlohmann::json& dict);

    int64_t schoolId = 0;
    std::vector<TCTeacherModel> teacherSortList;
};
