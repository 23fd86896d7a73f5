#pragma once
// One kindergarten of a province in the reply of "%@mySchool".

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

struct KindergartenModel {
    int32_t schId = 0;
    std::string schName;
    int32_t schType = 0;  // 1 directly run, 2 franchised
    int32_t schProvinceId = 0;
    std::string schProvinceName;
    std::string schCityId;
    std::string schCityName;
    std::string schDistinctId;
    std::string schDistinctName;
    std::string schQCode;

    // Keys it does not know are ignored; a null integer is 0, a null text "".
    static KindergartenModel kindergartenWithDict(const nlohmann::json& dict);
};
