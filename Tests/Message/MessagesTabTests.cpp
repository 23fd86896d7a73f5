// The messages tab: the conversation list read from the chat store, kept current by messages
// arriving through the broker, and the three segments.

#include <gtest/gtest.h>

#include "Classes/Message/MessageInfoController.h"
#include "Classes/Message/OfficialInfoViewController.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/MessageContainerViewController.h"
#include "Classes/Message/MarvettoModel.h"
#include "Classes/Message/MsgCell.h"
#include "Classes/AppShell/DataManager.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Messaging/Client.h"
#include "Platform/Store/Database.h"
#include "Tests/Message/ChatTestSupport.h"
#include "Tests/Message/MessagesTabSupport.h"

using messages::openMessagesTab;

namespace {

// Gets a writable row for the conversation and fills it as a read text conversation, with its time
// set secondsAgo before now (86400 is one day earlier). Nothing is saved here, so callers call
// save() themselves. The row is returned so that a test can change a field afterwards, for example
// setMessageType("1") to make it a picture.
std::shared_ptr<MessageListModel> conversationRow(ChatStore& chats, const std::string& id, const std::string& name,
                                                  double secondsAgo, bool group) {
    auto row = chats.conversationForWriting(id);
    // "1" marks a group row and "0" a private one; the name goes to the group name or the friend
    // name to match.
    row->setClassify(group ? "1" : "0");
    (group ? row->setGGroupName(name) : row->setFriendName(name));
    row->setMessageType("0");
    row->setTextStr(name + "的消息");
    row->setMsgDate(fnd::Date(fnd::Date::now().timeIntervalSince1970() - secondsAgo));
    // Rows start read, so their red dot is hidden until a message arrives through the broker.
    row->setIsRead("yes");
    return row;
}

// Reads the nickname of each row's cell in section 0, for as many rows as messageArr() holds. A
// row whose cell is missing or is not a MsgCell reads "?", so a comparison fails instead of
// crashing.
std::vector<std::string> shownNames(MessageViewController& list) {
    std::vector<std::string> names;
    for (int i = 0; i < int(list.messageArr().size()); ++i) {
        auto cell = std::dynamic_pointer_cast<MsgCell>(list.messageTableView()->cellForRowAtIndexPath({0, i}));
        names.push_back(cell ? cell->nickNameLabel->text() : "?");
    }
    return names;
}

}  // namespace

// The broker harness is used because the new message comes in through the messaging client. The
// test waits for the client to connect before anything is sent.
TEST(MessagesTab, ConversationsComeNewestFirstAndAMessageThroughTheBrokerComesOnTopUnread) {
    AppHarness app(AppHarness::Broker);
    app.signInAs(Role::Teacher);
    ASSERT_TRUE(app.runUntil([] { return im::Client::shared().connectionStatus() == im::ConnectionStatus::Connected; }));
    // Counts each newMessageNotification, so the test can wait until exactly one message has been
    // announced.
    int announced = 0;
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(
        "newMessageNotification", [&](const fnd::Notification&) { ++announced; });

    auto chats = ChatStore::current();
    // Dated two days back and typed "1", this row must show "[图片]" and a month/day time.
    conversationRow(chats, "u8", "丽丽老师", 2 * 86400, false)->setMessageType("1");
    conversationRow(chats, "301", "小一班家长群", 86400, true)->setHeadImageStr("/images/avatars/7.png");
    // Same context, different account code: this row must never appear in the teacher's list.
    ChatStore other(DataManager::sharedManager().context, "zb999");  // another account on this device
    conversationRow(other, "u9", "别人的会话", 0, false);
    ASSERT_TRUE(chats.save());

    auto tab = openMessagesTab(app);
    ASSERT_TRUE(tab);
    auto list = tab->messageVC();
    // The group row, one day old, sorts above the private row, which is two days old.
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"小一班家长群", "丽丽老师"}));
    auto groupCell = std::dynamic_pointer_cast<MsgCell>(list->messageTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(groupCell);
    EXPECT_TRUE(groupCell->redLightImgView->isHidden());
    // The group row shows the launcher image even though a head image path was set on it.
    EXPECT_TRUE(groupCell->headerImgView->image().sameAs(gfx::Image::named("ic_launcher")));
    auto privateCell = std::dynamic_pointer_cast<MsgCell>(list->messageTableView()->cellForRowAtIndexPath({0, 1}));
    EXPECT_EQ(privateCell->extraLabel->text(), "[图片]");
    // Five characters holding a '/' is the "MM/dd" form.
    EXPECT_EQ(privateCell->timeLable->text().size(), 5u) << "an earlier day shows month/day";
    EXPECT_NE(privateCell->timeLable->text().find('/'), std::string::npos);
    EXPECT_TRUE(list->tishiView()->isHidden());

    // A private text from u7 to u100. Its JSON gives the row both its text and its shown name,
    // "明妈".
    app.broker->sendPrivate("u7", "u100", "VK:TxtMsg", R"({"content":"明天见","userNickname":"明妈"})");
    ASSERT_TRUE(app.runUntil([&] { return announced == 1; }));
    app.runUntilIdle();
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"明妈", "小一班家长群", "丽丽老师"}));
    auto newest = std::dynamic_pointer_cast<MsgCell>(list->messageTableView()->cellForRowAtIndexPath({0, 0}));
    EXPECT_FALSE(newest->redLightImgView->isHidden());
    EXPECT_EQ(newest->extraLabel->text(), "明天见");
    EXPECT_EQ(newest->timeLable->text(), fnd::DateFormatter::format(fnd::Date::now(), "HH:mm"));
    EXPECT_FALSE(app.ui.shows("别人的会话"));
    app.screenshot("messages-tab");

    // A swipe deletes the conversation with every message of it on this device.
    ASSERT_FALSE(chats.messagesOfConversation("u7").empty());
    // The swipe only shows the delete button; the tap on its confirmation is what deletes.
    ASSERT_TRUE(list->messageTableView()->swipeToDelete({0, 0}));
    app.ui.tap(newest->deleteConfirmationButton());
    app.runUntilIdle();
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"小一班家长群", "丽丽老师"}));
    EXPECT_TRUE(chats.messagesOfConversation("u7").empty());
    EXPECT_FALSE(chats.conversation("u7"));
    EXPECT_TRUE(other.conversation("u9")) << "another account's conversation stays";

    // A group row opens its chat, pinned as the messaging client keeps every opened
    // conversation; the chat's group button shows the group's members.
    app.server.reply("queryGroupMemberList", {{"result", 1}, {"returnResult", nlohmann::json::array()}});
    ASSERT_TRUE(app.ui.tap("小一班家长群"));
    app.runUntilIdle();
    auto chat = std::dynamic_pointer_cast<MessageInfoController>(app.ui.visibleViewController());
    ASSERT_TRUE(chat);
    // The chat takes the conversation id as its target and marks itself with the string "group".
    EXPECT_EQ(chat->sendUserUnicode, "301");
    EXPECT_EQ(chat->isGroup, "group");
    EXPECT_TRUE(im::Client::shared().isConversationOnTop(im::ConversationType::Private, "301"));
    chat->rightButtonAction();
    app.runUntilIdle();
    auto members = std::dynamic_pointer_cast<OfficialInfoViewController>(app.ui.visibleViewController());
    ASSERT_TRUE(members);
    // The member list request must carry the tapped group's id.
    EXPECT_EQ(app.server.last("queryGroupMemberList").form.at("groupId"), "301");
}

TEST(MessagesTab, EmptyListHintLeadsToTheFriendsAndSegmentsShareTheContainer) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    // Empty follow, apply and group lists let the friends and groups segments show their empty
    // states.
    app.server.reply("queryMyFollowList", messages::ok(nlohmann::json::array()));
    app.server.reply("queryMyFriendApply", messages::ok(nlohmann::json::array()));
    app.server.reply("queryAccountGroupList", messages::ok(nlohmann::json::array()));
    auto tab = openMessagesTab(app);
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->messageVC()->tishiView()->isHidden());
    app.screenshot("messages-empty-hint");
    messages::expectLinkInGap(*tab->messageVC()->tishiView(), "没有消息,去和", "好友聊天", "吧");
    EXPECT_FALSE(tab->friendsVC()->isViewLoaded()) << "the friends list loads when its segment is chosen";
    ASSERT_TRUE(app.ui.tap("好友聊天"));
    app.advance(0.5);
    EXPECT_EQ(tab->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_TRUE(app.ui.shows("新朋友"));
    const double W = tab->view()->bounds().width();
    // The line under the segments moves within 20-point margins, one third of the inner width per
    // segment. With W = 375 the second segment starts at 20 + 335/3 ≈ 131.67.
    EXPECT_DOUBLE_EQ(tab->navLineView()->frame().minX(), 20 + (W - 40) / 3);

    ASSERT_TRUE(app.ui.tap("群组"));
    app.advance(0.5);
    EXPECT_TRUE(app.ui.shows("还没有群组哦"));
    EXPECT_FALSE(app.ui.shows("新朋友"));
    EXPECT_DOUBLE_EQ(tab->navLineView()->frame().minX(), 20 + 2 * (W - 40) / 3);
    // A segment other than the list adds its view beside the list, which makes two subviews.
    EXPECT_EQ(tab->view()->subviews().size(), 2u);

    tab->segmentedControl()->setSelectedSegmentIndex(0);
    tab->segmentedControlAction();
    app.advance(0.5);
    EXPECT_EQ(tab->view()->subviews().size(), 1u) << "the list alone again";
    EXPECT_TRUE(app.ui.shows("好友聊天"));
    // Going back to the list does not fetch the groups again.
    EXPECT_EQ(app.server.count("queryAccountGroupList"), 1);
}

TEST(MessagesTabLogic, RowTextsByKindAndTimesByDay) {
    struct Kind {
        const char* type;
        const char* shown;
    };
    // Type "0" shows the text, "1" shows "[图片]" and "2" shows "[语音]". Any other type, even an
    // empty one, shows the no-message placeholder.
    for (const Kind& k : {Kind{"0", "你好"}, Kind{"1", "[图片]"}, Kind{"2", "[语音]"}, Kind{"time", "暂无消息"},
                          Kind{"", "暂无消息"}})
        EXPECT_EQ(MsgCell::lastMessageText(k.type, "你好"), k.shown) << k.type;
    // The one-line label gets what it shows of a long text: its first line, cut between
    // characters when even that is long (the largest texts a peer can send).
    struct Text {
        std::string text, shown;
    };
    // Twenty thousand numbered lines: only "第1行" should be kept.
    std::string lines, oneLine;
    for (int i = 1; i <= 20000; ++i) lines += "第" + std::to_string(i) + "行\n";
    while (oneLine.size() < 256 * 1024) oneLine += "好";
    // Each "好" is three bytes in UTF-8, so the 255 bytes kept are 85 whole characters, and with
    // the leading "a" the kept text is 256 bytes. A text that starts with a line break keeps
    // nothing.
    for (const Text& t : {Text{lines, "第1行"}, Text{"明天见\r\n好的", "明天见"}, Text{oneLine, oneLine.substr(0, 255)},
                          Text{"a" + oneLine, "a" + oneLine.substr(0, 255)}, Text{"\n第二行", ""}})
        EXPECT_EQ(MsgCell::lastMessageText("0", t.text), t.shown) << t.text.substr(0, 20);

    // Each case pairs a message time with the day taken as today. The same day gives hours and
    // minutes; an earlier day, even in the year before, gives month/day.
    chattest::PinnedClock clock;
    EXPECT_EQ(MsgCell::timeText(clock.at("2015-03-14 09:05:59"), "2015-03-14"), "09:05");
    EXPECT_EQ(MsgCell::timeText(clock.at("2015-03-14 09:05:59"), "2015-03-15"), "03/14");
    EXPECT_EQ(MsgCell::timeText(clock.at("2014-12-31 23:59:00"), "2015-01-01"), "12/31");
}

// A read of the list that fails (here the store's conversation table is away for a moment)
// keeps the rows shown, when the list shows again and on a received message's notice alike.
TEST(MessagesTab, AFailedReadKeepsTheRowsShown) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    auto chats = ChatStore::current();
    conversationRow(chats, "u8", "丽丽老师", 60, false);
    ASSERT_TRUE(chats.save());
    auto tab = openMessagesTab(app);
    ASSERT_TRUE(tab);
    auto list = tab->messageVC();
    ASSERT_EQ(shownNames(*list), std::vector<std::string>{"丽丽老师"});

    // Opens the store file directly. Renaming the conversation table makes the list's next read
    // fail while the rows stay on screen.
    store::Database raw(app.documentPath(MarvettoModel::kStoreFileName));
    raw.exec("ALTER TABLE MessageListModel RENAME TO MessageListModelAway");
    // A full appearance transition makes the list read the store again, as when it shows again.
    list->beginAppearanceTransition(true, false);
    list->endAppearanceTransition();
    EXPECT_EQ(shownNames(*list), std::vector<std::string>{"丽丽老师"}) << "shown again";
    fnd::NotificationCenter::defaultCenter().post("newMessageNotification");
    app.runUntilIdle();
    EXPECT_EQ(shownNames(*list), std::vector<std::string>{"丽丽老师"}) << "a message's notice";
    EXPECT_TRUE(list->tishiView()->isHidden());

    // The table is back, so the next read works and finds the conversation deleted.
    raw.exec("ALTER TABLE MessageListModelAway RENAME TO MessageListModel");
    ChatStore::current().deleteConversation("u8");
    list->refreshUI();
    EXPECT_TRUE(list->messageArr().empty()) << "a good read that finds nothing empties the list";
    EXPECT_FALSE(list->tishiView()->isHidden());
}

// After a chat with an older conversation the list shows that conversation first, with the
// text sent, however the chat was left.
TEST(MessagesTab, AConversationJustChattedInComesFirst) {
    struct Leaving {
        const char* how;
        bool swipe;
    };
    for (const Leaving& leaving : {Leaving{"back button", false}, Leaving{"edge swipe", true}}) {
        SCOPED_TRACE(leaving.how);
        AppHarness app;
        app.signInAs(Role::Teacher);
        // The reply echoes the request's extra field, as a successful send returns it.
        app.server.replyBy("sendMessage", [](const support::RecordedRequest& request) {
            return support::ScriptedReply::json(
                {{"result", 1}, {"msg", "发送成功"}, {"returnResult", {{"extra", request.form.at("extra")}}}});
        });
        auto chats = ChatStore::current();
        // u8 is ten minutes old and u7 one hour old, so u7 is listed second before the chat.
        conversationRow(chats, "u8", "丽丽老师", 600, false);
        auto older = conversationRow(chats, "u7", "明妈", 3600, false);
        ASSERT_TRUE(chats.save());
        // A received message dated like the row, so the chat opens with history in it.
        auto written = chats.newMessage("u7");  // the conversation's history
        written->setIsSendOrGet("get");
        written->setMessageType("0");
        written->setContent("明妈的消息");
        written->setTextDate(older->msgDate());
        ASSERT_TRUE(chats.save());

        auto tab = openMessagesTab(app);
        ASSERT_TRUE(tab);
        auto list = tab->messageVC();
        ASSERT_EQ(shownNames(*list), (std::vector<std::string>{"丽丽老师", "明妈"}));
        ASSERT_TRUE(app.ui.tap("明妈"));
        app.runUntilIdle();
        auto chat = std::dynamic_pointer_cast<MessageInfoController>(app.ui.visibleViewController());
        ASSERT_TRUE(chat);
        ASSERT_TRUE(app.ui.type(chat->toolView->sendTextView, "好的，明天见"));
        // Return sends the typed text through the scripted sendMessage reply.
        app.ui.pressReturn(chat->toolView->sendTextView);
        app.runUntilIdle();
        ASSERT_TRUE(leaving.swipe ? app.ui.swipeBack() : app.ui.tapBack());
        app.runUntilIdle();

        // The chatted conversation moves above the newer u8 whichever way the chat was left.
        EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"明妈", "丽丽老师"}));
        auto first = std::dynamic_pointer_cast<MsgCell>(list->messageTableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->extraLabel->text(), "好的，明天见");
    }
}
