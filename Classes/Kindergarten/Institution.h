#pragma once
// The record of an institution (a kindergarten), filled from a reply dictionary; keys it does
// not know are ignored.

#include <cstdint>
#include <string>

#include "Classes/Other/BaseModel.h"

class Institution : public BaseModel {
public:
    int64_t schId = 0;
    std::string schName;
    std::string infoQCode;
    std::string infoLogo;
    std::string infoIdCode;
    std::string infoIntro;
    int64_t appStatus = 0;
    int64_t grade = 0;
    std::string brandName;
    std::string remark;
    std::string schProvinceName;
    std::string schCityName;
    std::string schDistinctName;

protected:
    const FieldTable& fieldTable() const override;
};
