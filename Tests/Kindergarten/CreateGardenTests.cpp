// Creating a kindergarten against the stand-in server: the checks before "addSchool", its
// form, a double tap, refusals and failures, and the region field with its picker.

#include <gtest/gtest.h>

#include "Classes/Kindergarten/MyGardenViewController.h"
#include "Classes/Kindergarten/createInstitusionVController.h"
#include "Tests/Kindergarten/KindergartenTestSupport.h"

using namespace kinder;

namespace {

// One province with one city and two districts; the picker's first rows give "湖南省长沙市岳麓区" and the
// ids 43, 4301 and 430104 that the form sends.
const nlohmann::json kRegions = nlohmann::json::array(
    {{{"provId", 43},
      {"provName", "湖南省"},
      {"cityList", {{{"cityId", 4301}, {"cityName", "长沙市"},
                     {"distinctList", {{{"distId", 430104}, {"distName", "岳麓区"}}, {{"distId", 430105}, {"distName", "开福区"}}}}}}}}});

// The "locationList" reply is set before the screen is pushed so that the screen's region request
// gets it; by default it is kRegions wrapped by ok.
std::shared_ptr<createInstitusionVController> openCreation(AppHarness& app,
                                                           const nlohmann::json& regions = ok(kRegions)) {
    app.signInAs(Role::Manager);
    app.server.reply("locationList", regions);
    return pushOnKindergartenTab(app, createInstitusionVController::create());
}

// runUntilIdle lets the tap's request and its reply finish before the test looks at toasts or the
// server.
void tapDone(AppHarness& app) {
    ASSERT_TRUE(app.ui.tap("完成"));
    app.runUntilIdle();
}

// Region by the picker's first rows, then the name.
void fillRegionAndName(AppHarness& app, createInstitusionVController& form, const std::string& name) {
    // The region field opens the picker, and "确认" on untouched wheels takes the first row of each
    // column.
    ASSERT_TRUE(app.ui.tap(form.areaTf()));
    ASSERT_TRUE(app.ui.tap("确认"));
    ASSERT_TRUE(app.ui.type(form.nameTf(), name));
    app.runUntilIdle();
}

}  // namespace

TEST(CreateGarden, ChecksThenSendsTheFormAndClosesOnSuccess) {
    AppHarness app;
    auto form = openCreation(app);
    EXPECT_TRUE(app.ui.shows("创建园所"));
    for (const char* row : {"园所名称", "选择省市区", "园所类型", "直营园", "加盟园"}) EXPECT_TRUE(app.ui.shows(row)) << row;

    tapDone(app);
    EXPECT_EQ(app.ui.toastText().value_or(""), "请先完善信息");
    // Lets the toast's time pass so that the next toast check sees only a new toast.
    app.advance(1.01);

    // The region field opens the picker, not the keyboard; "确认" fills it with the first rows.
    ASSERT_TRUE(app.ui.tap(form->areaTf()));
    app.runUntilIdle();
    EXPECT_FALSE(form->regionPicker()->bgView->isHidden());
    EXPECT_TRUE(form->areaTf()->inputView() != nullptr);
    app.screenshot("create-garden-picker");
    ASSERT_TRUE(app.ui.tap("确认"));
    app.runUntilIdle();
    EXPECT_EQ(form->areaTf()->text(), "湖南省长沙市岳麓区");
    EXPECT_TRUE(form->regionPicker()->bgView->isHidden());

    // A name of blanks passes; without a type the form is still incomplete.
    ASSERT_TRUE(app.ui.type(form->nameTf(), "  "));
    tapDone(app);
    EXPECT_EQ(app.ui.toastText().value_or(""), "请先完善信息");
    EXPECT_EQ(app.server.count("addSchool"), 0);
    app.advance(1.01);

    ASSERT_TRUE(app.ui.tap("加盟园"));
    // "加盟园" sets the type code "2"; "直营园" sets "1", as the double-tap test checks.
    EXPECT_EQ(form->schoolType(), "2");
    app.screenshot("create-garden-filled");
    // The scripted reply answers the next "addSchool"; its "msg" is what the success toast shows.
    app.server.enqueue("addSchool", {{"result", 1}, {"msg", "创建成功"}});
    tapDone(app);
    // The form carries the signed-in account's id and token, the picker's three ids, the name as
    // typed with its blanks, and the type code.
    EXPECT_EQ(fieldsOf(app.server.last("addSchool")),
              (FieldList{{"accountId", "300"}, {"accountToken", "token-300"}, {"provinceId", "43"}, {"cityId", "4301"},
                         {"distinctId", "430104"}, {"schoolName", "  "}, {"schoolType", "2"}}));
    EXPECT_EQ(app.ui.toastText().value_or(""), "创建成功");
    // On success the creation screen is no longer the one shown.
    EXPECT_NE(visible<createInstitusionVController>(app), form);
}

TEST(CreateGarden, ADoubleTapCreatesOneKindergarten) {
    AppHarness app;
    auto form = openCreation(app);
    fillRegionAndName(app, *form, "星星幼儿园");
    ASSERT_TRUE(app.ui.tap("直营园"));
    // The reply is delayed by 0.2 seconds so that the second tap lands while the first request is
    // still waiting; only one request may go out.
    app.server.enqueue("addSchool", support::ScriptedReply::json({{"result", 1}}).delayed(0.2));
    ASSERT_TRUE(app.ui.tap("完成"));
    ASSERT_TRUE(app.ui.tap("完成"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("addSchool"), 1);
    EXPECT_EQ(app.server.last("addSchool").form.at("schoolType"), "1");
}

TEST(CreateGarden, RefusalAndFailureKeepTheFormForAnotherTry) {
    AppHarness app;
    auto form = openCreation(app);
    fillRegionAndName(app, *form, "星星幼儿园");
    ASSERT_TRUE(app.ui.tap("直营园"));
    struct Case {
        support::ScriptedReply reply;
        std::string toast;
    };
    // A refusal shows the server's "msg", while a status of 500 shows the fixed "创建失败". In both
    // cases the form keeps its fields, and each retry sends again, two requests in all.
    for (const auto& c : {Case{support::ScriptedReply::json(refused("园所名称重复")), "园所名称重复"},
                          Case{support::ScriptedReply::status(500), "创建失败"}}) {
        app.server.enqueue("addSchool", c.reply);
        tapDone(app);
        EXPECT_EQ(app.ui.toastText().value_or(""), c.toast);
        EXPECT_EQ(visible<createInstitusionVController>(app), form);
        EXPECT_EQ(form->nameTf()->text(), "星星幼儿园");
        EXPECT_EQ(form->areaTf()->text(), "湖南省长沙市岳麓区");
        EXPECT_EQ(form->schoolType(), "1");
        app.advance(1.01);
    }
    EXPECT_EQ(app.server.count("addSchool"), 2);
}

TEST(CreateGarden, WithoutRegionsNoRegionCanBeChosen) {
    // An empty list and a failure reply both leave the picker without rows, so "确认" fills nothing
    // and "完成" stays blocked.
    for (const auto& regions : {ok(nlohmann::json::array()), nlohmann::json{{"result", 0}, {"msg", "失败"}}}) {
        AppHarness app;
        auto form = openCreation(app, regions);
        fillRegionAndName(app, *form, "星星幼儿园");
        ASSERT_TRUE(app.ui.tap("直营园"));
        EXPECT_EQ(form->areaTf()->text(), "");
        tapDone(app);
        EXPECT_EQ(app.ui.toastText().value_or(""), "请先完善信息");
        EXPECT_EQ(app.server.count("addSchool"), 0);
    }
}
