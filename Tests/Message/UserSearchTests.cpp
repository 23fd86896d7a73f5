// Finding users by public ID or phone number, and the screens the search opens.

#include <gtest/gtest.h>

#include "Classes/AppShell/SearchZabarViewController.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/PhoneNumViewController.h"
#include "Classes/Message/SearchFriendInfoController.h"
#include "Classes/Message/SearchFriendsViewController.h"
#include "Platform/Device/Camera.h"
#include "Platform/UI/SearchBar.h"
#include "Tests/Message/MessagesTabSupport.h"

using messages::ok;
using messages::person;

namespace {

// Each test starts signed in as a teacher with camera access granted and the user search screen
// pushed on the messages tab; `search` is kept so later checks can compare it with whichever
// screen is visible.
struct SearchFixture : ::testing::Test {
    AppHarness app;
    std::shared_ptr<SearchFriendsViewController> search;

    void SetUp() override {
        app.signInAs(Role::Teacher);
        // Camera access is granted before the screen is pushed, and the scan row test expects the
        // scanner screen to open from it.
        dev::Camera::authorization().setStatus(dev::AuthorizationStatus::Authorized);
        search = messages::pushOnMessagesTab(app, SearchFriendsViewController::create());
    }
    // Needs the search screen to be visible: taps the "Zorbel号/手机号" field, types the text, presses
    // return, then runs the loop until idle so the findAccount request and its scripted reply are
    // finished before the caller checks anything.
    void find(const std::string& text) {
        ASSERT_TRUE(app.ui.tap("Zorbel号/手机号"));
        app.ui.type(search->searchBar()->searchField(), text);
        app.ui.pressReturn();
        app.runUntilIdle();
    }
};

}  // namespace

TEST_F(SearchFixture, AUserFoundByPublicIdOrPhoneNumberOpensTheCard) {
    // A public ID and a phone number go out the same way, in the form's "username" field; each
    // reply's nickname is "找到" plus the typed text, so the card shown must be this search's answer
    // and not the previous one.
    for (const char* typed : {"zhaomin_yg", "13912345604"}) {
        app.server.reply("findAccount", ok(person(1006, std::string("找到") + typed, 0)));
        find(typed);
        EXPECT_EQ(app.server.last("findAccount").form.at("username"), typed);
        auto card = messages::visible<SearchFriendInfoController>(app);
        ASSERT_TRUE(card) << typed;
        EXPECT_TRUE(app.ui.shows(std::string("找到") + typed));
        EXPECT_TRUE(app.ui.shows("添加好友"));
        if (std::string(typed) == "zhaomin_yg") app.screenshot("found-user");
        ASSERT_TRUE(app.ui.tapBack());
        app.runUntilIdle();
        // Going back from the card returns to the same screen object.
        EXPECT_EQ(messages::visible<SearchFriendsViewController>(app), search);
        EXPECT_EQ(search->searchBar()->text(), typed) << "the typed text stays";
        // Cleared so the next iteration types into an empty bar.
        search->searchBar()->setText("");
    }
}

TEST_F(SearchFixture, NoResultAndAFailedSearchKeepTheSearch) {
    app.server.reply("findAccount", messages::refused("该账号不存在"));
    find("nobody");
    EXPECT_EQ(app.ui.toastText().value_or(""), "该账号不存在");
    EXPECT_EQ(messages::visible<SearchFriendsViewController>(app), search);
    app.advance(1.5);

    // A dropped connection gives the app's own "账号搜索无结果" toast, not a server text as in the
    // refusal above.
    app.server.reply("findAccount", support::ScriptedReply::dropConnection());
    search->searchBar()->setText("");
    find("");  // an empty text is sent too; the server answers
    EXPECT_EQ(app.server.last("findAccount").form.at("username"), "");
    EXPECT_EQ(app.ui.toastText().value_or(""), "账号搜索无结果");
    app.advance(1.5);
    EXPECT_TRUE(app.ui.toastText().has_value()) << "two seconds";
    EXPECT_EQ(messages::visible<SearchFriendsViewController>(app), search);
}

TEST_F(SearchFixture, TheRowsOpenTheScannerAndThePhoneContacts) {
    app.screenshot("user-search");
    ASSERT_TRUE(app.ui.tap("扫一扫"));
    app.runUntilIdle();
    EXPECT_TRUE(messages::visible<SearchZabarViewController>(app));
    app.ui.visibleNavigationController()->popViewController(false);
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.tap("手机联系人"));
    app.runUntilIdle();
    EXPECT_TRUE(messages::visible<PhoneNumViewController>(app));
}

// Scanned accounts are stored in the ChatStore of the signed-in account with type kScannedAccount,
// and searchDate reads them back sorted by nickname. insertData takes either a person() object or
// raw JSON; a null "ahImgNormal" comes back as "".
TEST(ScannedAccounts, KeptPerAccountByNickname) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    auto scanner = SearchZabarViewController::create();
    EXPECT_TRUE(scanner->insertData(person(12, "乙")));
    EXPECT_TRUE(scanner->insertData({{"aId", 11}, {"aNickname", "甲"}, {"ahImgNormal", nullptr}, {"asRelation", 2}}));
    auto kept = scanner->searchDate();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->aNickname(), "乙") << "by nickname (the store's byte order)";
    EXPECT_EQ(kept[1]->acoundId(), 11);
    EXPECT_EQ(kept[1]->ahImgNormal(), "");
    EXPECT_EQ(kept[1]->asType(), ChatStore::kScannedAccount);
    EXPECT_TRUE(ChatStore::current().friends().empty()) << "no friend rows";

    app.signInAs(Role::Manager);
    EXPECT_TRUE(scanner->searchDate().empty()) << "another account sees none of them";
    EXPECT_TRUE(scanner->insertData(person(13, "丙")));
    // deleteData removes only the current account's rows: after the manager deletes, the teacher's
    // two rows are still there.
    EXPECT_TRUE(scanner->deleteData());
    EXPECT_TRUE(scanner->searchDate().empty());
    app.signInAs(Role::Teacher);
    EXPECT_EQ(scanner->searchDate().size(), 2u) << "the first account's stay";
}
