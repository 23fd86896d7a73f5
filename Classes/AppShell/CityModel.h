#pragma once
// One province row of the reply of "%@mySchool" with its kindergartens in reply order.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/KindergartenModel.h"

struct CityModel {
    int32_t provinceId = 0;
    std::string provinceName;
    std::vector<KindergartenModel> schoolList;

    static CityModel CityModelWithDict(const nlohmann::json& dict);
};
