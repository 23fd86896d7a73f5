#pragma once
// One pupil of a class roster ("%@queryStudentList").

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Other/BaseModel.h"

class StudentListModel : public BaseModel {
public:
    int64_t stuId = 0;
    std::string stuUnionCode;
    std::string stuName;
    std::string stuNickName;
    std::string stuBirthday;
    std::string stuSex;  // "sex_01" a boy
    std::string shImgSmall;
    std::string shImgNormal;
    std::string shImgLarge;
    std::string stuMainMobile;
    nlohmann::json bindAccountList = nlohmann::json::array();  // accounts bound to the pupil

    // At least one account is bound to the pupil.
    bool isBound() const { return bindAccountList.is_array() && !bindAccountList.empty(); }

protected:
    const FieldTable& fieldTable() const override;
};
