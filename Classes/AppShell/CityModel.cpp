/*
 * Turns one province object of a reply into a CityModel: its id, its name and its kindergartens.
 */
#include "Classes/AppShell/CityModel.h"

#include "Platform/Foundation/Json.h"

CityModel CityModel::CityModelWithDict(const nlohmann::json& dict)
{
    using namespace fnd::json;
    CityModel city;
    city.provinceId = static_cast<int32_t>(integer(dict, "provinceId"));
    city.provinceName = text(dict, "provinceName");
    for (const auto& school : array(dict, "schoolList"))
        if (school.is_object()) city.schoolList.push_back(KindergartenModel::kindergartenWithDict(school));
    return city;
}
