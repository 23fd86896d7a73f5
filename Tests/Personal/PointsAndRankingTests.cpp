// The reward points and the monthly ranking, opened from the two halves of the personal
// tab's first row.

#include <atomic>
#include <future>

#include <gtest/gtest.h>

#include "Classes/AppShell/TCChooseRegionViewController.h"
#include "Classes/Personal/BeansViewController.h"
#include "Classes/Personal/TCListTableViewCell.h"
#include "Classes/Personal/TCListViewController.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Tests/Personal/PersonalSupport.h"

using namespace personal;

namespace {

// Builds one ranking row. The username gives all three head-image paths, so every row repeats a
// single "/upload/head/<username>.png" path three times. sfId is id + 1000. The points value is
// passed through untouched, so a caller can later swap it for null or another shape.
nlohmann::json teacher(int id, const std::string& username, nlohmann::json points) {
    return {{"aId", id},
            {"aUsername", username},
            {"ahImgLarge", "/upload/head/" + username + ".png"},
            {"ahImgNormal", "/upload/head/" + username + ".png"},
            {"ahImgSmall", "/upload/head/" + username + ".png"},
            {"sfId", id + 1000},
            {"sfName", "老师"},
            {"thisMonthBeans", points}};
}

// Wraps `teachers` rows in an ok reply, named t1..tN, with points 200 - 10 * i: for 12 teachers
// that is t1 200, t2 190, down to t12 90. schoolId is always 101 whatever name is given, so tests
// tell replies apart by schoolName, row count and the request's schoolId.
nlohmann::json ranking(const std::string& school, int teachers) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < teachers; ++i) list.push_back(teacher(i + 1, "t" + std::to_string(i + 1), 200 - 10 * i));
    return ok({{"schoolId", 101}, {"schoolName", school}, {"teacherSortList", list}});
}

// The mySchool reply the chooser reads: one province, 44, holding schools 101 and 102. Tests tap
// the province name, then a school name.
const nlohmann::json kSchools = ok(
    {{{"provinceId", 44},
      {"provinceName", "广东省"},
      {"schoolList", {{{"schId", 101}, {"schName", "阳光幼儿园"}, {"schProvinceId", 44}},
                      {{"schId", 102}, {"schName", "彩虹幼儿园"}, {"schProvinceId", 44}}}}}});

// A reply the stand-in server holds back until the test releases it; released at the latest
// when the test ends, so that the server never waits for ever.
struct HeldReply {
    // Kept by the test. Only the shared future is copied into the server's reply closure, which
    // waits on it.
    std::promise<void> promise;
    std::shared_future<void> future = promise.get_future().share();
    // std::promise::set_value may be called only once, so this flag lets both an explicit
    // release() and the destructor call it.
    bool released = false;
    void release() {
        if (!released) promise.set_value();
        released = true;
    }
    // Runs even when an ASSERT ends the test early, so a reply closure blocked in wait() always
    // returns.
    ~HeldReply() { release(); }
};

// A manager whose class chooser last chose 阳光幼儿园 (101) opens the ranking.
std::shared_ptr<TCListViewController> openAsManagerOfSunshine(AppHarness& app) {
    // The three stored keys are written before any tap, so the ranking screen finds school 101 and
    // its name when it opens. The result is null if anything else is on top, which is why callers
    // ASSERT it.
    auto& d = app.defaults();
    d.setString("HaveClicked", "TCClickKindergarten");
    d.setInteger(101, "TCSchIdValue");
    d.setString("阳光幼儿园", "TCRecordKindergarten");
    app.server.reply("mySchool", kSchools);
    app.ui.tap("更多");
    app.ui.layout();
    app.ui.tap("月排行榜");
    return std::dynamic_pointer_cast<TCListViewController>(app.ui.visibleViewController());
}

// The title's chooser: 广东省, then 彩虹幼儿园 (102).
void chooseRainbow(AppHarness& app, TCListViewController& screen) {
    // The chooser's province and school lists arrive from the mySchool reply, so each lookup
    // polls: it lays out and checks again until the text shows, or runUntil gives up and returns
    // false.
    auto shows = [&](const char* text) {
        return app.runUntil([&] {
            app.ui.layout();
            return app.ui.shows(text);
        });
    };
    ASSERT_TRUE(app.ui.tap(screen.centerBtn()));
    ASSERT_TRUE(shows("广东省"));
    app.ui.tap("广东省");
    ASSERT_TRUE(shows("彩虹幼儿园"));
    ASSERT_TRUE(app.ui.tap("彩虹幼儿园"));
}

// Usernames in the screen's model order, used to tell which reply the list currently holds.
std::vector<std::string> names(TCListViewController& screen) {
    std::vector<std::string> out;
    for (const auto& model : screen.mutabArrList()) out.push_back(model.aUsername);
    return out;
}

}  // namespace

// Level n maps to "s_0" followed by n - 1: 1 gives s_00, 10 gives s_09, 11 gives s_010. Zero and
// negative levels give no name.
TEST(RewardPoints, BadgeOfEachLevel) {
    const std::pair<int64_t, const char*> levels[] = {{1, "s_00"}, {3, "s_02"}, {10, "s_09"}, {11, "s_010"},
                                                      {0, ""},     {-1, ""}};
    for (const auto& [level, name] : levels) EXPECT_EQ(BeansModel::badgeName(level), name) << level;
}

TEST(RewardPoints, TheScreenShowsTheTabsLastReplyAndNoMissingPicture) {
    struct Case {
        const char* name;
        std::optional<nlohmann::json> reply;  // none: the tab's request failed
        std::vector<std::string> figures;     // this month's, given, total
        std::string level;                    // the message, "" when none is shown
        std::string badge;                    // "" when none is shown
    };
    const std::string level3 = "恭喜您，成功晋升为'园丁'！继续加油，您还差240Zorbel豆就可以晋升为'金牌园丁'啦！";
    // "no model yet" answers 500, so every figure reads 0 and nothing else shows. In "past the
    // badges" level 11 still has a name (s_010), yet the screen must hide the badge rather than
    // show a missing picture. "no level" turns a null allBeans into a total of 0.
    const Case cases[] = {
        {"level 3", accountInfo({{"isManager", 0}}), {"86", "20", "1260"}, level3, "s_02"},
        {"no model yet", std::nullopt, {"0", "0", "0"}, "", ""},
        {"past the badges", accountInfo({{"levelNumber", 11}}), {"86", "20", "1260"}, level3, ""},
        {"no level", accountInfo({{"levelNumber", 0}, {"allBeans", nullptr}}), {"86", "20", "0"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness per case, so no reply, stored key or visible screen carries over between
        // cases.
        AppHarness app;
        app.signInAs(Role::Teacher);
        if (c.reply)
            app.server.reply("getAccountInfo", ok(*c.reply));
        else
            app.server.reply("getAccountInfo", support::ScriptedReply::status(500));
        openPersonalTab(app);
        // Set only after openPersonalTab, so the tab's own getAccountInfo request has already been
        // answered and the points screen must draw from that reply.
        net::NetworkMonitor::shared().setType(net::NetworkType::None);  // the screen needs no network
        ASSERT_TRUE(app.ui.tap("Zorbel豆"));
        app.runUntilIdle();
        auto screen = visible<BeansViewController>(app);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->hidesBottomBarWhenPushed);
        for (const char* caption : {"当月累计", "当月获赠豆", "累计总数"}) EXPECT_TRUE(app.ui.shows(caption));
        for (const auto& figure : c.figures) EXPECT_TRUE(app.ui.shows(figure)) << figure;
        EXPECT_EQ(screen->levelLabel()->isVisibleInTree(), !c.level.empty());
        if (!c.level.empty()) {
            EXPECT_EQ(screen->levelLabel()->text(), c.level);
        }
        EXPECT_EQ(screen->badge()->isVisibleInTree(), !c.badge.empty());
        if (!c.badge.empty()) {
            EXPECT_EQ(screen->badge()->image().name(), c.badge);
        }
    }
}

TEST(MonthlyRanking, TeachersAndAdministratorsRankTheirKindergarten) {
    struct Case {
        Role role;
        const char* idKey;
        const char* id;
    };
    // Each role's request must carry exactly one id key, and never the other.
    const Case cases[] = {{Role::Teacher, "teacherId", "40"}, {Role::Employee, "schoolId", "15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idKey);
        AppHarness app;
        app.signInAs(c.role);
        nlohmann::json reply = ranking("阳光幼儿园", 12);
        // Keys the ranking does not know are left alone; a null number reads 0.
        reply["returnResult"]["teacherSortList"][11]["thisMonthBeans"] = nullptr;
        reply["returnResult"]["teacherSortList"][11]["badge"] = {{"level", 3}};
        // The 0.2 s delay leaves time to see the placeholder title before the reply names the
        // kindergarten.
        app.server.reply("rankingList", support::ScriptedReply::json(reply).delayed(0.2));
        openPersonalTab(app);
        ASSERT_TRUE(app.ui.tap("月排行榜"));
        auto screen = visible<TCListViewController>(app);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(app.ui.shows("排行榜"));  // until the reply names the kindergarten
        app.runUntilIdle();

        const auto sent = app.server.last("rankingList");
        EXPECT_EQ(sent.form.at("accountId"), c.role == Role::Teacher ? "100" : "200");
        EXPECT_EQ(sent.form.at(c.idKey), c.id);
        EXPECT_FALSE(sent.form.contains(c.idKey == std::string("schoolId") ? "teacherId" : "schoolId"));
        EXPECT_EQ(screen->centerLab()->text(), "阳光幼儿园");
        // Zero actions on the title button means teachers and employees get no kindergarten
        // chooser.
        EXPECT_EQ(screen->centerBtn()->actionCount(ui::ControlEvent::TouchUpInside), 0u);  // no chooser
        ASSERT_EQ(screen->mutabArrList().size(), 12u);
        EXPECT_EQ(screen->mutabArrList()[11].thisMonthBeans, 0);

        auto row = [&](int index) {
            return std::dynamic_pointer_cast<TCListTableViewCell>(screen->tableView()->cellForRowAtIndexPath({0, index}));
        };
        EXPECT_EQ(row(0)->Namelabel()->text(), "t1");
        EXPECT_EQ(row(0)->integralLabel()->text(), "200");
        // Rows 2 and 3, the third and fourth places, are checked for their distinct orange and
        // green styles.
        EXPECT_EQ(row(2)->Namelabel()->textColor(), gfx::Color::orange());
        EXPECT_EQ(row(2)->doug_image()->image().name(), "listDougOrange.png");
        EXPECT_EQ(row(3)->integralLabel()->textColor(), gfx::Color::rgb255(34, 189, 107));
        EXPECT_EQ(row(3)->doug_image()->image().name(), "listDougGreen.png");
        // The t1 path appears in three fields of its row but must be fetched once.
        EXPECT_EQ(app.server.count("/upload/head/t1.png"), 1);
    }
}

TEST(MonthlyRanking, AManagersChoiceIsNeverReplacedByAnEarlierLateReply) {
    AppHarness app;
    app.signInAs(Role::Manager);
    // The first request's reply is held back until the user's choice has been answered.
    HeldReply first;
    // The count is shared by every copy of the closure. It is atomic because the closure runs
    // where the server answers, not necessarily on the test's thread. The first call answers the
    // stored school 101, the second the chosen 102.
    auto answered = std::make_shared<std::atomic<int>>(0);
    app.server.replyBy("rankingList", [held = first.future, answered](const support::RecordedRequest&) {
        if ((*answered)++ == 0) {
            held.wait();
            return support::ScriptedReply::json(ranking("阳光幼儿园", 5));
        }
        return support::ScriptedReply::json(ranking("彩虹幼儿园", 2));
    });
    auto screen = openAsManagerOfSunshine(app);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->centerLab()->text(), "阳光幼儿园");  // the stored kindergarten, with the arrow
    chooseRainbow(app, *screen);
    // The choice's two rows must be shown before the first reply is released, so the held reply
    // really arrives after the later request was answered.
    ASSERT_TRUE(app.runUntil([&] { return screen->mutabArrList().size() == 2; }));
    // The late five-row reply for 101 now lands and must be dropped.
    first.release();
    app.runUntilIdle();

    ASSERT_EQ(app.server.count("rankingList"), 2);
    EXPECT_EQ(app.server.requests("rankingList")[0].form.at("schoolId"), "101");
    EXPECT_EQ(app.server.requests("rankingList")[1].form.at("schoolId"), "102");
    EXPECT_EQ(visible<TCListViewController>(app), screen);
    EXPECT_EQ(screen->centerLab()->text(), "彩虹幼儿园");
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"t1", "t2"}));
    // The chooser's choice stays this visit's: the stored one is unchanged.
    EXPECT_EQ(app.defaults().integerForKey("TCSchIdValue"), 101);

    // A refusal shows its "msg" (none without one), a failure nothing; the rows stay. Then an
    // empty list.
    struct Outcome {
        support::ScriptedReply reply;
        std::optional<std::string> toast;
    };
    const Outcome outcomes[] = {{support::ScriptedReply::json(refused("无权限")), "无权限"},
                                {support::ScriptedReply::json({{"result", 0}}), std::nullopt},
                                {support::ScriptedReply::status(500), std::nullopt}};
    for (const Outcome& outcome : outcomes) {
        // Moves the clock on so the previous outcome's toast has gone before this one's is read.
        app.advance(1.5);
        app.server.reply("rankingList", outcome.reply);
        // Asks for 102 again directly, without the chooser.
        screen->AddRequestNetwork(102);
        app.runUntilIdle();
        EXPECT_EQ(names(*screen).size(), 2u);
        EXPECT_EQ(app.ui.toastText(), outcome.toast);
    }
    // An ok reply with no rows, unlike a refusal or failure, does replace the rows.
    app.server.reply("rankingList", ranking("彩虹幼儿园", 0));
    screen->AddRequestNetwork(102);
    app.runUntilIdle();
    EXPECT_TRUE(screen->mutabArrList().empty());
}

// The first request's good reply comes while the choice's request is out, and that one is
// refused: the good rows are shown and stay, under their own kindergarten's name.
TEST(MonthlyRanking, ARefusalAfterAGoodReplyKeepsItsRows) {
    AppHarness app;
    app.signInAs(Role::Manager);
    HeldReply first, second;
    auto answered = std::make_shared<std::atomic<int>>(0);
    // Both replies are held: the first, a good 101 list, and the second, a refusal for the choice.
    // The release order decides which lands first.
    app.server.replyBy("rankingList", [first = first.future, second = second.future,
                                       answered](const support::RecordedRequest&) {
        if ((*answered)++ == 0) {
            first.wait();
            return support::ScriptedReply::json(ranking("阳光幼儿园", 5));
        }
        second.wait();
        return support::ScriptedReply::json(refused("该园所暂无排行"));
    });
    auto screen = openAsManagerOfSunshine(app);
    ASSERT_TRUE(screen);
    chooseRainbow(app, *screen);  // the choice's request is out from here on

    // Released while the choice's request is still out. In contrast to the previous test, these
    // rows must be shown.
    first.release();
    app.runUntil([&] { return !screen->mutabArrList().empty(); });
    // Only once the good rows are in does the refusal come. It may toast but must neither clear
    // the rows nor rename the title.
    second.release();
    ASSERT_TRUE(app.runUntil([&] { return app.ui.toastText().has_value(); }));
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("rankingList"), 2);
    EXPECT_EQ(app.ui.toastText(), "该园所暂无排行");
    EXPECT_EQ(names(*screen).size(), 5u);
    EXPECT_EQ(screen->centerLab()->text(), "阳光幼儿园");
}

TEST(MonthlyRanking, AManagerWithoutAChosenKindergartenIsSentToTheChooser) {
    AppHarness app;
    app.signInAs(Role::Manager);
    app.server.reply("mySchool", kSchools);
    // Nothing is stored for this manager, so opening the ranking must lead to the chooser, and the
    // answer to the choice fills the list.
    app.server.reply("rankingList", ranking("阳光幼儿园", 3));
    openPersonalTab(app);
    app.ui.tap("月排行榜");
    app.runUntilIdle();
    EXPECT_TRUE(visible<TCChooseRegionViewController>(app));
    // The stored id, none, is asked all the same.
    EXPECT_EQ(app.server.last("rankingList").form.at("schoolId"), "0");
    app.ui.tap("广东省");
    app.runUntilIdle();
    app.ui.tap("阳光幼儿园");
    app.runUntilIdle();
    auto screen = visible<TCListViewController>(app);
    ASSERT_TRUE(screen);
    EXPECT_EQ(app.server.last("rankingList").form.at("schoolId"), "101");
    EXPECT_EQ(names(*screen).size(), 3u);
}
