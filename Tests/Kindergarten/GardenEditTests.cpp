// A kindergarten's details and its three edits against the stand-in server: the forms of
// "updateSchool", the new record handed back, refusals, one change at a time, and the region
// picker with columns that have no rows.

#include <array>

#include <gtest/gtest.h>

#include "Classes/Kindergarten/GardenInfoVController.h"
#include "Classes/Kindergarten/InviteParentsViewController.h"
#include "Classes/Kindergarten/changAreaVController.h"
#include "Classes/Kindergarten/changeNameVController.h"
#include "Classes/Kindergarten/changeTypeVController.h"
#include "Tests/Kindergarten/KindergartenTestSupport.h"

using namespace kinder;

namespace {

const nlohmann::json kRecord = {{"schId", 102},           {"schName", "彩虹幼儿园"}, {"schType", "abc"},
                                {"schProvinceName", "广东省"}, {"schCityName", "广州市"},  {"schDistinctName", "天河区"}};

// Provinces with cities with districts, a province without cities and one whose cities are
// not a list.
const nlohmann::json kRegions = nlohmann::json::array({
    {{"provId", 44},
     {"provName", "广东省"},
     {"cityList",
      {{{"cityId", 4403}, {"cityName", "深圳市"},
        {"distinctList", {{{"distId", 440305}, {"distName", "南山区"}}, {{"distId", 440304}, {"distName", "福田区"}}}}},
       {{"cityId", 4401}, {"cityName", "广州市"},
        {"distinctList", nlohmann::json::array({{{"distId", 440106}, {"distName", "天河区"}}})}}}}},
    {{"provId", 43}, {"provName", "湖南省"}, {"cityList", nlohmann::json::array()}},
    {{"provId", 46}, {"provName", "海南省"}, {"cityList", "none"}},
});

std::shared_ptr<GardenInfoVController> openDetails(AppHarness& app) {
    app.signInAs(Role::Manager);
    app.server.reply("locationList", ok(kRegions));
    auto info = GardenInfoVController::create();
    info->setDic(kRecord);
    return pushOnKindergartenTab(app, info);
}

const std::pair<std::string, std::string> kId{"accountId", "300"}, kToken{"accountToken", "token-300"},
    kSchool{"schoolId", "102"};

// The address screen of the record with this "locationList" reply: its row shows the picker,
// and "确认" is pressed on the untouched wheels.
std::shared_ptr<changAreaVController> confirmUntouchedWheels(AppHarness& app, const nlohmann::json& locations) {
    openDetails(app);
    app.server.reply("locationList", locations);
    if (!app.ui.tap("园所地址")) return nullptr;
    app.runUntilIdle();
    auto area = visible<changAreaVController>(app);
    if (!area || !app.ui.tap("园所地址") || !app.ui.tap("确认")) return nullptr;
    app.runUntilIdle();
    return area;
}

void tapModify(AppHarness& app) {
    ASSERT_TRUE(app.ui.tap("修改"));
    app.runUntilIdle();
}

}  // namespace

TEST(GardenDetails, RowsAndTheNameEditWithItsRefusalAndEmptyField) {
    AppHarness app;
    auto info = openDetails(app);
    for (const char* text : {"园所详情", "园所名称", "彩虹幼儿园", "园所类型", "加盟园", "园所地址", "广东省广州市天河区",
                             "邀请老师"})
        EXPECT_TRUE(app.ui.shows(text)) << text;
    app.screenshot("garden-details");

    ASSERT_TRUE(app.ui.tap("园所名称"));
    app.runUntilIdle();
    auto name = visible<changeNameVController>(app);
    ASSERT_TRUE(name);
    EXPECT_TRUE(app.ui.shows("修改园所名称"));
    EXPECT_EQ(name->nameTF()->text(), "彩虹幼儿园");

    // An empty name sends nothing.
    ASSERT_TRUE(app.ui.clearText(name->nameTF()));
    tapModify(app);
    EXPECT_EQ(app.server.count("updateSchool"), 0);

    // Refused: its "msg", and the screen stays with the name typed.
    ASSERT_TRUE(app.ui.type(name->nameTF(), "  "));
    app.server.enqueue("updateSchool", refused("名称已存在"));
    tapModify(app);
    EXPECT_EQ(fieldsOf(app.server.last("updateSchool")), (FieldList{kId, kToken, kSchool, {"schoolName", "  "}}));
    EXPECT_EQ(app.ui.toastText().value_or(""), "名称已存在");
    EXPECT_EQ(visible<changeNameVController>(app), name);
    EXPECT_EQ(name->nameTF()->text(), "  ");
    app.advance(1.01);

    // Accepted: the new record comes back; only the name row changes.
    nlohmann::json renamed = kRecord;
    renamed["schName"] = "彩虹双语幼儿园";
    renamed["schType"] = 1;
    renamed["schCityName"] = "深圳市";
    app.server.enqueue("updateSchool", ok(renamed));
    ASSERT_TRUE(app.ui.clearText(name->nameTF()));
    ASSERT_TRUE(app.ui.type(name->nameTF(), "彩虹双语幼儿园"));
    tapModify(app);
    EXPECT_EQ(visible<GardenInfoVController>(app), info);
    EXPECT_EQ(info->nameStr(), "彩虹双语幼儿园");
    EXPECT_EQ(info->typeStr(), "加盟园");
    EXPECT_EQ(info->areaStr(), "广东省广州市天河区");
    EXPECT_EQ(info->dic(), renamed);

    // The invitation of teachers gets the record's id as received.
    ASSERT_TRUE(app.ui.tap("邀请老师"));
    app.runUntilIdle();
    auto invite = visible<InviteParentsViewController>(app);
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->schID(), "102");
    EXPECT_EQ(invite->managerBS(), "3");
}

TEST(GardenDetails, TypeEditSendsTheShownCodeOncePerTap) {
    AppHarness app;
    auto info = openDetails(app);
    ASSERT_TRUE(app.ui.tap("园所类型"));
    app.runUntilIdle();
    auto type = visible<changeTypeVController>(app);
    ASSERT_TRUE(type);
    EXPECT_TRUE(app.ui.shows("修改园所类型"));
    // Anything but 1 is "加盟园"; untouched, the record's own value goes back as text.
    EXPECT_EQ(type->motherBtn()->backgroundColor(), gfx::Color::rgb255(33, 189, 106));
    EXPECT_EQ(type->fatherBtn()->backgroundColor(), gfx::Color::gray());
    app.screenshot("garden-type");
    app.server.enqueue("updateSchool", refused(""));
    tapModify(app);
    EXPECT_EQ(fieldsOf(app.server.last("updateSchool")), (FieldList{kId, kToken, kSchool, {"schoolType", "abc"}}));
    EXPECT_EQ(visible<changeTypeVController>(app), type);
    app.advance(1.01);

    ASSERT_TRUE(app.ui.tap("直营园"));
    EXPECT_EQ(type->schoolType(), "1");
    EXPECT_EQ(type->fatherBtn()->backgroundColor(), gfx::Color::rgb255(33, 189, 106));
    nlohmann::json changed = kRecord;
    changed["schType"] = 1;
    app.server.enqueue("updateSchool", support::ScriptedReply::json(ok(changed)).delayed(0.2));
    ASSERT_TRUE(app.ui.tap("修改"));
    ASSERT_TRUE(app.ui.tap("修改"));  // while the first is on its way
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("updateSchool"), 2);
    EXPECT_EQ(app.server.last("updateSchool").form.at("schoolType"), "1");
    EXPECT_EQ(visible<GardenInfoVController>(app), info);
    EXPECT_EQ(info->typeStr(), "直营园");
    EXPECT_EQ(info->nameStr(), "彩虹幼儿园");
}

TEST(GardenDetails, AddressPickerTakesRowsAndLeavesEmptyLevelsUnchosen) {
    AppHarness app;
    auto info = openDetails(app);
    ASSERT_TRUE(app.ui.tap("园所地址"));
    app.runUntilIdle();
    auto area = visible<changAreaVController>(app);
    ASSERT_TRUE(area);
    EXPECT_TRUE(app.ui.shows("修改园所地址"));
    auto picker = area->regionPicker();
    EXPECT_EQ(fieldsOf(app.server.last("locationList")), (FieldList{kId, kToken}));
    EXPECT_TRUE(picker->bgView->isHidden());

    // Nothing chosen yet: "修改" asks for a region and sends nothing.
    tapModify(app);
    EXPECT_EQ(app.ui.toastText().value_or(""), "请选择省市区");
    EXPECT_EQ(app.server.count("updateSchool"), 0);
    app.advance(1.5);

    // The row shows the panel with the wheels on the kindergarten's own region, so "确认"
    // untouched keeps it.
    ASSERT_TRUE(app.ui.tap("园所地址"));
    app.runUntilIdle();
    EXPECT_FALSE(picker->bgView->isHidden());
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(picker->pickV->titleForRow(picker->pickV->selectedRowInComponent(column), column),
                  (std::array<const char*, 3>{"广东省", "广州市", "天河区"})[size_t(column)]);
    app.screenshot("garden-region-picker");
    ASSERT_TRUE(app.ui.tap("确认"));
    app.runUntilIdle();
    EXPECT_TRUE(picker->bgView->isHidden());
    EXPECT_TRUE(app.ui.shows("广东省广州市天河区"));
    EXPECT_EQ(picker->quID, "440106");

    // Another province without cities: its city and district stay unchosen, and nothing is sent.
    ASSERT_TRUE(app.ui.tap("园所地址"));
    for (int province : {1, 2}) {
        ASSERT_TRUE(picker->pickV->turnComponentToRow(0, province));
        app.runUntilIdle();
        EXPECT_EQ(picker->pickV->numberOfRowsInComponent(1), 0) << province;
        EXPECT_EQ(picker->pickV->numberOfRowsInComponent(2), 0) << province;
        EXPECT_FALSE(picker->hasRegion());
        EXPECT_FALSE(picker->shiID.has_value());
        ASSERT_TRUE(app.ui.tap("确认"));
        app.runUntilIdle();
        tapModify(app);
        EXPECT_EQ(app.ui.toastText().value_or(""), "请选择省市区");
        EXPECT_EQ(app.server.count("updateSchool"), 0);
        app.advance(1.5);
        ASSERT_TRUE(app.ui.tap("园所地址"));
    }

    // Back to 广东省: the cities return; the second city brings its own districts, taken at once;
    // "取消" keeps what the selection took.
    ASSERT_TRUE(picker->pickV->turnComponentToRow(0, 0));
    ASSERT_TRUE(picker->pickV->turnComponentToRow(1, 1));
    app.runUntilIdle();
    EXPECT_EQ(picker->pickV->numberOfRowsInComponent(2), 1);
    EXPECT_EQ(picker->pickV->titleForRow(0, 2), "天河区");
    ASSERT_TRUE(app.ui.tap("取消"));
    app.runUntilIdle();
    EXPECT_EQ(area->areaStr(), "广东省广州市天河区");

    nlohmann::json moved = kRecord;
    moved["schName"] = "服务器的名字";
    app.server.enqueue("updateSchool", ok(moved));
    tapModify(app);
    EXPECT_EQ(fieldsOf(app.server.last("updateSchool")),
              (FieldList{kId, kToken, kSchool, {"provinceId", "44"}, {"cityId", "4401"}, {"distinctId", "440106"}}));
    EXPECT_EQ(visible<GardenInfoVController>(app), info);
    EXPECT_EQ(info->areaStr(), "广东省广州市天河区");
    EXPECT_EQ(info->nameStr(), "彩虹幼儿园");  // only the address row is derived again
}

// A row whose id is missing, null, an object, a list or empty cannot be chosen, at any level:
// "确认" leaves the region unchosen and "修改" sends nothing.
TEST(GardenDetails, ARegionRowWithoutAUsableIdCannotBeChosen) {
    struct Case {
        const char* shape;
        const char* key;  // the level whose id is bad
        nlohmann::json id;
    };
    const Case cases[] = {{"missing", "provId", nullptr},
                          {"null", "cityId", nullptr},
                          {"object", "distId", nlohmann::json::object({{"id", 440106}})},
                          {"list", "provId", nlohmann::json::array({44})},
                          {"empty text", "distId", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const nlohmann::json district = {{"distId", 440106}, {"distName", "天河区"}};
        const nlohmann::json city = {
            {"cityId", 4401}, {"cityName", "广州市"}, {"distinctList", nlohmann::json::array({district})}};
        nlohmann::json province = {{"provId", 44}, {"provName", "广东省"}, {"cityList", nlohmann::json::array({city})}};
        nlohmann::json& row = std::string(c.key) == "provId" ? province
                              : std::string(c.key) == "cityId" ? province["cityList"][0]
                                                               : province["cityList"][0]["distinctList"][0];
        if (std::string(c.shape) == "missing") row.erase(c.key);
        else row[c.key] = c.id;
        AppHarness app;
        auto area = confirmUntouchedWheels(app, ok(nlohmann::json::array({province})));
        ASSERT_TRUE(area);
        EXPECT_FALSE(area->regionPicker()->hasRegion());
        tapModify(app);
        EXPECT_EQ(app.ui.toastText().value_or(""), "请选择省市区");
        EXPECT_EQ(app.server.count("updateSchool"), 0);
    }
}

TEST(GardenDetails, AnEditLeftBeforeItsReplyStillUpdatesTheDetails) {
    AppHarness app;
    auto info = openDetails(app);
    ASSERT_TRUE(app.ui.tap("园所名称"));
    app.runUntilIdle();
    auto name = visible<changeNameVController>(app);
    nlohmann::json renamed = kRecord;
    renamed["schName"] = "新名字";
    app.server.enqueue("updateSchool", support::ScriptedReply::json(ok(renamed)).delayed(0.2));
    ASSERT_TRUE(app.ui.tap("修改"));
    ASSERT_TRUE(app.ui.tapBack());
    name.reset();
    app.runUntilIdle();
    EXPECT_EQ(visible<GardenInfoVController>(app), info);
    EXPECT_EQ(info->nameStr(), "新名字");
    EXPECT_EQ(app.ui.visibleNavigationController()->viewControllers().size(), 2u);
}

TEST(GardenDetails, LocationListsThatAreNotListsLeaveThePickerEmpty) {
    for (const auto& reply : {nlohmann::json{{"result", 1}, {"returnResult", {{"provId", 44}}}},
                              nlohmann::json{{"result", 0}, {"msg", "失败"}}}) {
        AppHarness app;
        auto area = confirmUntouchedWheels(app, reply);
        ASSERT_TRUE(area);
        EXPECT_EQ(area->regionPicker()->pickV->numberOfRowsInComponent(0), 0);
        EXPECT_FALSE(area->regionPicker()->shengID.has_value());
        EXPECT_EQ(area->areaStr(), "");
        EXPECT_FALSE(app.ui.toastText().has_value());
    }
}
