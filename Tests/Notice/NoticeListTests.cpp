// The class album and notice lists through the app against the stand-in server: loading from
// the server and the cache, paging, replies, deletion and the photo browser.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Classes/AppShell/ImageViewController.h"
#include "Classes/Notice/FMDataBase.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/UI/SwipeGestureRecognizer.h"
#include "Tests/Notice/NoticeTestSupport.h"

namespace {

using notices::message;
using notices::page;
using support::ScriptedReply;

// The time zone member is declared before the harness, so it is constructed first and destroyed
// last. TearDown closes the cache so each test opens it afresh.
struct NoticeList : ::testing::Test {
    notices::ChinaTime zone;
    AppHarness app;
    std::shared_ptr<ClaMessageViewController> screen;

    void SetUp() override { notices::signInWithClass(app); }
    void TearDown() override { FMDataBase::close(); }

    // Opens a list through its home-screen button; the album list is the default.
    void open(const std::string& button = "班级相册") {
        screen = notices::openList(app, button);
        ASSERT_TRUE(screen);
    }
    // Leaves the list and starts again as a new process would: the cache file is opened anew.
    void restartAndOpen(const std::string& button = "班级相册") {
        // Leaves the list and drains the run loop before closing the cache, then signs in again.
        // Pending list work therefore runs before the close, and the reopen reads only what was
        // persisted.
        app.ui.tapBack();
        app.runUntilIdle();
        FMDataBase::close();
        notices::signInWithClass(app);
        open(button);
    }
    std::vector<std::string> shownIds() const { return screen->arrID(); }
    std::shared_ptr<TCTableViewCell> cell(int row) {
        // Forces a layout pass first so the table has created the visible rows before one is
        // fetched.
        app.ui.layout();
        return std::dynamic_pointer_cast<TCTableViewCell>(screen->tableView()->cellForRowAtIndexPath({0, row}));
    }
    void pullToRefresh() {
        // A 120-point downward drag is enough to trigger the header refresh.
        screen->tableView()->drag({0, -120});
        app.runUntilIdle();
    }
    void loadMore() {
        app.ui.tap(screen->refreshFooter());
        app.runUntilIdle();
    }
    std::string toast() const { return app.ui.toastText().value_or(""); }
};

TEST_F(NoticeList, LoadsFromTheServerThenFromTheCacheAfterARestart) {
    app.server.reply("queryMessageList", page({message("2", "2016-03-05 09:00:00", 100, 3), message("1", "2016-03-04 09:00:00")}));
    open();
    ASSERT_EQ(app.server.count("queryMessageList"), 1);
    const auto request = app.server.last("queryMessageList");
    // Field order is checked as well as values. The album list sends type "2", and classId comes
    // from the class chosen at sign-in.
    EXPECT_EQ(request.form.names(), (std::vector<std::string>{"accountId", "accountToken", "classId", "type"}));
    EXPECT_EQ(request.form.at("accountId"), "100");
    EXPECT_EQ(request.form.at("accountToken"), "token-100");
    EXPECT_EQ(request.form.at("classId"), "12");
    EXPECT_EQ(request.form.at("type"), "2");
    EXPECT_TRUE(app.ui.shows("班级相册"));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"2", "1"}));
    // Opening a list also records the class in the defaults under "classesID".
    EXPECT_EQ(app.defaults().integerForKey("classesID"), 12);
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());

    // Any server request would now fail. Seeing the rows after the restart therefore proves they
    // came from the cache.
    app.server.reply("queryMessageList", ScriptedReply::status(500));
    restartAndOpen();
    EXPECT_EQ(app.server.count("queryMessageList"), 1);  // nothing asked: the rows are cached
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"2", "1"}));
    EXPECT_TRUE(app.ui.shows("标题2"));

    // The notices of the same class are not cached yet; a failed load stops spinning.
    app.ui.tapBack();
    app.runUntilIdle();
    open("公告通知");
    EXPECT_TRUE(app.ui.shows("班级公告"));
    // The notice list asks with type "3", and its cache is separate from the album rows of the
    // same class.
    EXPECT_EQ(app.server.last("queryMessageList").form.at("type"), "3");
    EXPECT_TRUE(shownIds().empty());
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
}

TEST_F(NoticeList, ARefusedOrFailedRefreshKeepsTheRowsAndTheCache) {
    app.server.reply("queryMessageList", page({message("2", "2016-03-05 09:00:00"), message("1", "2016-03-04 09:00:00")}));
    open();
    // A refusal with result 0 shows its msg as a toast and leaves the rows alone.
    app.server.reply("queryMessageList", {{"result", 0}, {"msg", "服务器维护中"}});
    pullToRefresh();
    EXPECT_EQ(app.server.count("queryMessageList"), 2);
    EXPECT_EQ(toast(), "服务器维护中");
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"2", "1"}));
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());

    // A dropped connection still stops the spinner and keeps the rows.
    app.server.reply("queryMessageList", ScriptedReply::dropConnection());
    pullToRefresh();
    EXPECT_EQ(app.server.count("queryMessageList"), 3);
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"2", "1"}));

    // Neither failed refresh cleared the cache, so the restart shows the rows without a new
    // request.
    restartAndOpen();
    EXPECT_EQ(app.server.count("queryMessageList"), 3);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"2", "1"}));
}

TEST_F(NoticeList, LoadMoreKeepsTwoMessagesOfOneSecond) {
    std::vector<nlohmann::json> first;
    // Messages a1 to a10 at 10:59 down to 10:50, newest first, so lastTime is a10's time.
    for (int i = 1; i <= 10; ++i) first.push_back(message("a" + std::to_string(i), "2016-03-05 10:" + std::to_string(60 - i) + ":00"));
    const std::string lastTime = "2016-03-05 10:50:00";
    app.server.reply("queryMessageList", page(first));
    open();
    ASSERT_EQ(shownIds().size(), 10u);

    // Nothing older is cached: the server is asked from the last shown time and may repeat it.
    app.server.enqueue("queryMessageList", page({first.back(), message("b", lastTime), message("c", "2016-03-05 09:00:00")}));
    loadMore();
    const auto more = app.server.last("queryMessageList");
    EXPECT_EQ(more.form.at("startTime"), lastTime);
    EXPECT_EQ(more.form.at("classId"), "12");
    EXPECT_EQ(more.form.at("type"), "2");
    ASSERT_EQ(shownIds().size(), 12u);
    EXPECT_EQ(shownIds()[10], "b");
    EXPECT_EQ(shownIds()[11], "c");

    // An empty page puts the footer into NoMoreData and shows its hint.
    app.server.enqueue("queryMessageList", page({}));
    loadMore();
    EXPECT_EQ(screen->refreshFooter()->state(), ui::RefreshState::NoMoreData);
    EXPECT_TRUE(app.ui.shows("没有更多数据了"));

    // From the cache: the newest ten, then the rest, a10 and b (of one second) both shown once.
    const int asked = app.server.count("queryMessageList");
    restartAndOpen();
    EXPECT_EQ(shownIds().size(), 10u);
    loadMore();
    EXPECT_EQ(app.server.count("queryMessageList"), asked);
    const auto shown = shownIds();
    // The cache page must return both rows of 10:50 exactly once; the set size rules out
    // duplicates.
    EXPECT_EQ(shown.size(), 12u);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 12u);
    EXPECT_EQ(shown.back(), "c");
}

TEST_F(NoticeList, ARefreshFromTheCachePutsNewerRowsInFront) {
    app.server.reply("queryMessageList", page({message("2", "2016-03-05 09:00:00"), message("1", "2016-03-04 09:00:00")}));
    open();
    // Another list of the same class filled the cache with a newer message meanwhile.
    std::vector<BaseModel1> newer = {BaseModel1::initWithDictionary(message("3", "2016-03-06 09:00:00")),
                                     BaseModel1::initWithDictionary(message("2", "2016-03-05 09:00:00"))};
    // Writes straight into the cache for type 2 and class 12. The refresh then takes message 3
    // from there without asking the server, puts it first, and does not duplicate message 2.
    FMDataBase::saveMessage(newer, 2, 12);
    pullToRefresh();
    EXPECT_EQ(app.server.count("queryMessageList"), 1);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(screen->allDataArr().size(), 3u);
}

// An empty first page shows the hint and sets NoMoreData, so load-more sends nothing. A later
// refresh with one row removes the hint and resets the footer to Idle.
TEST_F(NoticeList, AnEmptyListShowsItsHintAndAsksNoMore) {
    app.server.reply("queryMessageList", page({}));
    open();
    EXPECT_TRUE(app.ui.shows("班级老师还没有发消息哦"));
    loadMore();
    EXPECT_EQ(app.server.count("queryMessageList"), 1);
    EXPECT_EQ(screen->refreshFooter()->state(), ui::RefreshState::NoMoreData);

    app.server.reply("queryMessageList", page({message("1", "2016-03-04 09:00:00")}));
    pullToRefresh();
    EXPECT_FALSE(app.ui.shows("班级老师还没有发消息哦"));
    EXPECT_EQ(screen->refreshFooter()->state(), ui::RefreshState::Idle);
}

TEST_F(NoticeList, RepliesAndAnswers) {
    nlohmann::json withoutId = notices::reply(3, "8", "2002", "李怡妈妈", "好");
    // A reply with no cmcId, used below to show that such a reply cannot be answered.
    withoutId.erase("cmcId");
    app.server.reply("queryMessageList",
                     page({message("8", "2016-03-05 09:00:00", 1002, 0,
                                   {notices::reply(1, "8", "2001", "子涵妈妈", "收到"),
                                    notices::reply(2, "8", "100", "王老师", "好的"), withoutId})}));
    open();
    // Height before replying, so the appended reply can be shown to grow the row.
    const double before = screen->allDataArr()[0]->cellViewF;
    // Checks that the comment field is focused, types the text, presses return, drains the queue,
    // and returns the last replyMessage request.
    auto sent = [&](const std::string& text) {
        EXPECT_TRUE(screen->commentText()->isEditing());
        app.ui.type(screen->commentText(), text);
        app.ui.pressReturn(screen->commentText());
        app.runUntilIdle();
        return app.server.last("replyMessage");
    };
    // A successful server reply that carries the new reply, as account 100, in returnResult.
    auto accepted = [](int id, const std::string& content) {
        return nlohmann::json{{"result", 1},
                              {"returnResult", notices::reply(id, "8", "100", "王老师", content)}};
    };

    app.server.reply("replyMessage", accepted(50, "大家好"));
    app.ui.tap(cell(0)->comments);
    ASSERT_TRUE(screen->commentsView() && screen->commentsView()->window());
    auto request = sent("大家好");
    // A reply to the message itself sends exactly these five fields, with clientType "2".
    EXPECT_EQ(request.form.names(), (std::vector<std::string>{"accountId", "accountToken", "content", "clientType", "messageId"}));
    EXPECT_EQ(request.form.at("accountId"), "100");
    EXPECT_EQ(request.form.at("content"), "大家好");
    EXPECT_EQ(request.form.at("clientType"), "2");
    EXPECT_EQ(request.form.at("messageId"), "8");
    // On success the field loses focus and is cleared, the reply is appended to the model (three
    // become four), the row grows and the counter shows "(4)".
    EXPECT_FALSE(screen->commentText()->isEditing());
    EXPECT_EQ(screen->commentText()->text(), "");
    EXPECT_EQ(screen->allDataArr()[0]->baseModel().replies().size(), 4u);
    EXPECT_GT(screen->allDataArr()[0]->cellViewF, before);
    EXPECT_TRUE(app.ui.shows("(4)"));

    // Answering the parent's reply names it; the user's own plain reply and a reply without an
    // id cannot be answered.
    app.server.reply("replyMessage", accepted(51, "不客气"));
    auto nameButton = [&](int index) -> std::shared_ptr<ui::Button> {
        for (auto& v : cell(0)->replImageV->subviews())
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && b->tag() == index) return b;
        return nullptr;
    };
    // Tag 1 is account 100's own plain reply and tag 2 has no id; tapping either must not focus
    // the field.
    for (int unanswerable : {1, 2}) {
        app.ui.tap(nameButton(unanswerable));
        EXPECT_FALSE(screen->commentText()->isEditing()) << unanswerable;
    }
    // Answering reply 1 by account 2001 sends rootId and parentId as "1" and targetAccountId
    // "2001".
    app.ui.tap(nameButton(0));
    request = sent("不客气");
    EXPECT_EQ(request.form.at("rootId"), "1");
    EXPECT_EQ(request.form.at("parentId"), "1");
    EXPECT_EQ(request.form.at("targetAccountId"), "2001");

    // Replying to the message itself right after sends none of the three.
    app.server.reply("replyMessage", accepted(52, "再补充一句"));
    app.ui.tap(cell(0)->comments);
    request = sent("再补充一句");
    EXPECT_FALSE(request.form.contains("rootId") || request.form.contains("parentId") ||
                 request.form.contains("targetAccountId"));
    // Three loaded replies plus three accepted ones make six.
    EXPECT_EQ(screen->allDataArr()[0]->baseModel().replies().size(), 6u);
}

TEST_F(NoticeList, ARefusedReplyKeepsTheTextAndOneSendAtATime) {
    app.server.reply("queryMessageList", page({message("8", "2016-03-05 09:00:00")}));
    open();
    // Pressing return with empty text only shows a toast: nothing is sent and the field stays
    // focused.
    app.ui.tap(cell(0)->comments);
    app.ui.pressReturn(screen->commentText());
    app.runUntilIdle();
    EXPECT_EQ(toast(), "请先填写内容..");
    EXPECT_EQ(app.server.count("replyMessage"), 0);
    EXPECT_TRUE(screen->commentText()->isEditing());
    app.advance(2.5);

    // The 0.2-second delay keeps the first send in flight while the second return arrives, so one
    // request is counted. The refusal keeps the text, the focus and the empty reply list.
    app.server.reply("replyMessage", ScriptedReply::json({{"result", 0}, {"msg", "评论已关闭"}}).delayed(0.2));
    app.ui.type(screen->commentText(), "收到");
    app.ui.pressReturn(screen->commentText());
    app.ui.pressReturn(screen->commentText());  // in flight: ignored
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("replyMessage"), 1);
    EXPECT_EQ(toast(), "评论已关闭");
    EXPECT_EQ(screen->commentText()->text(), "收到");
    EXPECT_TRUE(screen->commentText()->isEditing());
    EXPECT_TRUE(screen->allDataArr()[0]->baseModel().replies().empty());

    // A dropped connection also leaves the typed text in place.
    app.server.reply("replyMessage", ScriptedReply::dropConnection());
    app.ui.pressReturn(screen->commentText());
    app.runUntilIdle();
    EXPECT_EQ(screen->commentText()->text(), "收到");

    // A sign-in that is no longer valid: only the login form becomes the root.
    app.server.reply("replyMessage", {{"result", 0}, {"errorCode", 99}});
    auto bar = screen->commentsView();
    app.ui.pressReturn(screen->commentText());
    app.runUntilIdle();
    EXPECT_EQ(app.rootClassName(), "LoginMainViewController");
    EXPECT_FALSE(bar->superview());
    EXPECT_EQ(app.defaults().stringForKey("aToken"), "token-100");
}

TEST_F(NoticeList, DeletesOnlyWhatTheServerConfirmed) {
    // Messages 6 and 5 share a second. Message 4 belongs to account 1002 and so gets no delete
    // button.
    app.server.reply("queryMessageList", page({message("6", "2016-03-05 09:00:00"), message("5", "2016-03-05 09:00:00"),
                                               message("4", "2016-03-04 09:00:00", 1002)}));
    open();
    EXPECT_FALSE(cell(2)->deletebtn);

    // Two refusal shapes, result 0 and errorCode 0. Each shows its msg and keeps all three rows.
    for (const nlohmann::json& refusal : {nlohmann::json{{"result", 0}, {"msg", "无权删除"}},
                                          nlohmann::json{{"errorCode", 0}, {"msg", "稍后再试"}}}) {
        app.server.reply("deleteMessage", refusal);
        app.ui.tap(cell(1)->deletebtn);
        app.runUntilIdle();
        EXPECT_EQ(toast(), refusal["msg"].get<std::string>());
        EXPECT_EQ(shownIds().size(), 3u);
        app.advance(2.5);
    }

    // Delayed success, tapped twice: the second tap hits while the first is in flight. Three
    // requests in all: two refusals and one delete, for message 5.
    app.server.reply("deleteMessage", ScriptedReply::json({{"result", 1}}).delayed(0.2));
    app.ui.tap(cell(1)->deletebtn);
    app.ui.tap(cell(1)->deletebtn);  // in flight: ignored
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("deleteMessage"), 3);
    EXPECT_EQ(app.server.last("deleteMessage").form.at("messageId"), "5");
    EXPECT_EQ(app.server.last("deleteMessage").form.at("accountId"), "100");
    EXPECT_EQ(toast(), "删除成功");
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"6", "4"}));

    // The other message of the same second is still cached.
    restartAndOpen();
    // Only message 5 left the cache; message 6 of the same second survives the restart.
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"6", "4"}));
}

TEST_F(NoticeList, PhotosOpenInTheBrowserAtTheTappedOne) {
    app.server.reply("queryMessageList", page({message("7", "2016-03-05 09:00:00", 100, 3)}));
    open();
    // Tags start at 100, so 101 is the second thumbnail and the browser opens at "2/3" on 7_1.
    auto thumbnail = cell(0)->photo->viewWithTag(101);
    ASSERT_TRUE(thumbnail);
    app.ui.tap(thumbnail);
    app.runUntilIdle();
    auto browser = std::dynamic_pointer_cast<ImageViewController>(app.ui.visibleViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->photoURLs.size(), 3u);
    EXPECT_EQ(browser->photoURLs[1], app.server.rootUrl() + "pics/7_1.png");
    EXPECT_TRUE(app.ui.shows("2/3"));
    // A left swipe moves to the third photo and fetches 7_2 once more. A tap on the image then
    // returns to the list.
    const int asked = app.server.count("/pics/7_2.png");
    for (auto& g : browser->myImageView->gestureRecognizers())
        if (auto swipe = std::dynamic_pointer_cast<ui::SwipeGestureRecognizer>(g); swipe && swipe->direction == ui::SwipeDirection::Left)
            swipe->recognize({10, 10});
    app.runUntilIdle();
    EXPECT_TRUE(app.ui.shows("3/3"));
    EXPECT_EQ(app.server.count("/pics/7_2.png"), asked + 1);
    app.ui.tap(browser->myImageView);
    app.runUntilIdle();
    EXPECT_EQ(app.ui.visibleViewController(), screen);
}

TEST_F(NoticeList, RendersNoticesWithPhotosAndReplies) {
    // Serves demo files. The helper sets an avatar path from aId and the small and original URL of
    // each photo from the given names.
    app.server.setFileRoot(std::filesystem::path(TOVIRA_SOURCE_DIR) / "Resources/Demo");
    auto withDemoPictures = [](nlohmann::json m, std::vector<std::string> names) {
        m["ahImgNormal"] = "/images/avatars/" + std::to_string(m["aId"].get<int>()) + ".png";
        for (size_t i = 0; i < names.size(); ++i)
            m["picList"][i]["cmpUrlSmall"] = m["picList"][i]["cmpUrlOriginal"] = "/images/album/" + names[i] + ".png";
        return m;
    };
    // Today's real date, so the first notice shows the same-day label "下午 12:30" against the real
    // clock.
    const std::string today = fnd::DateFormatter::format(fnd::Date::now(), "yyyy-MM-dd");
    app.server.reply(
        "queryMessageList",
        page({withDemoPictures(message("3", today + " 12:30:00", 1001, 4,
                                       {notices::reply(1, "3", "2001", "子涵妈妈", "收到，谢谢老师！"),
                                        notices::reply(2, "3", "100", "王老师", "不客气", "1")},
                                       "春游通知"),
                               {"park1", "park2", "park3", "art1"}),
              withDemoPictures(message("2", "2016-03-04 08:05:00", 1002, 1, nlohmann::json::array(), "换季提醒"),
                               {"craft1"})}));
    open("公告通知");
    EXPECT_TRUE(app.ui.shows("下午 12:30"));
    // The fourth photo of the first notice is fetched once, and the screenshot must not be empty.
    EXPECT_EQ(app.server.count("/images/album/art1.png"), 1);
    EXPECT_FALSE(app.screenshot("notice-list").empty());
}

}  // namespace
