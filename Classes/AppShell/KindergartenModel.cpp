/*
 * Reads one kindergarten from a JSON object, field by field, through the fnd::json helpers.
 */
#include "Classes/AppShell/KindergartenModel.h"

#include "Platform/Foundation/Json.h"

KindergartenModel KindergartenModel::kindergartenWithDict(const nlohmann::json& dict)
{
    using namespace fnd::json;
    KindergartenModel k;
    // Integers are narrowed to 32 bits, while the city and district ids are read as text, unlike
    // the province id.
    k.schId = static_cast<int32_t>(integer(dict, "schId"));
    k.schName = text(dict, "schName");
    k.schType = static_cast<int32_t>(integer(dict, "schType"));
    k.schProvinceId = static_cast<int32_t>(integer(dict, "schProvinceId"));
    k.schProvinceName = text(dict, "schProvinceName");
    k.schCityId = text(dict, "schCityId");
    k.schCityName = text(dict, "schCityName");
    k.schDistinctId = text(dict, "schDistinctId");
    k.schDistinctName = text(dict, "schDistinctName");
    k.schQCode = text(dict, "schQCode");
    return k;
}
