/*
 * Checks that TCChooseRegionKeys::forSeparate picks a plain or a "separate"-prefixed set of key
 * names from its flag, and that CityModel builds a province and its ordered school list from JSON.
 */
#include <gtest/gtest.h>

#include "Classes/AppShell/CityModel.h"
#include "Classes/AppShell/TCChooseRegionKeys.h"

namespace {

TEST(ChooserKeys, TheFlagChoosesTheKeySet)
{
    // 1, 2 and -1 all give the plain set; only 0 gives the prefixed one.
    for (int separate : {1, 2, -1}) {
        auto keys = TCChooseRegionKeys::forSeparate(separate);
        EXPECT_EQ(keys.provinceId, "provinceId");
        EXPECT_EQ(keys.cityIndexRow, "TCCityIndexRow");
        EXPECT_EQ(keys.kindergartenIndexRow, "TCKindergartenIndexRow");
        EXPECT_EQ(keys.clickKindergarten, "TCClickKindergarten");
        EXPECT_EQ(keys.schIdValue, "TCSchIdValue");
        EXPECT_EQ(keys.recordKindergarten, "TCRecordKindergarten");
    }
    auto keys = TCChooseRegionKeys::forSeparate(0);
    EXPECT_EQ(keys.provinceId, "separateprovinceId");
    EXPECT_EQ(keys.cityIndexRow, "separateTCCityIndexRow");
    EXPECT_EQ(keys.kindergartenIndexRow, "separateTCKindergartenIndexRow");
    EXPECT_EQ(keys.clickKindergarten, "separateTCClickKindergarten");
    EXPECT_EQ(keys.schIdValue, "separateTCSchIdValue");
    // recordKindergarten is the one key left unprefixed in both sets.
    EXPECT_EQ(keys.recordKindergarten, "TCRecordKindergarten") << "shared by both sets";
}

TEST(ChooserKeys, ProvinceRowsKeepTheirKindergartensInOrder)
{
    // Unknown keys such as extra are ignored. A null string reads as empty and a null integer as
    // 0. The integer schCityId 3301 becomes the string "3301".
    auto row = nlohmann::json::parse(R"({"provinceId": 11, "provinceName": "浙江", "extra": 1,
        "schoolList": [{"schId": 7, "schName": "阳光幼儿园", "schType": 2, "schProvinceId": 11, "schCityName": null},
                       {"schId": null, "schName": "小树苗", "schCityId": 3301}]})");
    CityModel city = CityModel::CityModelWithDict(row);
    EXPECT_EQ(city.provinceId, 11);
    EXPECT_EQ(city.provinceName, "浙江");
    ASSERT_EQ(city.schoolList.size(), 2u);
    EXPECT_EQ(city.schoolList[0].schId, 7);
    EXPECT_EQ(city.schoolList[0].schType, 2);
    EXPECT_EQ(city.schoolList[0].schCityName, "");
    EXPECT_EQ(city.schoolList[1].schId, 0) << "a null integer is 0";
    EXPECT_EQ(city.schoolList[1].schName, "小树苗");
    EXPECT_EQ(city.schoolList[1].schCityId, "3301");
}

}  // namespace
