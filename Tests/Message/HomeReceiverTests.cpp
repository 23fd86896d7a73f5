// Messages published on the test broker reach the home tab and are stored on the main loop.

#include <gtest/gtest.h>

#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Message/HomeMessageReceiver.h"
#include "Classes/Message/IncomingMessageQueue.h"
#include "Classes/Message/PeerMediaDownload.h"
#include "Classes/Message/MarvettoModel.h"
#include "Classes/Message/ReceivedMessageRow.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Messaging/Client.h"
#include "Platform/Store/Context.h"
#include "Platform/Store/Key.h"
#include "Platform/Store/PersistentStore.h"
#include "Platform/UI/Application.h"
#include "Tests/Message/ChatTestSupport.h"
#include "Tests/Support/App/AppHarness.h"

using chattest::ReceiverFixture;

namespace {

// A conversation's stored rows without its time separators: a text by its content, other kinds by their type.
std::vector<std::string> messageKinds(const std::vector<std::shared_ptr<MessageModel>>& rows) {
    std::vector<std::string> kinds;
    for (const auto& row : rows)
        if (row->messageType() != "time") kinds.push_back(row->messageType() == "0" ? row->content() : row->messageType());
    return kinds;
}

}  // namespace

TEST_F(ReceiverFixture, PrivateTextBecomesRowsOneNoticeAndTheNotification) {
    app.broker->sendPrivate("u7", "u100", "VK:TxtMsg",
                            R"({"content":"明天见","userNickname":"明妈","userImgSmall":"/h/s.png"})");
    waitForAnnouncements(1);

    auto stored = rows("u7");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->messageType(), "time");
    EXPECT_EQ(stored[1]->messageType(), "0");
    EXPECT_EQ(stored[1]->content(), "明天见");
    EXPECT_EQ(stored[1]->isSendOrGet(), "get");
    EXPECT_EQ(stored[1]->classify(), "0");
    auto list = conversations();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->aUnicode(), "u7");
    EXPECT_EQ(list[0]->friendName(), "明妈");
    EXPECT_EQ(list[0]->textStr(), "明天见");
    EXPECT_EQ(list[0]->isRead(), "no");
    EXPECT_EQ(list[0]->myTimeNum(), "zb100");

    const auto& notices = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].alertBody, "Tovira有一条消息");
    EXPECT_EQ(notices[0].applicationIconBadgeNumber, 1);
    EXPECT_EQ(DataManager::sharedManager().iconCount, 2);
    EXPECT_EQ(announced, 1);

    // A second message within the minute: no new separator, one conversation row still.
    app.broker->sendPrivate("u7", "u100", "VK:TxtMsg", R"({"content":"好的"})");
    waitForAnnouncements(2);
    EXPECT_EQ(rows("u7").size(), 3u);
    EXPECT_EQ(conversations().size(), 1u);
    EXPECT_EQ(ui::Application::shared().scheduledLocalNotifications().size(), 2u);
}

TEST_F(ReceiverFixture, GroupInvitationAndSystemMessages) {
    app.defaults().setInteger(1, "vibration");  // chat notices off before the tab loads again
    fnd::NotificationCenter::defaultCenter().post("vibration", nullptr, {{"vibration", 1}});
    app.runUntilIdle();
    app.broker->setGroups("u100", {"g9"});
    app.broker->flush();
    app.runUntil([] { return false; }, 0.5);  // the client follows its group list
    app.broker->sendGroup("u7", "g9", "VK:TxtMsg", R"({"content":"大家好","titlename":"大一班家长群"})");
    waitForAnnouncements(1);
    auto group = rows("g9");
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[1]->classify(), "1");
    EXPECT_EQ(group[1]->groupName(), "大一班家长群");
    EXPECT_TRUE(ui::Application::shared().scheduledLocalNotifications().empty());

    EXPECT_FALSE(DataManager::sharedManager().isFriendListReload);
    app.broker->sendPrivate("u8", "u100", "VK:FriendInvationMsg", R"({"content":"加个好友","operation":"op1"})");
    waitForAnnouncements(2);
    EXPECT_TRUE(DataManager::sharedManager().isFriendListReload);
    ASSERT_EQ(rows("u8").size(), 2u);
    EXPECT_EQ(rows("u8")[1]->operation(), "op1");
}

TEST(HomeReceiverLogic, TimeSeparatorTextAndSafeImageAddresses) {
    EXPECT_EQ(ReceivedMessageRow::decodeBase64("aGVs\nbG8="), "hello");
    struct Case {
        const char* path;
        const char* address;
    };
    for (const Case& c : {Case{"/upload/a.png", "http://img/upload/a.png"}, Case{"upload/a.png", ""},
                          Case{"//evil.com/a.png", ""}, Case{"/../etc/passwd", ""}, Case{"/@evil.com", ""},
                          Case{"", ""}, Case{"/a%2e%2e/b", ""}})
        EXPECT_EQ(DataManager::imageAddress("http://img", c.path), c.address) << c.path;
}


TEST(HomeReceiverLogic, MinuteRuleCountsClockMinutesAndDays) {
    chattest::PinnedClock clock;
    struct Case {
        const char* last;
        const char* now;
        bool due;
    };
    for (const Case& c : {Case{"2015-09-01 10:00:05", "2015-09-01 10:01:40", false},
                          Case{"2015-09-01 10:01:40", "2015-09-01 10:03:00", true},
                          Case{"2015-09-01 10:00:59", "2015-09-01 10:01:58", false},
                          Case{"2015-09-01 10:00:59", "2015-09-01 10:02:00", true},
                          Case{"2015-09-01 23:59:30", "2015-09-02 00:00:10", true},
                          Case{"2015-09-01 10:00:00", "2015-09-01 10:00:00", false},
                          Case{"2015-09-01 10:05:00", "2015-08-31 10:05:00", true}})
        EXPECT_EQ(HomeMessageReceiver::minuteRuleDue(clock.at(c.last), clock.at(c.now)), c.due) << c.last << " " << c.now;
    EXPECT_EQ(HomeMessageReceiver::compareTime(clock.at("2015-09-01 09:05:59")), "09:05");
}

TEST_F(ReceiverFixture, SeparatorsComeByTheMinuteRuleAndKeepTheirTime) {
    chattest::PinnedClock clock;
    int sent = 0;
    for (const char* at : {"2015-09-01 10:00:05", "2015-09-01 10:01:40", "2015-09-01 10:03:00",
                           "2015-09-01 23:59:30", "2015-09-02 00:00:10"}) {
        clock.set(at);
        app.broker->sendPrivate("u7", "u100", "VK:TxtMsg", nlohmann::json{{"content", at}}.dump());
        waitForAnnouncements(++sent);
    }
    std::vector<std::string> shown;
    for (auto& row : rows("u7")) shown.push_back(row->messageType() == "time" ? row->textDateStr() : "·");
    EXPECT_EQ(shown, (std::vector<std::string>{"10:00", "·", "·", "10:03", "·", "23:59", "·", "00:00", "·"}));
    ASSERT_EQ(conversations().size(), 1u);
    EXPECT_EQ(conversations()[0]->textStr(), "2015-09-02 00:00:10");
}

// The small picture of an image message comes from the image host, within its limits; the
// row is stored whatever happens to the picture, and messages keep their order.
TEST_F(ReceiverFixture, PictureOfAnImageMessageIsFetchedOnlyFromTheImageHostWithinItsLimits) {
    const auto png = gfx::Image::named("01_179").pngData();
    app.server.reply("/pics/ok.png", support::ScriptedReply::text(std::string(png.begin(), png.end()), "image/png"));
    app.server.reply("/pics/huge.png",
                     support::ScriptedReply::text(std::string(PeerMediaDownload::kMaxPictureBytes + 1, 'x'), "image/png"));
    app.server.reply("/pics/gone.png", support::ScriptedReply::status(404));
    struct Case {
        const char* path;
        bool requested;
        bool stored;
    };
    const Case cases[] = {{"/pics/ok.png", true, true},
                          {"/pics/huge.png", true, false},
                          {"/pics/gone.png", true, false},
                          {"//127.0.0.1:1/pics/ok.png", false, false},
                          {"/../pics/ok.png", false, false}};
    int sent = 0;
    for (const Case& c : cases) {
        app.broker->sendPrivate("u7", "u100", "VK:ImgMsg",
                                nlohmann::json{{"imageUriSmall", c.path}, {"imageUriLarge", "/pics/large.png"}}.dump());
        app.broker->sendPrivate("u7", "u100", "VK:TxtMsg", nlohmann::json{{"content", c.path}}.dump());
        sent += 2;
    }
    waitForAnnouncements(sent);

    std::vector<std::shared_ptr<MessageModel>> messages;
    for (auto& row : rows("u7"))
        if (row->messageType() != "time") messages.push_back(row);
    ASSERT_EQ(messages.size(), std::size(cases) * 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const auto& image = messages[2 * i];
        EXPECT_EQ(image->messageType(), "1") << c.path;
        EXPECT_EQ(image->imageSmallUri(), c.path);
        EXPECT_EQ(image->imageUri(), "/pics/large.png");
        EXPECT_EQ(image->imageData() == png, c.stored) << c.path;
        if (!c.stored) { EXPECT_TRUE(image->imageData().empty()) << c.path; }
        EXPECT_EQ(messages[2 * i + 1]->content(), c.path) << "the text after it waits for the picture";
    }
    EXPECT_EQ(app.server.count("/pics/ok.png"), 1);
    EXPECT_EQ(app.server.count("/pics/huge.png"), 1);
}

// Pictures whose image host takes the request and never answers hold back only the later
// messages of their own conversation (a private one by its sender, a group by the group), and
// all of them together for one download time-out, as each is fetched from the moment it
// arrives; they are stored without their pictures.
TEST_F(ReceiverFixture, StuckPicturesHoldOnlyTheirOwnConversationForOneTimeOut) {
    IncomingMessageQueue::shared()->pictureTimeoutSeconds = 2;
    const char* stuck[] = {"/pics/stuck1.png", "/pics/stuck2.png", "/pics/stuck3.png"};
    for (const char* path : stuck) app.server.reply(path, support::ScriptedReply::status(200).delayed(600));
    // The main loop hears of each request the server gets.
    app.server.setRequestObserver([](const support::RecordedRequest&) { fnd::RunLoop::main().post([] {}); });
    app.broker->setGroups("u100", {"g9"});
    app.broker->flush();
    app.runUntil([] { return false; }, 0.5);  // the client follows its group list

    auto picture = [](const char* path) { return nlohmann::json{{"imageUriSmall", path}}.dump(); };
    app.broker->sendPrivate("u7", "u100", "VK:ImgMsg", picture(stuck[0]));
    app.broker->sendPrivate("u7", "u100", "VK:ImgMsg", picture(stuck[1]));
    app.broker->sendGroup("u8", "g9", "VK:ImgMsg", picture(stuck[2]));
    app.broker->sendPrivate("u8", "u100", "VK:TxtMsg", R"({"content":"在吗"})");
    app.broker->sendPrivate("u7", "u100", "VK:TxtMsg", R"({"content":"看到图片了吗"})");
    app.broker->sendGroup("u9", "g9", "VK:TxtMsg", R"({"content":"开会"})");

    // Waits without running until idle, which would wait for the pictures' downloads too.
    ASSERT_TRUE(app.runUntil([&] { return announced >= 1; }));
    EXPECT_EQ(messageKinds(rows("u8")), std::vector<std::string>{"在吗"}) << "stored first";
    EXPECT_TRUE(rows("u7").empty());
    EXPECT_TRUE(rows("g9").empty());
    for (const char* path : stuck) ASSERT_TRUE(app.runUntil([&] { return app.server.count(path) == 1; })) << path;
    EXPECT_TRUE(rows("u7").empty()) << "every picture is asked for before the first one times out";

    waitForAnnouncements(6);
    EXPECT_EQ(messageKinds(rows("u7")), (std::vector<std::string>{"1", "1", "看到图片了吗"}));
    EXPECT_EQ(messageKinds(rows("g9")), (std::vector<std::string>{"1", "开会"}));
    for (const auto& conversation : {"u7", "g9"})
        for (const auto& row : rows(conversation))
            if (row->messageType() == "1") { EXPECT_TRUE(row->imageData().empty()) << row->imageSmallUri(); }
}

// 1,500 pictures from one sender whose image host takes connections and never answers: only a
// few connections are open at a time, so another sender's text and an API request are
// answered at once; the sender's later text is stored after about one time-out, below its
// pictures, which are stored without their bytes.
TEST_F(ReceiverFixture, ABurstOfStuckPicturesOpensFewConnectionsAndHoldsBackOnlyItsSender) {
    constexpr int kPictures = 1500;
    constexpr double kTimeout = 3;
    chattest::SilentHost imageHost;
    DataManager::sharedManager().imgURL = imageHost.url();
    IncomingMessageQueue::shared()->pictureTimeoutSeconds = kTimeout;
    app.server.reply("checkIn", {{"result", 1}});
    const long descriptorsBefore = chattest::openDescriptors();
    long mostDescriptors = descriptorsBefore;
    auto counted = chattest::SteadyClock::now();
    auto countDescriptors = [&] {
        if (chattest::secondsSince(counted) < 0.01) return;
        counted = chattest::SteadyClock::now();
        mostDescriptors = std::max(mostDescriptors, chattest::openDescriptors());
    };

    const auto start = chattest::SteadyClock::now();
    for (int i = 0; i < kPictures; ++i)
        app.broker->sendPrivate("u7", "u100", "VK:ImgMsg",
                                nlohmann::json{{"imageUriSmall", "/pics/" + std::to_string(i) + ".png"}}.dump());
    app.broker->sendPrivate("u7", "u100", "VK:TxtMsg", R"({"content":"都看到了吗"})");
    app.broker->sendPrivate("u8", "u100", "VK:TxtMsg", R"({"content":"在吗"})");
    const auto othersSent = chattest::SteadyClock::now();
    std::optional<double> apiAnsweredAfter, textStoredAfter;
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "checkIn", {},
                     [&](const nlohmann::json&) { apiAnsweredAfter = chattest::secondsSince(othersSent); }, nullptr);
    ASSERT_TRUE(app.runUntil([&] {
        countDescriptors();
        if (announced >= 1 && !textStoredAfter) textStoredAfter = chattest::secondsSince(othersSent);
        return textStoredAfter && apiAnsweredAfter;
    }));
    EXPECT_LT(*textStoredAfter, 2.0) << "the other sender's text";
    EXPECT_LT(*apiAnsweredAfter, 2.0) << "the API request";
    EXPECT_EQ(messageKinds(rows("u8")), std::vector<std::string>{"在吗"});
    EXPECT_TRUE(rows("u7").empty());

    ASSERT_TRUE(app.runUntil([&] {
        countDescriptors();
        return announced >= kPictures + 2;
    }, 30));
    const double laterTextAfter = chattest::secondsSince(start);
    EXPECT_GE(laterTextAfter, kTimeout);
    EXPECT_LT(laterTextAfter, 3 * kTimeout) << "about one time-out for all the pictures";
    std::vector<std::string> expected(kPictures, "1");
    expected.push_back("都看到了吗");
    auto stored = rows("u7");
    EXPECT_EQ(messageKinds(stored), expected);
    EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](auto& row) { return !row->imageData().empty(); }), 0);
    EXPECT_LT(mostDescriptors - descriptorsBefore, 100);
}

// The app ends while a picture is stuck: the message and the text behind it are in the store
// file afterwards, under the account that received them, the picture without its bytes.
TEST_F(ReceiverFixture, MessagesWaitingForAPictureWhenTheAppEndsAreInTheStoreFile) {
    receiveStuckPictureAndText("看到图片了吗");
    ui::Application::shared().terminate();

    auto file = std::make_shared<store::Context>(
        store::PersistentStore::open(app.documentPath(MarvettoModel::kStoreFileName), MarvettoModel::model()));
    auto written = file->fetch<MessageModel>(
        {MessageModel::kEntityName, store::Key("extra") == "u7", {store::SortDescriptor::insertionOrder()}});
    EXPECT_EQ(messageKinds(written), (std::vector<std::string>{"1", "看到图片了吗"}));
    for (const auto& row : written) EXPECT_EQ(row->myTimeNumb(), "zb100");
    if (!written.empty()) { EXPECT_TRUE(written.front()->imageData().empty()); }
    auto conversation = file->fetch<MessageListModel>(
        {MessageListModel::kEntityName, store::Key("aUnicode") == "u7" && store::Key("myTimeNum") == "zb100"});
    ASSERT_EQ(conversation.size(), 1u);
    EXPECT_EQ(conversation[0]->textStr(), "看到图片了吗");
}

// A message on its way at a sign-out stays with the account that received it: it is filed under
// that account when its picture times out, whoever is signed in by then; the next account's
// conversation list shows nothing of it and no notice is raised for it.
struct HomeSignOut : ReceiverFixture, ::testing::WithParamInterface<chattest::SignOutCase> {};

TEST_P(HomeSignOut, AMessageWaitingForItsPictureIsFiledUnderTheAccountThatReceivedIt) {
    const chattest::SignOutCase& c = GetParam();
    IncomingMessageQueue::shared()->pictureTimeoutSeconds = c.pictureTimeoutSeconds;
    const auto askedAt = receiveStuckPictureAndText("看到图片了吗");
    const size_t notices = ui::Application::shared().scheduledLocalNotifications().size();
    signOutWhilePictureIsOut(c, askedAt);

    auto first = firstTeacher();
    EXPECT_EQ(messageKinds(first.messagesOfConversation("u7")), (std::vector<std::string>{"1", "看到图片了吗"}));
    auto conversation = first.conversation("u7");
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(conversation->textStr(), "看到图片了吗");
    EXPECT_TRUE(conversations().empty()) << "the next account's conversation list";
    EXPECT_TRUE(rows("u7").empty());
    EXPECT_EQ(ui::Application::shared().scheduledLocalNotifications().size(), notices);
}

INSTANTIATE_TEST_SUITE_P(, HomeSignOut, ::testing::ValuesIn(chattest::kSignOutCases), chattest::signOutCaseName);

TEST_F(ReceiverFixture, VoiceMessageKeepsItsAudioLengthAndUnplayedState) {
    const auto amr = chattest::voiceAmr(1.2);
    std::string encoded = chattest::base64(amr);
    encoded.insert(40, "\r\n");  // line breaks inside the Base64 are skipped
    app.broker->sendPrivate("u7", "u100", "VK:VcMsg",
                            nlohmann::json{{"content", encoded}, {"duration", "12"}, {"voiceUrl", "/v/1.amr"}}.dump());
    app.broker->sendPrivate("u7", "u100", "VK:VcMsg", nlohmann::json{{"content", "%%%"}, {"duration", 7}}.dump());
    waitForAnnouncements(2);
    auto stored = rows("u7");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1]->messageType(), "2");
    EXPECT_EQ(stored[1]->voiceData(), amr);
    EXPECT_EQ(stored[1]->duration(), 12);
    EXPECT_EQ(stored[1]->isRead(), 0);
    EXPECT_EQ(stored[1]->imVoiceUrl(), "/v/1.amr");
    EXPECT_TRUE(stored[2]->voiceData().empty()) << "no Base64 at all";
    EXPECT_EQ(stored[2]->duration(), 7) << "a number where text is expected";
    EXPECT_EQ(conversations()[0]->messageType(), "2");
}
