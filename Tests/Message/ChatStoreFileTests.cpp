// The chat store's file held by another program or damaged while the app runs, when it starts
// or over a quit: arriving and sent messages are shown, kept and written once they can be (once
// each), the main loop keeps turning, and a damaged file is moved aside whole while a new one
// takes the messages (a new one another instance of the app started is not moved aside in turn).
// A store file with a second name (a backup's link) is the app's file and opens with its history.

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/MarvettoModel.h"
#include "Classes/Message/MessageInfoController.h"
#include "Platform/Store/Context.h"
#include "Platform/Store/Database.h"
#include "Platform/Store/Key.h"
#include "Platform/Store/PersistentStore.h"
#include "Tests/Message/ChatTestSupport.h"
#include "Tests/Store/DamagedTable.h"
#include "Tests/Store/HeldFile.h"
#include "Tests/Support/App/LoopTurnWatch.h"

namespace {

using store::Key;

// The rows' texts, a time label as "time".
std::vector<std::string> texts(const std::vector<std::shared_ptr<MessageModel>>& rows) {
    std::vector<std::string> out;
    for (auto& row : rows) out.push_back(row->messageType() == "time" ? "time" : row->content());
    return out;
}

using storetest::Hold;
using storetest::holdFile;

// A reply the stand-in server holds back until the test lets it go (at the latest when this
// goes). The main loop hears of each request as it is held.
class HeldBackReply {
public:
    HeldBackReply() : state_(std::make_shared<State>()) {}
    ~HeldBackReply() { letGo(); }
    void install(support::ApiServer& server, const std::string& endpoint,
                 std::function<support::ScriptedReply(const support::RecordedRequest&)> reply) {
        server.replyBy(endpoint, [state = state_, reply = std::move(reply)](const support::RecordedRequest& request) {
            fnd::RunLoop::main().post([] {});  // the main loop hears of the request
            std::unique_lock lock(state->mutex);
            state->changed.wait(lock, [&] { return state->free; });
            return reply(request);
        });
    }
    void letGo() {
        std::lock_guard lock(state_->mutex);
        state_->free = true;
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool free = false;
    };
    std::shared_ptr<State> state_;
};

struct BusyStore : chattest::ReceiverFixture {
    chattest::PinnedClock clock;
    std::unique_ptr<store::Database> other;  // another program's connection to the store file
    int turns = 0;
    std::shared_ptr<fnd::Timer> turning;

    void SetUp() override {
        ReceiverFixture::SetUp();
        clock.set("2026-03-02 09:00:00");
        turning = fnd::Timer::scheduled(1, true, [this](fnd::Timer&) { ++turns; });
    }
    void TearDown() override { turning->invalidate(); }

    std::string storePath() const { return app.documentPath(MarvettoModel::kStoreFileName); }
    // The other program holds the file for `seconds` of the loop's clock.
    void holdStoreFor(double seconds) {
        other = std::make_unique<store::Database>(storePath());
        other->exec("BEGIN IMMEDIATE");
        app.loop.after(seconds, [this] { other->exec("COMMIT"); });
    }
    void holdStore(Hold hold = Hold::Write) { other = holdFile(storePath(), hold); }
    void letGo() { other.reset(); }
    void say(const std::string& text, const std::string& from = "u7") {
        app.broker->sendPrivate(from, "u100", "VK:TxtMsg", nlohmann::json{{"content", text}}.dump());
    }
    std::shared_ptr<MessageInfoController> openChat(const std::string& conversationId) {
        auto chat = MessageInfoController::create();
        chat->sendUserUnicode = conversationId;
        chat->sendUserName = "明妈";
        app.ui.visibleNavigationController()->pushViewController(chat, false);
        app.runUntilIdle();
        return chat;
    }
    // A picture from u7 whose download the server holds back, forty texts of u7 behind it and a
    // text of u8, which passes them; once u8's is in, the picture comes and the forty are handed
    // over in one turn. `longestTurn`: the loop's longest turn meanwhile, on the real clock.
    void handOverFortyTextsAtOnce(double& longestTurn) {
        HeldBackReply picture;
        const auto png = gfx::Image::named("01_179").pngData();
        picture.install(app.server, "/pics/held.png", [png](const support::RecordedRequest&) {
            return support::ScriptedReply::text(std::string(png.begin(), png.end()), "image/png");
        });
        app.broker->sendPrivate("u7", "u100", "VK:ImgMsg", nlohmann::json{{"imageUriSmall", "/pics/held.png"}}.dump());
        for (int i = 1; i <= 40; ++i) say("第" + std::to_string(i) + "条");
        say("另一位家长的", "u8");
        ASSERT_TRUE(app.runUntil([&] { return announced == 1 && app.server.count("/pics/held.png") == 1; }));

        LoopTurnWatch watch;
        picture.letGo();
        ASSERT_TRUE(app.runUntil([&] { return announced == 42; }));
        watch.stop();
        longestTurn = watch.longestTurnSeconds();
        app.runUntilIdle();
        EXPECT_EQ(textCount(rows("u7")), 40) << "every text is shown while the file is held";
    }
    // The chat rows of u7 as the file holds them, read by a new start of the store.
    std::vector<std::shared_ptr<MessageModel>> rowsAfterRestart() {
        auto reopened = std::make_shared<store::Context>(store::PersistentStore::open(storePath(), MarvettoModel::model()));
        auto rows = reopened->fetch<MessageModel>(
            {MessageModel::kEntityName, Key("extra") == "u7", {store::SortDescriptor::insertionOrder()}});
        keptOpen.push_back(reopened);
        return rows;
    }
    int64_t conversationRowsAfterRestart() {
        store::Database db(storePath());
        auto count = db.prepare("SELECT COUNT(*) FROM MessageListModel WHERE aUnicode = 'u7'");
        return count.step() ? count.columnInt64(0) : -1;
    }
    static int64_t textCount(const std::vector<std::shared_ptr<MessageModel>>& rows) {
        return std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row->messageType() == "0"; });
    }
    std::vector<std::shared_ptr<store::Context>> keptOpen;
};

// How the chat store's file is held from before the app starts.
struct HeldAtLaunch {
    const char* name;
    // A store of the model's first version: opening it migrates, which needs to write.
    bool olderStore;
    Hold hold;
    friend void PrintTo(const HeldAtLaunch& held, std::ostream* out) { *out << held.name; }
};

// The store holds an earlier text of u7 (and its conversation row); another program holds the
// file as the app starts.
class StoreHeldAtLaunch : public BusyStore, public ::testing::WithParamInterface<HeldAtLaunch> {
protected:
    void SetUp() override {
        writeEarlierText();
        other = holdFile(storePath(), GetParam().hold);
        BusyStore::SetUp();
    }

    void writeEarlierText() {
        using store::AttributeType;
        auto model = MarvettoModel::model();
        if (GetParam().olderStore) {
            model = std::make_shared<store::Model>(
                MarvettoModel::kName, 1,
                std::vector<store::EntityDescription>{
                    store::EntityDescription(MessageModel::kEntityName, {{"messageType", AttributeType::String},
                                                                        {"extra", AttributeType::String},
                                                                        {"myTimeNumb", AttributeType::String},
                                                                        {"textDate", AttributeType::Date},
                                                                        {"content", AttributeType::String}}),
                    store::EntityDescription(MessageListModel::kEntityName, {{"aUnicode", AttributeType::String},
                                                                            {"myTimeNum", AttributeType::String},
                                                                            {"textStr", AttributeType::String},
                                                                            {"msgDate", AttributeType::Date}})});
        }
        store::Context context(store::PersistentStore::open(storePath(), model));
        const fnd::Date earlier = chattest::PinnedClock::at("2026-03-01 18:00:00");
        auto row = context.insertNewObject(MessageModel::kEntityName);
        row->setString("messageType", "0");
        row->setString("extra", "u7");
        row->setString("myTimeNumb", "zb100");
        row->setDate("textDate", earlier);
        row->setString("content", "早先的");
        auto conversation = context.insertNewObject(MessageListModel::kEntityName);
        conversation->setString("aUnicode", "u7");
        conversation->setString("myTimeNum", "zb100");
        conversation->setString("textStr", "早先的");
        conversation->setDate("msgDate", earlier);
        context.save();
    }
};


// `count` rows of the teacher's (owner key "zb100") chat with u7, written by a store of their
// own and closed, as an earlier run of the app left them.
void writeHistory(const std::string& path, int count, const std::string& padding = "") {
    store::Context context(store::PersistentStore::open(path, MarvettoModel::model()));
    for (int i = 0; i < count; ++i) {
        auto row = context.insertNewObject<MessageModel>(MessageModel::kEntityName);
        row->setExtra("u7");
        row->setMyTimeNumb("zb100");
        row->setMessageType("0");
        row->setContent("早先的消息 " + std::to_string(i) + padding);
        row->setTextDate(fnd::Date(1000 + i));
    }
    context.save();
}

// Another instance of the app on the same container: a store of its own over the file.
struct OtherInstance {
    store::Context context;
    explicit OtherInstance(const std::string& path)
        : context(store::PersistentStore::open(path, MarvettoModel::model())) {}
    void write(const std::string& text, double time) {
        auto row = context.insertNewObject<MessageModel>(MessageModel::kEntityName);
        row->setExtra("u7");
        row->setMyTimeNumb("zb100");
        row->setMessageType("0");
        row->setContent(text);
        row->setTextDate(fnd::Date(time));
        context.save();
    }
};

INSTANTIATE_TEST_SUITE_P(Holds, StoreHeldAtLaunch,
                         ::testing::Values(HeldAtLaunch{"WriteLockOnAStoreToBeMigrated", true, Hold::Write},
                                           HeldAtLaunch{"LockKeepingReadersOut", false, Hold::ReadersOut}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A backup tool linked the store file (a second name in a folder beside it): the app starts
// with the history the file holds, and the backup's name still holds that same file.
TEST(ChatStoreFile, AStoreWithASecondNameOpensWithItsHistory) {
    namespace fs = std::filesystem;
    AppHarness app(AppHarness::NotLaunched);
    const std::string path = app.documentPath(MarvettoModel::kStoreFileName);
    writeHistory(path, 5);
    const fs::path backup = fs::path(path).parent_path() / "backup" / MarvettoModel::kStoreFileName;
    fs::create_directories(backup.parent_path());
    fs::create_hard_link(path, backup);

    app.launch();
    app.signInAs(Role::Teacher);
    EXPECT_EQ(texts(ChatStore::current().messagesOfConversation("u7")),
              (std::vector<std::string>{"早先的消息 0", "早先的消息 1", "早先的消息 2", "早先的消息 3", "早先的消息 4"}));
    EXPECT_TRUE(fs::equivalent(path, backup)) << "the backup's name holds the same file";
    EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
}

// Two texts arrive while another program holds the file for 8 seconds: the loop keeps turning,
// the texts are listed at once, and once the file is free they are written as an unbusy run
// writes them (one time label, one conversation row).
TEST_F(BusyStore, TextsArrivingWhileTheFileIsHeldAreWrittenOnceItIsFree) {
    holdStoreFor(8);
    say("锁住时到的第一条");
    waitForAnnouncements(1);
    say("锁住时到的第二条");
    waitForAnnouncements(2);
    EXPECT_EQ(texts(rows("u7")), (std::vector<std::string>{"time", "锁住时到的第一条", "锁住时到的第二条"}));
    ASSERT_EQ(conversations().size(), 1u);
    EXPECT_EQ(conversations()[0]->textStr(), "锁住时到的第二条");

    for (int second = 0; second < 7; ++second) app.advance(1);
    EXPECT_EQ(turns, 7) << "the main loop keeps turning while the file is held";
    EXPECT_TRUE(rowsAfterRestart().empty()) << "nothing is written while the file is held";

    app.advance(1);  // the other program lets go
    app.advance(store::Context::kRetrySeconds);
    EXPECT_FALSE(DataManager::sharedManager().context->hasChanges());
    EXPECT_EQ(texts(rowsAfterRestart()), (std::vector<std::string>{"time", "锁住时到的第一条", "锁住时到的第二条"}));
    EXPECT_EQ(conversationRowsAfterRestart(), 1);
}

// A send while the file is held: the row is shown and uploaded; its confirmation or failure
// is shown as always and the row, marked as the reply says, is written once the file is free.
TEST_F(BusyStore, ASendWhileTheFileIsHeldIsShownUploadedAndWrittenWithItsOutcome) {
    struct Case {
        const char* name;
        bool confirmed;  // else the upload fails
        int64_t hasSend;
    };
    const std::vector<Case> cases = {{"confirmed", true, 1}, {"failed", false, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string conversationId = std::string("u-") + test.name;
        auto chat = MessageInfoController::create();
        chat->sendUserUnicode = conversationId;
        chat->sendUserName = "明妈";
        app.ui.visibleNavigationController()->pushViewController(chat, false);
        app.runUntilIdle();
        app.server.replyBy("sendMessage", [confirmed = test.confirmed](const support::RecordedRequest& request) {
            if (!confirmed) return support::ScriptedReply::dropConnection();
            return support::ScriptedReply::json(
                {{"result", 1}, {"msg", "发送成功"}, {"returnResult", {{"extra", request.form.at("extra")}}}});
        });

        holdStoreFor(8);
        const int uploads = app.server.count("sendMessage");
        ASSERT_TRUE(app.ui.type(chat->toolView->sendTextView, "锁住时发的"));
        app.ui.pressReturn(chat->toolView->sendTextView);
        ASSERT_TRUE(app.runUntil([&] { return app.server.count("sendMessage") == uploads + 1; }));
        app.runUntilIdle();
        ASSERT_FALSE(chat->allMessageArr.empty());
        EXPECT_EQ(chat->allMessageArr.back()->content(), "锁住时发的");
        if (!test.confirmed) EXPECT_EQ(app.ui.toastText(), MessageInfoController::kFailureText);

        app.advance(8 + store::Context::kRetrySeconds);
        auto stored = store::Database(storePath()).prepare(
            "SELECT content, hasSend FROM MessageModel WHERE extra = ? AND messageType = '0'");
        stored.bindText(1, conversationId);
        ASSERT_TRUE(stored.step());
        EXPECT_EQ(stored.columnText(0), "锁住时发的");
        EXPECT_EQ(stored.columnInt64(1), test.hasSend);
        EXPECT_FALSE(stored.step()) << "one row";
        ASSERT_TRUE(app.ui.tapBack());
        app.runUntilIdle();
    }
}

// The teacher signed in over a store of 300 rows whose chat table is damaged past its first
// page, connected to the broker; `announced` counts the messages received.
struct DamagedChatStore : testing::Test {
    AppHarness app{AppHarness::Broker | AppHarness::NotLaunched};
    const std::string path = app.documentPath(MarvettoModel::kStoreFileName);
    std::string damaged;
    int announced = 0;
    fnd::ObserverToken token;

    void SetUp() override {
        writeHistory(path, 300, std::string(80, '.'));
        damaged = storetest::damageLastPageOf(path, MessageModel::kEntityName);
        app.launch();
        app.signInAs(Role::Teacher);
        ASSERT_TRUE(app.runUntil([] { return im::Client::shared().connectionStatus() == im::ConnectionStatus::Connected; }));
        token = fnd::NotificationCenter::defaultCenter().addObserver(
            "newMessageNotification", [this](const fnd::Notification&) { ++announced; });
    }
};

// A store whose chat table is damaged past its first page opens; the next text moves it aside
// as it is and goes into a new store.
TEST_F(DamagedChatStore, ATextArrivingAfterTheDamageGoesIntoANewStoreAndTheOldFileStandsAside) {
    testing::internal::CaptureStderr();
    app.broker->sendPrivate("u7", "u100", "VK:TxtMsg", R"({"content":"损坏之后到的"})");
    ASSERT_TRUE(app.runUntil([&] { return announced == 1; }));
    app.runUntilIdle();
    testing::internal::GetCapturedStderr();

    EXPECT_TRUE(storetest::readBytes(path + ".unreadable-1") == damaged) << "the old file is kept byte for byte";
    EXPECT_FALSE(std::filesystem::exists(path + ".unreadable-2"));
    store::Context reopened(store::PersistentStore::open(path, MarvettoModel::model()));
    auto rows = reopened.fetch<MessageModel>({MessageModel::kEntityName, Key("extra") == "u7",
                                              {store::SortDescriptor::insertionOrder()}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->messageType(), "time");
    EXPECT_EQ(rows[1]->content(), "损坏之后到的");
    EXPECT_EQ(reopened.count({MessageListModel::kEntityName}), 1);
}

// A second instance of the app finds the same damage first: it moves the file aside and starts
// a new store. The app, meeting the damage in the file it still holds, writes into that new
// store instead of moving it aside too; every row of both stays in the file at the store's name.
TEST_F(DamagedChatStore, TwoInstancesFindingTheSameDamageMoveOnlyTheDamagedFileAside) {
    OtherInstance other(path);
    testing::internal::CaptureStderr();
    other.write("另一个实例先写的", 5000);
    app.broker->sendPrivate("u7", "u100", "VK:TxtMsg", R"({"content":"损坏之后到的"})");
    ASSERT_TRUE(app.runUntil([&] { return announced == 1; }));
    app.runUntilIdle();
    other.write("另一个实例又写的", fnd::Date::now().timeIntervalSince1970() + 60);
    testing::internal::GetCapturedStderr();

    EXPECT_TRUE(storetest::readBytes(path + ".unreadable-1") == damaged) << "the damaged file is kept byte for byte";
    EXPECT_FALSE(std::filesystem::exists(path + ".unreadable-2")) << "the new store is not moved aside";
    store::Context reopened(store::PersistentStore::open(path, MarvettoModel::model()));
    auto rows = reopened.fetch<MessageModel>({MessageModel::kEntityName, Key("extra") == "u7",
                                              {store::SortDescriptor::insertionOrder()}});
    EXPECT_EQ(texts(rows), (std::vector<std::string>{"另一个实例先写的", "time", "损坏之后到的", "另一个实例又写的"}));
}

// What waits for the held file when the app quits (a received text, a send's confirmation, the
// conversation rows, new and changed) is stored once the app starts again with the file free,
// once each, and shows in its conversation.
TEST_F(BusyStore, WhatWaitsForTheHeldFileAtAQuitIsStoredOnceAtTheNextStart) {
    HeldBackReply confirmation;
    confirmation.install(app.server, "sendMessage", [](const support::RecordedRequest& request) {
        return support::ScriptedReply::json(
            {{"result", 1}, {"msg", "发送成功"}, {"returnResult", {{"extra", request.form.at("extra")}}}});
    });
    say("早先的");
    waitForAnnouncements(1);
    auto chat = openChat("u7");
    ASSERT_TRUE(app.ui.type(chat->toolView->sendTextView, "发出的"));
    app.ui.pressReturn(chat->toolView->sendTextView);
    ASSERT_TRUE(app.runUntil([&] { return app.server.count("sendMessage") == 1; }));

    holdStore();
    confirmation.letGo();  // confirms the row stored before the hold
    app.runUntilIdle();
    say("收到的");
    waitForAnnouncements(2);
    ASSERT_TRUE(app.ui.tapBack());  // the conversation row takes the last text
    app.runUntilIdle();
    say("另一位家长的", "u8");
    waitForAnnouncements(3);
    EXPECT_TRUE(DataManager::sharedManager().context->hasChanges());

    app.quit();
    letGo();
    app.launch();

    EXPECT_FALSE(std::filesystem::exists(storePath() + "-waiting"));
    chat = openChat("u7");
    EXPECT_EQ(texts(chat->allMessageArr), (std::vector<std::string>{"time", "早先的", "发出的", "收到的"}));
    ASSERT_EQ(chat->allMessageArr.size(), 4u);
    EXPECT_EQ(chat->allMessageArr[2]->hasSend(), 1) << "the confirmation is kept";
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();
    auto list = conversations();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->aUnicode(), "u8");
    EXPECT_EQ(list[0]->textStr(), "另一位家长的");
    EXPECT_EQ(list[1]->aUnicode(), "u7");
    EXPECT_EQ(list[1]->textStr(), "收到的");
    EXPECT_EQ(texts(rows("u8")), (std::vector<std::string>{"time", "另一位家长的"}));
    EXPECT_EQ(conversationRowsAfterRestart(), 1);
}

// Forty texts held back behind a picture are handed over in one turn while another program
// holds the file: only the first save waits for it, the loop keeps turning, and the texts are
// written once the file is free.
TEST_F(BusyStore, FortyTextsHandedOverAtOnceWhileTheFileIsHeldKeepTheLoopTurning) {
    holdStore();
    double longestTurn = 0;
    handOverFortyTextsAtOnce(longestTurn);
    EXPECT_LT(longestTurn, 0.5);
    letGo();
    app.advance(store::Context::kRetrySeconds);
    EXPECT_EQ(textCount(rowsAfterRestart()), 40);
}

// The store's file is held from before the start until 3 seconds after: a text received
// meanwhile shows at once (lookups see the rows that wait), and once the store opens it is
// written with the one received after, below the earlier text; the conversation lists once.
TEST_P(StoreHeldAtLaunch, TextsReceivedBeforeTheStoreOpensAreWrittenWithThoseAfter) {
    app.loop.after(3, [this] { letGo(); });
    say("锁住时到的");
    waitForAnnouncements(1);
    EXPECT_EQ(texts(rows("u7")), (std::vector<std::string>{"time", "锁住时到的"}));

    app.advance(3);
    say("放开后到的");
    waitForAnnouncements(2);
    app.advance(store::Context::kRetrySeconds);
    auto context = DataManager::sharedManager().context;
    ASSERT_TRUE(context) << "the app has a store";
    EXPECT_FALSE(context->hasChanges());
    const std::vector<std::string> expected = {"早先的", "time", "锁住时到的", "放开后到的"};
    EXPECT_EQ(texts(rows("u7")), expected);
    EXPECT_EQ(texts(rowsAfterRestart()), expected);
    auto list = conversations();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->textStr(), "放开后到的");
}

TEST_P(StoreHeldAtLaunch, FortyTextsHandedOverAtOnceBeforeTheStoreOpensKeepTheLoopTurning) {
    double longestTurn = 0;
    handOverFortyTextsAtOnce(longestTurn);
    EXPECT_LT(longestTurn, 0.5);
    letGo();
    app.advance(store::Context::kRetrySeconds);
    EXPECT_EQ(textCount(rowsAfterRestart()), 41) << "the earlier text and the forty";
}
