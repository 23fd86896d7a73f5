// The kindergarten chooser through the app: a manager on the class home tab picks a
// kindergarten, the choice is remembered in the key set of the chooser's mode only.

#include <gtest/gtest.h>

#include "Classes/AppShell/TCChooseRegionViewController.h"
#include "Classes/SchoolClass/TCChooseClassViewController.h"
#include "Platform/UI/NavigationController.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// Two provinces: 11 with kindergartens 1 and 2, then 33 with 7, 8 and 9. The tests depend on
// positions: province 33 is row 1, schId 9 is row 2 of its list, and "小树苗幼儿园" is schId 2 at row 1
// under province 11.
const nlohmann::json kSchools = {
    {"result", 1},
    {"returnResult",
     {{{"provinceId", 11},
       {"provinceName", "北京"},
       {"schoolList", {{{"schId", 1}, {"schName", "阳光幼儿园"}, {"schProvinceId", 11}},
                       {{"schId", 2}, {"schName", "小树苗幼儿园"}, {"schProvinceId", 11}}}}},
      {{"provinceId", 33},
       {"provinceName", "浙江"},
       {"schoolList", {{{"schId", 7}, {"schName", "西湖幼儿园"}, {"schProvinceId", 33}},
                       {{"schId", 8}, {"schName", "钱塘幼儿园"}, {"schProvinceId", 33}},
                       {{"schId", 9}, {"schName", "之江幼儿园"}, {"schProvinceId", 33}}}}}}}};

// One class, id 12, which the class chooser lists once a kindergarten is picked.
const nlohmann::json kClassList = {{"result", 1},
                                   {"returnResult", {{{"claId", 12}, {"claName", "大一班"}}}}};

// The selection a person sees: the rows are drawn first.
std::optional<int> selectedRow(const std::shared_ptr<ui::TableView>& table)
{
    table->layoutIfNeeded();
    auto ip = table->indexPathForSelectedRow();
    // nullopt when no row is selected, so "nothing selected" stays distinct from row 0.
    return ip ? std::optional<int>(ip->row) : std::nullopt;
}

// Each test starts signed in as a manager, with fixed replies for the school and class lists, so
// every chooser opened loads kSchools.
class KindergartenChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.signInAs(Role::Manager);
        app.server.reply("mySchool", kSchools);
        app.server.reply("queryClassList", kClassList);
    }
    std::shared_ptr<TCChooseRegionViewController> shown()
    {
        // Null when the visible screen is not a chooser, which lets tests check that a chooser
        // opened or closed.
        return std::dynamic_pointer_cast<TCChooseRegionViewController>(app.ui.visibleViewController());
    }
    // Pushes a chooser of the mode on the visible stack, as its openers do.
    std::shared_ptr<TCChooseRegionViewController> open(int separate,
                                                       std::shared_ptr<TCChooseRegionViewControllerDelegate> d = {})
    {
        auto region = TCChooseRegionViewController::initWithContent(separate);
        // An empty delegate is allowed and simply means no callbacks are recorded.
        region->setDelegate(d);
        app.ui.visibleNavigationController()->pushViewController(region, true);
        // runUntilIdle delivers the mySchool reply; advance(1) moves the harness clock past the
        // animated push before anything is checked.
        app.runUntilIdle();
        app.advance(1);
        return region;
    }
    void expectKeys(int separate, const std::optional<int64_t>& provinceId, const std::optional<int64_t>& schId)
    {
        // Each mode has its own key names, so checking one mode's keys leaves the others
        // unchecked.
        auto keys = TCChooseRegionKeys::forSeparate(separate);
        // A nullopt expectation means the key must be absent, not merely zero; "<< separate" names
        // the mode when a check fails.
        EXPECT_EQ(app.defaults().hasKey(keys.provinceId), provinceId.has_value()) << separate;
        if (provinceId) {
            EXPECT_EQ(app.defaults().integerForKey(keys.provinceId), *provinceId);
        }
        EXPECT_EQ(app.defaults().hasKey(keys.schIdValue), schId.has_value()) << separate;
        if (schId) {
            EXPECT_EQ(app.defaults().integerForKey(keys.schIdValue), *schId);
            // A stored kindergarten id always comes with the "HaveClicked" marker in the same
            // mode.
            EXPECT_EQ(app.defaults().stringForKey(keys.clickKindergarten), "HaveClicked");
        }
    }
    AppHarness app;
};

TEST_F(KindergartenChooser, ManagerOnTheHomeTabPicksAKindergarten)
{
    ASSERT_TRUE(app.ui.tap("请选择园所"));
    app.runUntilIdle();
    app.advance(1);
    auto region = shown();
    ASSERT_TRUE(region) << "opens by itself for a manager";
    EXPECT_EQ(region->separate, 0);
    // The mySchool request must carry the manager's account id and the token stored under aToken.
    EXPECT_EQ(app.server.last("mySchool").form.at("accountId"), "300");
    EXPECT_EQ(app.server.last("mySchool").form.at("accountToken"), app.defaults().stringForKey("aToken"));

    // Nothing remembered: the first province and its kindergartens, no kindergarten selected.
    EXPECT_EQ(selectedRow(region->cityTableView), 0);
    EXPECT_TRUE(app.ui.shows("阳光幼儿园"));
    EXPECT_EQ(selectedRow(region->kindergartenTableView), std::nullopt);
    app.screenshot("kindergarten-chooser");

    // Tapping a province (浙江, row 1) only swaps the kindergarten list: the chooser stays open, no
    // kindergarten key is written and no class list is requested.
    ASSERT_TRUE(app.ui.tap("浙江"));
    app.runUntilIdle();
    EXPECT_EQ(shown(), region) << "a province tap does not close the chooser";
    EXPECT_TRUE(app.ui.shows("之江幼儿园"));
    EXPECT_FALSE(app.ui.shows("阳光幼儿园"));
    EXPECT_EQ(selectedRow(region->cityTableView), 1);
    EXPECT_FALSE(app.defaults().hasKey("TCRecordKindergarten")) << "no kindergarten keys yet";
    EXPECT_EQ(app.server.count("queryClassList"), 0);

    // 之江幼儿园 is third in 浙江's list (row 2, schId 9); tapping it closes the chooser, opens the class
    // chooser and asks for classes with schoolId 9.
    ASSERT_TRUE(app.ui.tap("之江幼儿园"));
    app.runUntilIdle();
    app.advance(1);
    EXPECT_EQ(app.ui.visibleViewController()->className(), "TCChooseClassViewController");
    EXPECT_EQ(app.server.last("queryClassList").form.at("schoolId"), "9");
    EXPECT_TRUE(app.ui.shows("大一班"));
    // Mode 0 also keeps both rows under the "separate"-prefixed keys (province row 1, kindergarten
    // row 2) and the kindergarten name.
    EXPECT_EQ(app.defaults().integerForKey("separateTCCityIndexRow"), 1);
    EXPECT_EQ(app.defaults().integerForKey("separateTCKindergartenIndexRow"), 2);
    EXPECT_EQ(app.defaults().stringForKey("TCRecordKindergarten"), "之江幼儿园");
    expectKeys(0, 33, 9);
    // Mode 2 keys stay absent, so the choice is kept only in the mode that made it.
    expectKeys(2, std::nullopt, std::nullopt);

    // "选园所" opens the chooser in the class chooser's own mode 2, which remembers nothing.
    ASSERT_TRUE(app.ui.tap("选园所"));
    app.runUntilIdle();
    app.advance(1);
    region = shown();
    ASSERT_TRUE(region);
    EXPECT_EQ(region->separate, 2);
    EXPECT_EQ(selectedRow(region->cityTableView), 0);
    EXPECT_TRUE(app.ui.shows("阳光幼儿园"));
    EXPECT_EQ(selectedRow(region->kindergartenTableView), std::nullopt);
    // Going back closes the mode-2 chooser without choosing anything.
    ASSERT_TRUE(app.ui.tapBack());
    app.advance(1);

    // Mode 0 again: the remembered province, its kindergartens and the remembered row.
    region = open(0);
    EXPECT_EQ(selectedRow(region->cityTableView), 1);
    EXPECT_TRUE(app.ui.shows("之江幼儿园"));
    // Reopening in mode 0 restores province row 1 and kindergarten row 2 from the keys written
    // above.
    EXPECT_EQ(selectedRow(region->kindergartenTableView), 2);
    app.screenshot("kindergarten-chooser-remembered");
}

// Records each callback as text, so the test can compare which callbacks came and in what order;
// subclasses decide which callbacks exist.
struct RecordingDelegate : TCChooseRegionViewControllerDelegate {
    std::vector<std::string> calls;
};
struct ProvinceOnly : RecordingDelegate {
    // Overrides only the province callback, to show the school callback is skipped when a delegate
    // lacks it.
    void getSchoolInfo(int32_t provinceId) override { calls.push_back("province " + std::to_string(provinceId)); }
};
// Adds the school callback, which records the id and name of the picked kindergarten.
struct Both : ProvinceOnly {
    void viewControllerWithRegionViewController(TCChooseRegionViewController&, int32_t schoolId,
                                                const std::string& name) override
    {
        calls.push_back("school " + std::to_string(schoolId) + " " + name);
    }
};

TEST_F(KindergartenChooser, EachModeWritesOnlyItsOwnKeysAndTellsTheDelegateInOrder)
{
    struct Case {
        int separate;
        int other;
        std::shared_ptr<RecordingDelegate> delegate;
        std::vector<std::string> calls;
    };
    // Mode 2 with both callbacks gets the school first, then province 11; mode 0 with only the
    // province callback gets just that. "other" is a mode whose keys must stay untouched.
    const Case cases[] = {
        {2, 0, std::make_shared<Both>(), {"school 2 小树苗幼儿园", "province 11"}},
        {0, 1, std::make_shared<ProvinceOnly>(), {"province 11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.separate);
        // Each pass removes every key containing "TC" or "provinceId", so a case never sees keys
        // left by the one before.
        for (const auto& key : app.defaults().keys())
            if (key.find("TC") != std::string::npos || key.find("provinceId") != std::string::npos)
                app.defaults().removeObjectForKey(key);
        auto region = open(c.separate, c.delegate);
        // 小树苗幼儿园 is schId 2 at row 1 of the first province, which is shown when nothing is
        // remembered.
        ASSERT_TRUE(app.ui.tap("小树苗幼儿园"));
        app.runUntilIdle();
        app.advance(1);
        EXPECT_NE(shown(), region) << "closed after the tap";
        EXPECT_EQ(c.delegate->calls, c.calls);
        // The tapped mode stores schId 2 and kindergarten row 1, but no province id.
        expectKeys(c.separate, std::nullopt, 2);
        EXPECT_EQ(app.defaults().integerForKey(TCChooseRegionKeys::forSeparate(c.separate).kindergartenIndexRow), 1);
        expectKeys(c.other, std::nullopt, std::nullopt);
    }
}

TEST_F(KindergartenChooser, RememberedRowsOutsideTheListsSelectNothing)
{
    // A province id matching none in the list and a row past the two provinces: mode 1 reads these
    // keys without a prefix.
    app.defaults().setInteger(99, "provinceId");  // no such province
    app.defaults().setInteger(5, "TCCityIndexRow");
    auto region = open(1);
    EXPECT_EQ(region->cityArr.size(), 2u);
    EXPECT_TRUE(region->kindergartenArr.empty()) << "until a province is tapped";
    // Neither remembered value matches, so no province is selected and no kindergartens are
    // listed.
    EXPECT_EQ(selectedRow(region->cityTableView), std::nullopt);
    ASSERT_TRUE(app.ui.tap("北京"));
    app.runUntilIdle();
    EXPECT_EQ(region->kindergartenArr.size(), 2u);
    // Tapping 北京 fills its two kindergartens and stores province 11 under the same unprefixed key.
    EXPECT_EQ(app.defaults().integerForKey("provinceId"), 11);
}

TEST_F(KindergartenChooser, ARefusalShowsItsMessageAndLeavesTheTablesEmpty)
{
    // result 0 counts as a refusal; its msg text is what the toast shows.
    app.server.reply("mySchool", {{"result", 0}, {"msg", "您不是园所管理员"}});
    auto region = TCChooseRegionViewController::initWithContent(2);
    // Pushed without animation, so runUntilIdle alone is enough before checking.
    app.ui.visibleNavigationController()->pushViewController(region, false);
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "您不是园所管理员");
    EXPECT_EQ(region->cityTableView->numberOfRowsInSection(0), 0);
    EXPECT_EQ(region->kindergartenTableView->numberOfRowsInSection(0), 0);
    // After 1.5 seconds the toast is gone, though one second would not yet have been past its
    // lifetime.
    app.advance(1.5);
    EXPECT_FALSE(app.ui.toastText().has_value()) << "shown for one second";
}

}  // namespace
