// The friends list of the messages tab, sectioned by pinyin and kept per account, and the
// person card with its relation buttons.

#include <gtest/gtest.h>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/FriendInfoViewController.h"
#include "Classes/Message/FriendsViewController.h"
#include "Classes/Message/MessageInfoController.h"
#include "Classes/Message/NewFriendViewController.h"
#include "Classes/Message/SearchFriendsViewController.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Messaging/Client.h"
#include "Tests/Message/MessagesTabSupport.h"

using messages::ok;
using messages::person;

namespace {

// Builds follow-list rows through messages::person, one per nickname, with ids counted up from 501
// because the id is incremented before each use. For example, {"王小明", "Bob"} gives ids 501 and
// 502. An empty vector gives an empty JSON array.
nlohmann::json named(const std::vector<std::string>& nicknames) {
    auto rows = nlohmann::json::array();
    int id = 500;
    for (const auto& name : nicknames) rows.push_back(person(++id, name));
    return rows;
}

// A person kept in the store, as the lists hand them to the card.
std::shared_ptr<FriendInfoModel> keptPerson(const nlohmann::json& record) {
    // Hands 1 and a filler to replaceFriends on the signed-in account's store, and the filler sets
    // the given record on the row. front() then returns that stored row, so the card is given a
    // model that lives in the store rather than a loose object.
    auto chats = ChatStore::current();
    chats.replaceFriends(1, [&](FriendInfoModel& row, size_t) { row.setAccountRecord(record); });
    return chats.friends().front();
}

// The views a row drew itself, beside the standard label and picture every cell keeps.
size_t drawnViews(const ui::TableViewCell& cell) {
    // Counts the content view's subviews other than the three standard ones. For the "新朋友" row, 3
    // means picture, red dot and label, and 2 means the dot is absent.
    size_t count = 0;
    for (const auto& view : cell.contentView()->subviews())
        if (view != cell.textLabel() && view != cell.detailTextLabel() && view != cell.imageView()) ++count;
    return count;
}

// The applicant id is 900 plus the status, so the requests in one reply have distinct ids. For
// example, request(1) has applicant 901. In the tests below, only the reply that includes status 0
// brings the red dot.
nlohmann::json request(int status) {
    return {{"afaStatus", status}, {"afaApplyUserId", 900 + status}, {"aNickname", "申请人"},
            {"ahImgNormal", nullptr}, {"afaCreateTime", "2015-03-14 09:05:00"}};
}

// Every test starts signed in as a teacher. tab keeps the messages tab opened by openFriends so
// that later steps can reach its friends controller.
struct FriendsFixture : ::testing::Test {
    AppHarness app;
    std::shared_ptr<MessageContainerViewController> tab;

    void SetUp() override { app.signInAs(Role::Teacher); }
    // Both endpoints are scripted before the tab opens, because tapping "好友" asks for the follow
    // list and for the friend requests. runUntilIdle lets both replies land before the controller
    // is returned.
    std::shared_ptr<FriendsViewController> openFriends(const nlohmann::json& followList,
                                                       const nlohmann::json& requests = nlohmann::json::array()) {
        app.server.reply("queryMyFollowList", ok(followList));
        app.server.reply("queryMyFriendApply", ok(requests));
        tab = messages::openMessagesTab(app);
        app.ui.tap("好友");
        app.runUntilIdle();
        return tab->friendsVC();
    }
    // The friends list comes into view again (a pushed screen was left).
    void showAgain() {
        auto nav = app.ui.visibleNavigationController();
        nav->pushViewController(ui::ViewController::create(), false);
        app.runUntilIdle();
        nav->popViewController(false);
        app.runUntilIdle();
    }
    // sortedArrForArrays has no entry for the leading "" key that holds the "新朋友" row. Section i
    // here therefore pairs with sectionHeadsKeys()[i + 1].
    static std::vector<std::vector<std::string>> sectionNames(const FriendsViewController& list) {
        std::vector<std::vector<std::string>> names;
        for (const auto& section : list.sortedArrForArrays()) {
            names.emplace_back();
            for (const auto& person : section) names.back().push_back(person->aNickname());
        }
        return names;
    }
};

}  // namespace

// Letters come from the pinyin of the first character: 白→B, 欧→O, 王→W. Within a section, "Bob"
// stays ahead of "白云". Digits, the underscore, the emoji, the empty name and the null name all
// fall under "#", which comes last. The leading "" key is the "新朋友" section.
TEST_F(FriendsFixture, FriendsAreSectionedByTheFirstPinyinLetterWithHashLast) {
    auto rows = named({"王小明", "Bob", "3班家长", "anna", "白云", "_x", "😀笑笑", "", "欧阳娜娜"});
    // A null nickname must be kept as an empty name in "#", never shown as the text "<null>".
    rows.push_back({{"aId", 520}, {"aNickname", nullptr}, {"ahImgNormal", nullptr}, {"asRelation", 2}});
    auto list = openFriends(rows, nlohmann::json::array({request(1), request(0)}));

    EXPECT_EQ(list->sectionHeadsKeys(), (std::vector<std::string>{"", "A", "B", "O", "W", "#"}));
    EXPECT_EQ(list->sectionIndexTitlesForTableView(*list->tableView()), list->sectionHeadsKeys());
    EXPECT_EQ(sectionNames(*list),
              (std::vector<std::vector<std::string>>{
                  {"anna"}, {"Bob", "白云"}, {"欧阳娜娜"}, {"王小明"}, {"", "", "3班家长", "_x", "😀笑笑"}}));
    EXPECT_FALSE(app.ui.shows("<null>"));
    EXPECT_TRUE(list->tishiView()->isHidden());
    // The kept rows carry their section letter and belong to this account only.
    auto chats = ChatStore::current();
    EXPECT_EQ(chats.friendsOfLetter("B").size(), 2u);
    EXPECT_EQ(chats.friends().size(), 10u);
    // A request waiting for an answer puts the red dot on "新朋友", which opens the requests.
    auto first = list->tableView()->cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(drawnViews(*first), 3u) << "picture, dot, label";
    app.screenshot("friends-list");
    ASSERT_TRUE(app.ui.tap("新朋友"));
    app.runUntilIdle();
    EXPECT_TRUE(messages::visible<NewFriendViewController>(app));

    // The manager account has its own store, which starts with no friends. This shows that the
    // teacher's rows are not shared.
    app.signInAs(Role::Manager);
    EXPECT_TRUE(ChatStore::current().friends().empty());
}

// With no friends the hint is shown and only the "" section remains. Statuses 1 and 2 give no red
// dot.
TEST_F(FriendsFixture, NoFriendsShowsTheHintAndNoRequestsLeadToTheSearch) {
    auto list = openFriends(nlohmann::json::array(), nlohmann::json::array({request(1), request(2)}));
    EXPECT_FALSE(list->tishiView()->isHidden());
    app.screenshot("friends-empty-hint");
    messages::expectLinkInGap(*list->tishiView(), "没有好友,去", "添加好友", "吧");
    EXPECT_EQ(list->sectionHeadsKeys(), (std::vector<std::string>{""}));
    EXPECT_EQ(drawnViews(*list->tableView()->cellForRowAtIndexPath({0, 0})), 2u) << "no dot";

    // A later reload with friends hides the hint.
    app.server.reply("queryMyFollowList", ok(named({"丽丽老师"})));
    app.server.reply("queryMyFriendApply", ok(nlohmann::json::array()));
    // Without this flag, showing the list again would not ask the server, and the hint would stay
    // shown.
    DataManager::sharedManager().isFriendListReload = true;
    showAgain();
    EXPECT_TRUE(list->tishiView()->isHidden());
    ASSERT_TRUE(app.ui.tap("新朋友"));
    app.runUntilIdle();
    EXPECT_TRUE(messages::visible<SearchFriendsViewController>(app));
}

// The server's answer clears the reload flag, a refusal as a success; a load that failed on
// the way keeps it, to be tried again the next time the list shows.
TEST_F(FriendsFixture, TheReloadFlagIsClearedByTheServersAnswer) {
    auto list = openFriends(named({"丽丽老师", "芳芳老师"}));
    EXPECT_EQ(app.server.count("queryMyFollowList"), 1);
    showAgain();
    // The list's first load does not leave the flag set, so showing it again makes no request.
    EXPECT_EQ(app.server.count("queryMyFollowList"), 1) << "no flag, no reload";

    DataManager::sharedManager().isFriendListReload = true;
    // A 502 reply is a failed load. The toast appears, the flag stays set, and both the shown
    // sections and the two stored friends are left as they were (芳芳 under F before 丽丽 under L).
    app.server.reply("queryMyFollowList", support::ScriptedReply::status(502));
    showAgain();
    EXPECT_EQ(app.server.count("queryMyFollowList"), 2);
    EXPECT_EQ(app.ui.toastText().value_or(""), "网络好像有点儿问题");
    EXPECT_TRUE(DataManager::sharedManager().isFriendListReload) << "the failed load is tried again";
    EXPECT_EQ(sectionNames(*list), (std::vector<std::vector<std::string>>{{"芳芳老师"}, {"丽丽老师"}}));
    EXPECT_EQ(ChatStore::current().friends().size(), 2u);

    // A refusal is a server answer carrying a message. Its text becomes the toast, and the flag is
    // cleared even though the list is unchanged.
    app.server.reply("queryMyFollowList", messages::refused("稍后再试"));
    showAgain();
    EXPECT_EQ(app.ui.toastText().value_or(""), "稍后再试");
    EXPECT_FALSE(DataManager::sharedManager().isFriendListReload) << "a refusal is an answer";
    EXPECT_EQ(sectionNames(*list), (std::vector<std::vector<std::string>>{{"芳芳老师"}, {"丽丽老师"}}));
    // Waiting 2.5 seconds lets the refusal's toast go, so the check after the next showing sees no
    // toast at all.
    app.advance(2.5);  // the toast gone
    showAgain();
    EXPECT_EQ(app.server.count("queryMyFollowList"), 3) << "not asked again";
    // Requests are asked only together with a list load: on opening, at the 502 showing and at the
    // refusal showing. That gives 3 while the flag-less showing adds none.
    EXPECT_EQ(app.server.count("queryMyFriendApply"), 3);
    EXPECT_FALSE(app.ui.toastText().has_value()) << "nor refused again";

    DataManager::sharedManager().isFriendListReload = true;
    app.server.reply("queryMyFollowList", ok(named({"静静老师"})));
    showAgain();
    EXPECT_EQ(app.server.count("queryMyFollowList"), 4);
    EXPECT_FALSE(DataManager::sharedManager().isFriendListReload);
    EXPECT_EQ(sectionNames(*list), (std::vector<std::vector<std::string>>{{"静静老师"}}));
    showAgain();
    EXPECT_EQ(app.server.count("queryMyFollowList"), 4);
}

// A friendship that changes while the list is on its way is not in the answer: the list loads
// again the next time it is shown.
TEST_F(FriendsFixture, AChangeWhileTheListIsOnItsWayReloadsItAtTheNextShowing) {
    auto list = openFriends(named({"丽丽老师"}));
    app.server.reply("queryMyFollowList",
                     support::ScriptedReply::json(ok(named({"丽丽老师", "芳芳老师"}))).delayed(0.5));
    // Another screen changes a friendship as soon as the server has the request.
    app.server.setRequestObserver([](const support::RecordedRequest& request) {
        if (request.endpoint == "queryMyFollowList")
            fnd::RunLoop::main().post([] { DataManager::sharedManager().isFriendListReload = true; });
    });
    DataManager::sharedManager().isFriendListReload = true;
    showAgain();
    EXPECT_EQ(app.server.count("queryMyFollowList"), 2);
    EXPECT_EQ(sectionNames(*list), (std::vector<std::vector<std::string>>{{"芳芳老师"}, {"丽丽老师"}}));
    // The flag set during the load must survive that load's answer, so that the change it stands
    // for is fetched at the next showing.
    EXPECT_TRUE(DataManager::sharedManager().isFriendListReload) << "the answer came before the change";

    // Without the observer, the third load is the last change, so its answer leaves the flag
    // cleared.
    app.server.setRequestObserver(nullptr);
    app.server.reply("queryMyFollowList", ok(named({"静静老师"})));
    showAgain();
    EXPECT_EQ(app.server.count("queryMyFollowList"), 3);
    EXPECT_EQ(sectionNames(*list), (std::vector<std::vector<std::string>>{{"静静老师"}}));
    EXPECT_FALSE(DataManager::sharedManager().isFriendListReload);
}

// Relations 2 and 3 give "发消息" beside "解除好友". Relations 0 and 1 give "添加好友" alone, and 7 gives
// "解除好友" alone. With W of 375, the button tagged 101 starts at 20 + 157.5 + 20 = 197.5 side by
// side, at 20 alone at the left, and at (375 − 140) / 2 = 117.5 when centred.
TEST_F(FriendsFixture, TheCardOffersWhatFitsTheRelation) {
    struct Case {
        int relation;
        bool sends;
        const char* right;
    };
    const double W = 375;
    for (const Case& c : {Case{2, true, "解除好友"}, Case{3, true, "解除好友"}, Case{0, false, "添加好友"},
                          Case{1, false, "添加好友"}, Case{7, false, "解除好友"}}) {
        auto card = FriendInfoViewController::create();
        card->setModel(keptPerson(person(42, "欣怡爸爸", c.relation)));
        messages::pushOnMessagesTab(app, card);
        EXPECT_TRUE(app.ui.shows("Zorbel号: user42"));
        EXPECT_EQ(app.ui.shows("发消息"), c.sends) << c.relation;
        auto right = app.ui.findTag(101);
        ASSERT_TRUE(right);
        EXPECT_TRUE(app.ui.shows(c.right)) << c.relation;
        const double left = right->frame().minX();
        if (c.sends) EXPECT_DOUBLE_EQ(left, 20 + (W - 60) / 2 + 20) << "side by side";
        else if (c.relation == 7) EXPECT_DOUBLE_EQ(left, 20) << "alone at the left";
        else EXPECT_DOUBLE_EQ(left, (W - 140) / 2) << "centred";
        if (c.relation == 3) {
            app.screenshot("friend-card");
            // "发消息" opens the private chat with the person, not pinned.
            ASSERT_TRUE(app.ui.tap("发消息"));
            app.runUntilIdle();
            auto chat = messages::visible<MessageInfoController>(app);
            ASSERT_TRUE(chat);
            EXPECT_EQ(chat->sendUserUnicode, "u42");
            EXPECT_EQ(chat->sendUserName, "欣怡爸爸");
            EXPECT_EQ(chat->timeNumberStr, "user42");
            EXPECT_TRUE(chat->isGroup.empty());
            EXPECT_FALSE(im::Client::shared().isConversationOnTop(im::ConversationType::Private, "u42"));
        }
        // Returning to the root gives each relation case the same stack to push its card on.
        app.ui.visibleNavigationController()->popToRootViewController(false);
        app.runUntilIdle();
    }
}

// The same conversation u42 is seeded under the signed-in account and under the store made for
// "zb999". Ending the friendship must delete only the first.
TEST_F(FriendsFixture, EndingAFriendshipSendsTheFormAndDeletesOnlyThisAccountsChat) {
    auto chats = ChatStore::current();
    ChatStore other(DataManager::sharedManager().context, "zb999");
    for (ChatStore* store : {&chats, &other}) {
        auto row = store->newMessage("u42");
        row->setMessageType("0");
        row->setContent("你好");
        store->conversationForWriting("u42")->setFriendName("欣怡爸爸的会话");
    }
    ASSERT_TRUE(chats.save());

    auto list = openFriends(nlohmann::json::array({person(42, "欣怡爸爸", 3)}));
    app.server.reply("managerFriendShip", ok(nlohmann::json::object()));
    ASSERT_TRUE(app.ui.tap("欣怡爸爸"));
    app.runUntilIdle();
    ASSERT_TRUE(messages::visible<FriendInfoViewController>(app));
    ASSERT_TRUE(app.ui.tap("解除好友"));
    app.runUntilIdle();

    // The form carries exactly these four fields in this order, with operate "1" for ending a
    // friendship with friendId 42.
    const auto form = app.server.last("managerFriendShip").form;
    EXPECT_EQ(form.names(), (std::vector<std::string>{"accountId", "accountToken", "friendId", "operate"}));
    EXPECT_EQ(form.at("friendId"), "42");
    EXPECT_EQ(form.at("operate"), "1");
    EXPECT_EQ(app.ui.toastText().value_or(""), "解除成功");
    EXPECT_TRUE(chats.messagesOfConversation("u42").empty());
    EXPECT_FALSE(chats.conversation("u42"));
    EXPECT_EQ(other.messagesOfConversation("u42").size(), 1u) << "another account's chat stays";
    EXPECT_TRUE(DataManager::sharedManager().isFriendListReload);
    // After 1.1 seconds the card has returned to the tab's first screen by itself.
    app.advance(1.1);
    EXPECT_EQ(app.ui.visibleNavigationController()->viewControllers().size(), 1u) << "back at the tab's first screen";
}

// The card is popped by hand before its delayed return. A second card is then opened, and after
// 1.5 seconds that late return must not pop it.
TEST_F(FriendsFixture, TheReturnAfterARequestIsDroppedWhenTheCardWasLeft) {
    openFriends(nlohmann::json::array({person(42, "欣怡爸爸", 3), person(43, "浩然妈妈", 2)}));
    app.server.reply("managerFriendShip", ok(nlohmann::json::object()));
    ASSERT_TRUE(app.ui.tap("欣怡爸爸"));
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.tap("解除好友"));
    app.runUntilIdle();
    app.ui.visibleNavigationController()->popViewController(false);  // left within the second of the toast
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.tap("浩然妈妈"));
    app.advance(1.5);
    auto card = messages::visible<FriendInfoViewController>(app);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->model()->aNickname(), "浩然妈妈") << "the other card stays";
}

TEST_F(FriendsFixture, AskingFromTheCardSendsOnceWithTheFixedGreeting) {
    auto card = FriendInfoViewController::create();
    card->setModel(keptPerson(person(77, "桐桐奶奶", 0)));
    messages::pushOnMessagesTab(app, card);
    // The 0.2-second delay keeps the first request in flight while the second tap arrives, so that
    // tap has to be ignored.
    app.server.reply("sendFriendApply", support::ScriptedReply::json(ok(nlohmann::json::object())).delayed(0.2));
    ASSERT_TRUE(app.ui.tap("添加好友"));
    ASSERT_TRUE(app.ui.tap("添加好友"));  // in flight: ignored
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("sendFriendApply"), 1);
    const auto form = app.server.last("sendFriendApply").form;
    EXPECT_EQ(form.names(),
              (std::vector<std::string>{"accountId", "accountToken", "friendId", "operation", "content"}));
    EXPECT_EQ(form.at("friendId"), "77");
    // operation "op1" and the fixed greeting text are sent whatever the person's relation or name.
    EXPECT_EQ(form.at("operation"), "op1");
    EXPECT_EQ(form.at("content"), "请求与您成为小伙伴..");
    EXPECT_EQ(app.ui.toastText().value_or(""), "发送成功");
    EXPECT_TRUE(DataManager::sharedManager().isFriendListReload);
    app.advance(1.1);
    EXPECT_EQ(app.ui.visibleNavigationController()->viewControllers().size(), 1u);

    // A person without an account id is never asked for.
    card = FriendInfoViewController::create();
    // The record has no aId, so no request is sent. The count stays at 1 from before, and a toast
    // explains why.
    card->setModel(keptPerson({{"aNickname", "无名"}, {"asRelation", 0}}));
    messages::pushOnMessagesTab(app, card);
    ASSERT_TRUE(app.ui.tap("添加好友"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("sendFriendApply"), 1);
    EXPECT_EQ(app.ui.toastText().value_or(""), "找不到该用户的账号，无法发送申请");
}
