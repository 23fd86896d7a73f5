// The lists of the account's kindergartens against the stand-in server: a manager's
// provinces flattened into one list, an administrator's one kindergarten, the empty hint,
// refusals and failures, and the list shown again on the way back.

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Kindergarten/GardenInfoVController.h"
#include "Classes/Kindergarten/InstitutionViewController.h"
#include "Classes/Kindergarten/MyGardenViewController.h"
#include "Classes/Kindergarten/TearcherGardenVController.h"
#include "Classes/Kindergarten/createInstitusionVController.h"
#include "Tests/Kindergarten/KindergartenTestSupport.h"

using namespace kinder;

namespace {

// A kindergarten record as the lists read it; it is used both inside province lists and alone as a
// "myInstitution" reply.
nlohmann::json school(int id, const std::string& name) {
    return {{"schId", id}, {"schName", name}, {"schType", 1}, {"schProvinceName", "广东省"},
            {"schCityName", "深圳市"}, {"schDistinctName", "南山区"}};
}

// One province of a "mySchool" reply. Its kindergartens sit under "schoolList", which a test also
// sets to null.
nlohmann::json province(int id, const std::string& name, const nlohmann::json& schools) {
    return {{"provinceId", id}, {"provinceName", name}, {"schoolList", schools}};
}

// setIsManager is called before the push, so the first request already follows it: "1" asks
// "mySchool", while "0" and "" ask "myInstitution".
template <class List = MyGardenViewController>
std::shared_ptr<List> openList(AppHarness& app, const std::string& isManager, Role role = Role::Manager) {
    app.signInAs(role);
    auto list = List::create();
    list->setIsManager(isManager);
    return pushOnKindergartenTab(app, list);
}

// Each row's text label from top to bottom, sorted by frame because findAll's order is not the
// on-screen order.
std::vector<std::string> rowTexts(AppHarness& app) {
    auto cells = app.ui.findAll<ui::TableViewCell>();
    std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return a->frame().y() < b->frame().y(); });
    std::vector<std::string> texts;
    for (auto& cell : cells) texts.push_back(cell->textLabel()->text());
    return texts;
}

}  // namespace

TEST(MyGardens, ManagerSeesEveryProvincesKindergartensAndTheNewOneOnTheWayBack) {
    AppHarness app;
    app.server.reply("mySchool", ok({province(44, "广东省", {school(101, "阳光幼儿园"), school(102, "彩虹幼儿园")}),
                                       province(43, "湖南省", {school(103, "小太阳幼儿园"), school(104, "星星幼儿园"),
                                                               school(105, "月亮幼儿园")})}));
    auto list = openList(app, "1");
    EXPECT_EQ(fieldsOf(app.server.last("mySchool")), (FieldList{{"accountId", "300"}, {"accountToken", "token-300"}}));
    // The two provinces' 2 and 3 kindergartens become one list of 5, kept in reply order and with
    // no province headings.
    EXPECT_EQ(rowTexts(app),
              (std::vector<std::string>{"阳光幼儿园", "彩虹幼儿园", "小太阳幼儿园", "星星幼儿园", "月亮幼儿园"}));
    EXPECT_FALSE(app.ui.shows("湖南省"));
    EXPECT_TRUE(list->tishiView()->isHidden());
    EXPECT_TRUE(app.ui.shows("我的园所"));
    app.screenshot("my-gardens");

    ASSERT_TRUE(app.ui.tap("彩虹幼儿园"));
    app.runUntilIdle();
    auto info = visible<GardenInfoVController>(app);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->dic()["schId"], 102);
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();

    // The add button opens the creation; back from it, the list asked again shows the new one.
    ASSERT_TRUE(app.ui.tap(app.ui.find([](const ui::View& v) {
        return dynamic_cast<const ui::Button*>(&v) && v.frame().size == gfx::Size{30, 30};
    })));
    app.runUntilIdle();
    ASSERT_TRUE(visible<createInstitusionVController>(app));
    // Set before going back, so the request made when the list reappears gets this reply. Its two
    // rows replace the five.
    app.server.reply("mySchool", ok(nlohmann::json::array({province(44, "广东省", {school(101, "阳光幼儿园"), school(106, "新园")})})));
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();
    EXPECT_EQ(rowTexts(app), (std::vector<std::string>{"阳光幼儿园", "新园"}));
}

TEST(MyGardens, EmptyRefusedFailedAndNullRepliesByHintAndToast) {
    struct Case {
        std::string name;
        support::ScriptedReply reply;
        bool hint;
        std::string toast;
    };
    // A province list that is empty, or whose lists are empty or null, shows the hint. A null
    // "returnResult", a refusal or a failure shows no hint. In every case the list is empty.
    const std::vector<Case> cases = {
        {"no province", support::ScriptedReply::json(ok(nlohmann::json::array())), true, ""},
        {"empty provinces", support::ScriptedReply::json(ok({province(44, "广东省", nlohmann::json::array()),
                                                             province(43, "湖南省", nullptr)})),
         true, ""},
        {"null result", support::ScriptedReply::json({{"result", 1}, {"returnResult", nullptr}}), false, ""},
        {"refused", support::ScriptedReply::json(refused("没有园所权限")), false, "没有园所权限"},
        {"failed", support::ScriptedReply::status(500), false, "网络有点问题"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        app.server.enqueue("mySchool", c.reply);
        auto list = openList(app, "1");
        EXPECT_EQ(!list->tishiView()->isHidden(), c.hint);
        EXPECT_EQ(app.ui.shows("您还没有园所"), c.hint);
        EXPECT_EQ(app.ui.toastText().value_or(""), c.toast);
        EXPECT_TRUE(list->GardenArray().empty());
        if (c.hint && c.name == "no province") app.screenshot("my-gardens-empty");
        // Past the two-second toast, so no toast remains.
        app.advance(2.01);
        EXPECT_FALSE(app.ui.toastText().has_value());
    }
}

TEST(MyGardens, AdministratorGetsTheOneKindergartenWithoutAddButton) {
    // Both "0" and the empty flag take the administrator path: one "myInstitution" request and no
    // "mySchool".
    for (const std::string flag : {"0", ""}) {
        AppHarness app;
        nlohmann::json record = school(15, "");
        record.erase("schName");
        app.server.reply("myInstitution", ok(record));
        openList(app, flag, Role::Employee);
        EXPECT_EQ(app.server.count("mySchool"), 0);
        EXPECT_EQ(app.server.count("myInstitution"), 1);
        // The record without "schName" still gives one row, with empty text.
        EXPECT_EQ(rowTexts(app), (std::vector<std::string>{""}));
        EXPECT_FALSE(app.ui.find([](const ui::View& v) { return v.frame().size == gfx::Size{30, 30}; }));
    }
}

TEST(MyGardens, ListsNothingOpensKeepTheirOwnRules) {
    AppHarness app;
    // The institution list: the add button whatever the role, a fresh list at every appearance,
    // no row from an administrator's reply and never the hint.
    app.server.reply("myInstitution", ok(school(15, "阳光幼儿园")));
    auto institutions = openList<InstitutionViewController>(app, "0", Role::Employee);
    EXPECT_TRUE(institutions->GardenArray().empty());
    EXPECT_TRUE(institutions->tishiView()->isHidden());
    // Each appearance asks again, so going to the add screen and back makes the second
    // "myInstitution" request.
    ASSERT_TRUE(app.ui.tap(app.ui.find([](const ui::View& v) { return v.frame().size == gfx::Size{30, 30}; })));
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("myInstitution"), 2);

    app.server.reply("mySchool", ok(nlohmann::json::array({province(44, "广东省", nlohmann::json::array({school(101, "阳光幼儿园")}))})));
    institutions->setIsManager("1");
    ASSERT_TRUE(app.ui.tap(app.ui.find([](const ui::View& v) { return v.frame().size == gfx::Size{30, 30}; })));
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();
    // The list is pushed again after leaving it. One row rather than two shows that each reply
    // replaces the array and is not appended to it.
    ASSERT_TRUE(app.ui.tapBack());  // and in again: one row, not two
    app.runUntilIdle();
    auto again = pushOnKindergartenTab(app, institutions);
    EXPECT_EQ(again->GardenArray().size(), 1u);

    // The administrator's own list: one row that opens nothing; a failure says "加载失败".
    app.server.enqueue("myInstitution", support::ScriptedReply::status(500));
    auto teacherGardens = pushOnKindergartenTab(app, TearcherGardenVController::create());
    EXPECT_EQ(app.ui.toastText().value_or(""), "加载失败");
    EXPECT_TRUE(teacherGardens->mutArray().empty());
    app.advance(2.01);
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();
    auto mine = pushOnKindergartenTab(app, TearcherGardenVController::create());
    ASSERT_EQ(mine->mutArray().size(), 1u);
    ASSERT_TRUE(app.ui.tap("阳光幼儿园"));
    app.runUntilIdle();
    // Tapping the row leaves this same list visible.
    EXPECT_EQ(visible<TearcherGardenVController>(app), mine);
}
