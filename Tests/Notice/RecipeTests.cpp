// The recipe of a day and the recipe upload against the stand-in server's recipe service.

#include <gtest/gtest.h>

#include "Classes/AppShell/GWLPhotoGroupDetailController.h"
#include "Classes/AppShell/ImageViewController.h"
#include "Classes/Notice/TCDailyDietViewController.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/Screen.h"
#include "Tests/Notice/NoticeTestSupport.h"

namespace {

using support::ScriptedReply;

// Exercises TCDailyDietViewController and the TCAddRecipeViewController it opens, with China time
// and a pinned now. The fixture signs in, queues a first getRecipe reply, pushes the screen and
// waits. pickDay then drives the date panel, so each confirmed day sends a new query. A reply sets
// the title range, arrID and the picture, or the empty-recipe text. Delete and upload requests are
// read back from the server's record. RecipeUpload reaches the upload screen through the jump
// button after choosing a day, and that day is asked for again once an upload succeeds.
fnd::Date day(const std::string& text) { return *fnd::DateFormatter::parse(text, "yyyy-MM-dd"); }

// A recipe reply whose id and picture vary per test; the week range it gives becomes the screen
// title.
nlohmann::json recipe(const std::string& img, int id = 9001) {
    return {{"result", 1},
            {"returnResult", {{"arId", id}, {"start_date", "2016-03-01"}, {"end_date", "2016-03-07"}, {"img", img}}}};
}
// A success with an empty object, which the screen shows as having no recipe.
const nlohmann::json kNoRecipe = {{"result", 1}, {"returnResult", nlohmann::json::object()}};

struct Recipe : ::testing::Test {
    notices::ChinaTime zone;
    // Declared after zone, so the pinned time is parsed in China time and released before zone
    // restores the old zone.
    notices::PinnedNow now{*fnd::DateFormatter::parse("2016-03-05 10:00:00", "yyyy-MM-dd HH:mm:ss")};
    AppHarness app;
    std::shared_ptr<TCDailyDietViewController> screen;

    void open(Role role, const std::string& classId, const std::optional<std::string>& schoolId,
              const nlohmann::json& first = kNoRecipe) {
        app.signInAs(role);
        // Queued before the push because the screen asks for today's recipe as it appears.
        app.server.enqueue("getRecipe", first);
        screen = TCDailyDietViewController::create(classId, schoolId);
        screen->hidesBottomBarWhenPushed = true;
        app.ui.visibleNavigationController()->pushViewController(screen, true);
        app.runUntilIdle();
    }
    std::string picture() const { return app.server.rootUrl() + "images/recipe/week.png"; }
    // Chooses the day on the date panel; its query goes out.
    void pickDay(const std::string& text) {
        app.ui.tap(screen->rightBtn1);
        screen->pickV->pickerView->turnToDate(day(text));
        app.ui.tap("确定");
    }
    void chooseDay(const std::string& text) {
        pickDay(text);
        app.runUntilIdle();
    }
    // The spinner counts as shown while a progress HUD is attached to the screen's view.
    bool spinning() const { return ui::ProgressHUD::HUDForView(screen->view()) != nullptr; }
    std::string toast() const { return app.ui.toastText().value_or(""); }
};

TEST(RecipeRoles, TheFirstQueryAsksTodayByRole) {
    notices::ChinaTime zone;
    notices::PinnedNow now{*fnd::DateFormatter::parse("2016-03-05 10:00:00", "yyyy-MM-dd HH:mm:ss")};
    struct Case {
        Role role;
        bool alsoType2;
        std::string classId;
        std::optional<std::string> schoolId;
        std::string idField, idValue;
        bool manages;
    };
    const std::vector<Case> cases = {
        {Role::Teacher, false, "教师", std::nullopt, "teacherId", "40", false},
        {Role::Employee, false, "12", "15", "schoolId", "15", true},
        {Role::Manager, true, "12", "101", "schoolId", "101", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idField + " " + c.classId);
        // A fresh harness per role, so neither sign-in nor the recorded requests carry over.
        AppHarness fresh;
        fresh.signInAs(c.role);
        // The manager case also sets defaults "type" to 2 before the screen is built.
        if (c.alsoType2) fresh.defaults().setInteger(2, "type");
        fresh.server.reply("getRecipe", kNoRecipe);
        auto shown = TCDailyDietViewController::create(c.classId, c.schoolId);
        fresh.ui.visibleNavigationController()->pushViewController(shown, true);
        fresh.runUntilIdle();
        const auto request = fresh.server.last("getRecipe");
        EXPECT_EQ(request.path, "/video/pwlqa/index.php");
        EXPECT_EQ(request.query.at("m"), "Api");
        EXPECT_EQ(request.query.at("c"), "Recipe");
        EXPECT_EQ(request.form.names(),
                  (std::vector<std::string>{"accountId", "accountToken", "meal_date", c.idField, "clientType"}));
        // The first query writes today's month and day without zero padding, unlike a day picked
        // on the panel.
        EXPECT_EQ(request.form.at("meal_date"), "2016-3-5");
        // A teacher sends teacherId from the account, and the other roles send the schoolId given
        // to the screen.
        EXPECT_EQ(request.form.at(c.idField), c.idValue);
        EXPECT_EQ(request.form.at("clientType"), "2");
        // Only the employee case shows the delete and jump buttons.
        EXPECT_EQ(!shown->deleteButton->isHidden(), c.manages);
        EXPECT_EQ(!shown->jumpButton->isHidden(), c.manages);
        EXPECT_TRUE(fresh.ui.shows("还没有上传食谱哦"));
    }
}

TEST_F(Recipe, ShowsTheRecipeOfTheChosenDay) {
    // Pictures under the server's own root are served from this folder.
    app.server.setFileRoot(std::filesystem::path(TOVIRA_SOURCE_DIR) / "Resources/Demo");
    open(Role::Employee, "12", "15", recipe(picture()));
    // The title joins the start and end dates with a dash at 13 pt. With no recipe, it falls back
    // to 20 pt, and the image and arrID are cleared.
    EXPECT_EQ(screen->titlelable->text(), "2016-03-01-2016-03-07");
    EXPECT_EQ(screen->titlelable->font().pointSize, 13);
    EXPECT_EQ(screen->arrID, "9001");
    EXPECT_FALSE(app.ui.shows("还没有上传食谱哦"));
    EXPECT_FALSE(screen->image->image().isNull());
    EXPECT_FALSE(app.screenshot("recipe").empty());

    app.ui.tap(screen->image);
    app.runUntilIdle();
    auto browser = std::dynamic_pointer_cast<ImageViewController>(app.ui.visibleViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->photoURLs, std::vector<std::string>{picture()});
    app.ui.tap(browser->myImageView);
    app.runUntilIdle();

    const double H = ui::Screen::size().height;
    app.ui.tap(screen->rightBtn1);
    EXPECT_TRUE(screen->rightBtn1->isSelected());
    // Open, the panel sits 328 points above the bottom with rightBtn1 selected. Cancelled, it
    // rests 44 points above the bottom.
    EXPECT_EQ(screen->pickV->frame().y(), H - 328);
    app.ui.tap("取消");
    EXPECT_EQ(screen->pickV->frame().y(), H - 44);

    app.server.enqueue("getRecipe", kNoRecipe);
    chooseDay("2024-12-31");
    // A picked day is sent zero-padded.
    EXPECT_EQ(app.server.last("getRecipe").form.at("meal_date"), "2024-12-31");
    EXPECT_FALSE(screen->rightBtn1->isSelected());
    EXPECT_TRUE(app.ui.shows("还没有上传食谱哦"));
    EXPECT_EQ(screen->titlelable->text(), "食谱");
    EXPECT_EQ(screen->titlelable->font().pointSize, 20);
    EXPECT_TRUE(screen->image->image().isNull());
    EXPECT_FALSE(screen->arrID);

    // A refused or failed query leaves what is shown; a refusal without "msg" shows nothing.
    app.server.enqueue("getRecipe", {{"result", 0}, {"msg", "幼儿园不存在"}});
    chooseDay("2016-03-05");
    EXPECT_EQ(toast(), "幼儿园不存在");
    EXPECT_TRUE(app.ui.shows("还没有上传食谱哦"));
    app.advance(2.5);
    // A refusal without msg shows no toast, and a dropped connection toasts a fixed failure text.
    // Both keep the empty state.
    app.server.enqueue("getRecipe", {{"result", 0}});
    chooseDay("2016-03-05");
    EXPECT_EQ(app.ui.toastText(), std::nullopt);
    EXPECT_TRUE(app.ui.shows("还没有上传食谱哦"));
    app.server.enqueue("getRecipe", ScriptedReply::dropConnection());
    chooseDay("2016-03-05");
    EXPECT_EQ(toast(), "获取失败");
    EXPECT_TRUE(app.ui.shows("还没有上传食谱哦"));
}

TEST_F(Recipe, OnlyTheLatestDayAskedIsShown) {
    open(Role::Employee, "12", "15", kNoRecipe);
    struct Case {
        const char* what;
        double earlierDelay, laterDelay;
        int earlierId, laterId;
    };
    for (const Case& c : {Case{"the earlier day answers last", 0.5, 0, 1, 2},
                          Case{"the earlier day answers first", 0, 0.5, 3, 4}}) {
        SCOPED_TRACE(c.what);
        // Answers by meal_date, so each day gets its own id and delay.
        app.server.replyBy("getRecipe", [c](const support::RecordedRequest& request) {
            const bool earlier = request.form.at("meal_date") == "2016-03-01";
            return ScriptedReply::json(recipe("", earlier ? c.earlierId : c.laterId))
                .delayed(earlier ? c.earlierDelay : c.laterDelay);
        });
        // Two days confirmed back to back; the delays let either day answer first.
        pickDay("2016-03-01");
        pickDay("2016-03-08");
        // Runs until at most one piece of work is pending, that is, until the first reply has
        // arrived.
        app.runUntil([&] { return app.loop.pendingWork() <= 1; });  // one of the two has answered
        const bool laterAnswered = c.laterDelay < c.earlierDelay;
        EXPECT_EQ(spinning(), !laterAnswered) << "the spinner stays until the later day answers";
        // arrID never takes the earlier day's id, whether that reply arrives first or last.
        EXPECT_NE(screen->arrID, std::to_string(c.earlierId));
        app.runUntilIdle();
        EXPECT_EQ(screen->arrID, std::to_string(c.laterId));
        EXPECT_FALSE(spinning());
    }
}

TEST_F(Recipe, APictureOffTheServiceIsNotLoaded) {
    support::ApiServer elsewhere;
    open(Role::Teacher, "教师", std::nullopt, recipe(elsewhere.rootUrl() + "week.png"));
    EXPECT_EQ(screen->titlelable->text(), "2016-03-01-2016-03-07");
    // A picture URL on another server is not fetched: that server records no request, and
    // imageDate stays empty.
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_TRUE(screen->imageDate.empty());
}

TEST_F(Recipe, DeletesOnlyAShownRecipe) {
    open(Role::Employee, "12", "15", kNoRecipe);
    // With no recipe shown, delete sends nothing.
    app.ui.tap(screen->deleteButton);
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("delRecipe"), 0);

    app.server.reply("getRecipe", recipe(picture(), 77));
    chooseDay("2016-03-01");
    // A refusal toasts a fixed text rather than its msg, and a server error toasts a network hint.
    // Both keep arrID at 77.
    for (const auto& [reply, text] : std::vector<std::pair<ScriptedReply, std::string>>{
             {ScriptedReply::json({{"result", 0}, {"msg", "无权限"}}), "删除失败"},
             {ScriptedReply::status(500), "检查网络"}}) {
        app.server.enqueue("delRecipe", reply);
        app.ui.tap(screen->deleteButton);
        app.runUntilIdle();
        EXPECT_EQ(toast(), text);
        EXPECT_EQ(screen->arrID, "77");
        app.advance(2.5);
    }

    const int queries = app.server.count("getRecipe");
    app.server.enqueue("delRecipe", {{"result", 1}});
    app.ui.tap(screen->deleteButton);
    app.runUntilIdle();
    const auto request = app.server.last("delRecipe");
    EXPECT_EQ(request.query.at("a"), "delRecipe");
    EXPECT_EQ(request.form.names(), (std::vector<std::string>{"accountId", "accountToken", "arId"}));
    EXPECT_EQ(request.form.at("arId"), "77");
    EXPECT_EQ(toast(), "删除成功");
    EXPECT_TRUE(app.ui.shows("还没有上传食谱哦"));
    // A successful delete clears the screen without querying the day again.
    EXPECT_EQ(app.server.count("getRecipe"), queries);
    app.ui.tap(screen->deleteButton);
    app.runUntilIdle();
    // 3 = two failed deletes + one success; the last tap adds none because nothing is shown.
    EXPECT_EQ(app.server.count("delRecipe"), 3);
}

struct RecipeUpload : Recipe {
    std::shared_ptr<TCAddRecipeViewController> upload;

    // Opened as an employee, the role that shows the jump button, after choosing the day that must
    // be asked for again after the upload.
    void SetUp() override {
        open(Role::Employee, "12", "15", kNoRecipe);
        app.server.reply("getRecipe", kNoRecipe);
        chooseDay("2016-03-03");
        app.ui.tap(screen->jumpButton);
        app.runUntilIdle();
        upload = std::dynamic_pointer_cast<TCAddRecipeViewController>(app.ui.visibleViewController());
        ASSERT_TRUE(upload);
    }
    void confirmDate(const std::shared_ptr<ui::Button>& button, const std::string& text) {
        app.ui.tap(button);
        upload->pickV->pickerView->turnToDate(day(text));
        app.ui.tap("确定");
        app.runUntilIdle();
    }
    void choosePicture(const std::vector<int>& rows) {
        app.ui.tap(upload->image1);
        ASSERT_TRUE(app.ui.answerAlert("相册"));
        app.runUntilIdle();
        notices::pickFromLibrary(app, "相机胶卷(2)", rows);
    }
    void send() {
        app.ui.tap("上传");
        app.runUntilIdle();
    }
};

TEST_F(RecipeUpload, DatesPictureAndTheUpload) {
    EXPECT_TRUE(app.ui.shows("上传食谱"));
    // Start date, end date and picture are required in that order. Each missing one toasts, and
    // the loop supplies the dates as it goes.
    for (const char* missing : {"请选择开始时间", "请选择截止时间", "请选择图片"}) {
        send();
        EXPECT_EQ(toast(), missing);
        app.advance(2.5);
        if (std::string(missing) == "请选择开始时间") confirmDate(upload->btn1, "2016-03-01");
        if (std::string(missing) == "请选择截止时间") confirmDate(upload->btn2, "2016-03-07");
    }
    EXPECT_EQ(app.server.count("addRecipe"), 0);
    EXPECT_EQ(upload->btn1->currentTitle(), "2016-03-01");
    EXPECT_EQ(upload->btn2->currentTitle(), "2016-03-07");
    EXPECT_EQ(upload->Labl1->text(), "");

    // The panel serves one date at a time; cancelling or tapping again changes nothing.
    const double lowered = upload->pickV->frame().y();
    app.ui.tap(upload->btn1);
    // While btn1's panel is open, btn2 is disabled and the panel has risen by its height.
    // Cancelling re-enables both without changing either title, and a second tap on btn2 closes
    // its panel.
    EXPECT_FALSE(upload->btn2->isEnabled());
    EXPECT_EQ(upload->pickV->frame().y(), lowered - RecipeDatePanel::kHeight);
    upload->pickV->pickerView->turnToDate(day("2020-01-01"));
    app.ui.tap("取消");
    EXPECT_TRUE(upload->btn1->isEnabled() && upload->btn2->isEnabled());
    app.ui.tap(upload->btn2);
    app.ui.tap(upload->btn2);
    EXPECT_TRUE(upload->btn1->isEnabled());
    EXPECT_EQ(upload->pickV->frame().y(), lowered);
    EXPECT_EQ(upload->btn1->currentTitle(), "2016-03-01");
    EXPECT_EQ(upload->btn2->currentTitle(), "2016-03-07");

    // Two pictures 300 high, 400 and 200 wide.
    notices::photoLibrary(app, {400, 200});
    choosePicture({1});
    choosePicture({0});  // a second choice replaces the first
    choosePicture({});   // an empty choice keeps it
    // The empty choice kept one picture; the later checks read its width.
    ASSERT_TRUE(upload->imagesAll);
    EXPECT_EQ(upload->imagesAll->size(), 1u);
    const int width = upload->imagesAll->front().pixelWidth();
    EXPECT_EQ(upload->titleLab->text(), "");

    // Neither refusal leaves the upload screen. Unlike the post screen, errorCode 99 here does not
    // sign out: the root stays the tab controller.
    for (const nlohmann::json& refusal : {nlohmann::json{{"result", 0}, {"msg", "日期冲突"}},
                                          nlohmann::json{{"result", 0}, {"errorCode", 99}, {"msg", "请重新登录"}},
                                          nlohmann::json{{"result", 0}}}) {
        SCOPED_TRACE(refusal.dump());
        app.server.enqueue("addRecipe", refusal);
        send();
        // Its "msg"; without one, nothing at all.
        EXPECT_EQ(app.ui.toastText(), refusal.contains("msg") ? std::optional(refusal["msg"].get<std::string>())
                                                              : std::nullopt);
        EXPECT_EQ(app.ui.visibleViewController(), upload);
        EXPECT_EQ(app.rootClassName(), "MainTabBarController");
        app.advance(2.5);
    }
    // A dropped connection toasts a fixed failure text.
    app.server.enqueue("addRecipe", ScriptedReply::dropConnection());
    send();
    EXPECT_EQ(toast(), "上传失败");
    app.advance(2.5);

    const int queries = app.server.count("getRecipe");
    app.server.enqueue("addRecipe", {{"result", 1}, {"msg", "上传成功"}});
    send();
    const auto request = app.server.last("addRecipe");
    EXPECT_EQ(request.query.at("a"), "addRecipe");
    // schoolId is the one the recipe screen was created with, and the dates are as confirmed. The
    // picture goes as a single png part named img.
    EXPECT_EQ(request.form.names(),
              (std::vector<std::string>{"accountId", "accountToken", "schoolId", "start_date", "end_date"}));
    EXPECT_EQ(request.form.at("schoolId"), "15");
    EXPECT_EQ(request.form.at("start_date"), "2016-03-01");
    EXPECT_EQ(request.form.at("end_date"), "2016-03-07");
    ASSERT_EQ(request.files.size(), 1u);
    EXPECT_EQ(request.files[0].name, "img");
    EXPECT_EQ(request.files[0].filename, "200.png");
    EXPECT_EQ(request.files[0].contentType, "image/png");
    EXPECT_EQ(gfx::Image::fromData(std::vector<uint8_t>(request.files[0].bytes.begin(), request.files[0].bytes.end()))
                  .pixelWidth(),
              width);
    EXPECT_EQ(toast(), "上传成功");
    // A success toasts the reply's msg and pops back to the recipe screen.
    EXPECT_EQ(app.ui.visibleViewController(), screen);
    // Back on the recipe screen, the day it showed is asked again.
    EXPECT_EQ(app.server.count("getRecipe"), queries + 1);
    EXPECT_EQ(app.server.last("getRecipe").form.at("meal_date"), "2016-03-03");
}

}  // namespace
