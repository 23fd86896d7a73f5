// The chat store: what each account sees, the order of every list, cached lists replaced as a
// whole, client message ids and their confirmation, and a store file of the first version.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/MarvettoModel.h"
#include "Platform/Store/PersistentStore.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// The harness's shared store context. Every ChatStore built over it in these tests uses one
// database, so rows of different owners are kept apart only by the owner key given with the
// context.
std::shared_ptr<store::Context> appContext() { return DataManager::sharedManager().context; }

// Puts exactly one row into each list the listings below read, for this store's owner: a message
// and a conversation for u7, a friend and a contact under letter "A", and a member of group g1.
// Every text starts with tag, so a check can tell whose row it sees.
void writeAccount(ChatStore& chats, const std::string& tag) {
    auto row = chats.newMessage("u7");
    row->setMessageType("0");
    row->setContent(tag + " text");
    row->setTextDate(fnd::Date(1000));
    auto conversation = chats.conversationForWriting("u7");
    conversation->setTextStr(tag + " text");
    // save() commits the new message and conversation. The replace calls that follow report their
    // own success and get no save() after them.
    ASSERT_TRUE(chats.save());
    // replaceFriends takes a row count and a filler that is called with each new row and its
    // index. Here there is one row, at index 0, and the member and contact replacements below work
    // the same way.
    ASSERT_TRUE(chats.replaceFriends(1, [&](FriendInfoModel& person, size_t) {
        person.setANickname(tag + " friend");
        person.setFirstChar("A");
    }));
    ASSERT_TRUE(chats.replaceGroupMembers("g1", 1, [&](FriendInfoModel& person, size_t) {
        person.setANickname(tag + " member");
    }));
    ASSERT_TRUE(chats.replaceContacts(1, [&](MobileContactsModel& contact, size_t) {
        contact.setPhoneName(tag + " contact");
        contact.setFristChar("A");
    }));
}

// Each list the screens read, as the texts of its rows.
struct Listing {
    // The label printed with a failing expectation, so a failure names the list that broke.
    const char* what;
    // Reads one list from the given store and turns its rows into strings. Lists of different
    // model types can then be compared the same way.
    std::function<std::vector<std::string>(ChatStore&)> texts;
};

// Dereferences each row pointer and maps it through text, keeping the list's order. The order
// checks therefore see exactly the order the store returns.
template <class Rows, class Text>
std::vector<std::string> textsOf(const Rows& rows, Text text) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(text(*row));
    return out;
}

// Built once, on the first call, and shared by every test. Each entry reads only through its
// ChatStore argument, so the same table works for any owner.
const std::vector<Listing>& listings() {
    static const std::vector<Listing> all = {
        {"chat rows", [](ChatStore& c) { return textsOf(c.messagesOfConversation("u7"), [](auto& r) { return r.content(); }); }},
        {"newest chat row",
         [](ChatStore& c) {
             auto last = c.lastMessageOfConversation("u7");
             return last ? std::vector<std::string>{last->content()} : std::vector<std::string>{};
         }},
        {"conversation list", [](ChatStore& c) { return textsOf(c.conversations(), [](auto& r) { return r.textStr(); }); }},
        {"friends", [](ChatStore& c) { return textsOf(c.friends(), [](auto& r) { return r.aNickname(); }); }},
        {"friends of A", [](ChatStore& c) { return textsOf(c.friendsOfLetter("A"), [](auto& r) { return r.aNickname(); }); }},
        {"group members", [](ChatStore& c) { return textsOf(c.groupMembers("g1"), [](auto& r) { return r.aNickname(); }); }},
        {"contacts", [](ChatStore& c) { return textsOf(c.contacts(), [](auto& r) { return r.phoneName(); }); }},
        {"contacts of A",
         [](ChatStore& c) { return textsOf(c.contactsOfLetter("A"), [](auto& r) { return r.phoneName(); }); }},
    };
    return all;
}

}  // namespace

// Two accounts take turns on one device. The second starts with every list empty. After both have
// written, each sees only its own single row, and the first account sees the same lists again
// after signing back in.
TEST(ChatStore, EachAccountOnOneDeviceSeesOnlyItsOwnChatsPeopleAndContacts) {
    AppHarness app;
    app.signInAs(Role::Teacher);  // owner key "zb100"
    ChatStore first = ChatStore::current();
    // ChatStore::current() takes the owner key of the signed-in account. The key is checked here
    // because every later check depends on it.
    ASSERT_EQ(first.ownerKey(), "zb100");
    writeAccount(first, "first");

    app.signInAs(Role::Employee);  // another account on the same device: "zb200"
    ChatStore second = ChatStore::current();
    ASSERT_EQ(second.ownerKey(), "zb200");
    // The first account's rows are already in the same database, yet every list read by the second
    // account must be empty.
    for (const auto& listing : listings()) EXPECT_TRUE(listing.texts(second).empty()) << listing.what;

    writeAccount(second, "second");
    for (const auto& listing : listings()) {
        auto mine = listing.texts(second);
        ASSERT_EQ(mine.size(), 1u) << listing.what;
        // rfind(prefix, 0) returns 0 only when the text starts with prefix. For example, "second
        // friend".rfind("second", 0) is 0, and "first friend" would give npos.
        EXPECT_EQ(mine[0].rfind("second", 0), 0u) << listing.what;
        // The first account's rows are still there, and still only its own.
        auto theirs = listing.texts(first);
        ASSERT_EQ(theirs.size(), 1u) << listing.what;
        EXPECT_EQ(theirs[0].rfind("first", 0), 0u) << listing.what;
    }

    app.signInAs(Role::Teacher);  // the first account again
    ChatStore again = ChatStore::current();
    // A fresh handle for the same key gives the same lists as the old handle. What a store shows
    // depends on its key, not on the handle.
    for (const auto& listing : listings()) EXPECT_EQ(listing.texts(again), listing.texts(first)) << listing.what;
}

TEST(ChatStore, ListsComeInTheirOrder) {
    AppHarness app;
    ChatStore chats(appContext(), "zb100");
    // Messages are written with dates 30, 10 and 20, and each content is its date as text. Sorted
    // oldest first, the list reads "10", "20", "30".
    for (double t : {30.0, 10.0, 20.0}) {
        auto row = chats.newMessage("u7");
        row->setContent(std::to_string(int(t)));
        row->setTextDate(fnd::Date(t));
    }
    // Conversations a, b and c get message dates 200, 300 and 100. Sorted newest first, the list
    // is b, a, c.
    for (auto [id, day] : {std::pair{"a", 200.0}, {"b", 300.0}, {"c", 100.0}}) {
        auto conversation = chats.conversationForWriting(id);
        conversation->setMsgDate(fnd::Date(day));
    }
    ASSERT_TRUE(chats.save());
    ASSERT_TRUE(chats.replaceFriends(4, [](FriendInfoModel& person, size_t i) {
        // Zoe, Bob, Ann and Amy go in this order. friends() sorts them by nickname as Amy, Ann,
        // Bob, Zoe, and friendsOfLetter("A") keeps only Amy and Ann, still sorted.
        static const char* names[][2] = {{"Zoe", "Z"}, {"Bob", "B"}, {"Ann", "A"}, {"Amy", "A"}};
        person.setANickname(names[i][0]);
        person.setFirstChar(names[i][1]);
    }));
    ASSERT_TRUE(chats.replaceContacts(3, [](MobileContactsModel& contact, size_t i) {
        // Wu, Li and Lan come back as Lan, Li, Wu. Letter "L" keeps Lan and Li.
        static const char* names[][2] = {{"Wu", "W"}, {"Li", "L"}, {"Lan", "L"}};
        contact.setPhoneName(names[i][0]);
        contact.setFristChar(names[i][1]);
    }));

    auto text = [](auto& row) { return row.content(); };
    EXPECT_EQ(textsOf(chats.messagesOfConversation("u7"), text), (std::vector<std::string>{"10", "20", "30"}));
    // The newest message is the one with the greatest date, 30, even though it was written first.
    EXPECT_EQ(chats.lastMessageOfConversation("u7")->content(), "30");
    EXPECT_EQ(chats.lastMessageOfConversation("nobody"), nullptr);
    EXPECT_EQ(textsOf(chats.conversations(), [](auto& row) { return row.aUnicode(); }),
              (std::vector<std::string>{"b", "a", "c"}));
    auto nickname = [](auto& row) { return row.aNickname(); };
    EXPECT_EQ(textsOf(chats.friends(), nickname), (std::vector<std::string>{"Amy", "Ann", "Bob", "Zoe"}));
    EXPECT_EQ(textsOf(chats.friendsOfLetter("A"), nickname), (std::vector<std::string>{"Amy", "Ann"}));
    auto name = [](auto& row) { return row.phoneName(); };
    EXPECT_EQ(textsOf(chats.contacts(), name), (std::vector<std::string>{"Lan", "Li", "Wu"}));
    EXPECT_EQ(textsOf(chats.contactsOfLetter("L"), name), (std::vector<std::string>{"Lan", "Li"}));
}

TEST(ChatStore, ReplacingACachedListLeavesOtherGroupsAndAccounts) {
    AppHarness app;
    ChatStore mine(appContext(), "zb100"), theirs(appContext(), "zb200");
    // Builds a filler that gives the i-th new row the i-th name. The count passed with it must not
    // exceed names.size().
    auto named = [](std::vector<std::string> names) {
        return [names](FriendInfoModel& person, size_t i) { person.setANickname(names[i]); };
    };
    // Setup: mine has g1 with two members, g2 with one and one friend. theirs has its own g1.
    ASSERT_TRUE(mine.replaceGroupMembers("g1", 2, named({"甲", "乙"})));
    ASSERT_TRUE(mine.replaceGroupMembers("g2", 1, named({"丙"})));
    ASSERT_TRUE(theirs.replaceGroupMembers("g1", 1, named({"丁"})));
    ASSERT_TRUE(mine.replaceFriends(1, named({"戊"})));

    // Replacing mine's g1 removes both of its earlier members. mine's g2, theirs' g1 and mine's
    // friends stay as they were.
    ASSERT_TRUE(mine.replaceGroupMembers("g1", 1, named({"己"})));
    auto nickname = [](auto& row) { return row.aNickname(); };
    EXPECT_EQ(textsOf(mine.groupMembers("g1"), nickname), std::vector<std::string>{"己"});
    EXPECT_EQ(textsOf(mine.groupMembers("g2"), nickname), std::vector<std::string>{"丙"});
    EXPECT_EQ(textsOf(theirs.groupMembers("g1"), nickname), std::vector<std::string>{"丁"});
    EXPECT_EQ(textsOf(mine.friends(), nickname), std::vector<std::string>{"戊"});
    // A count of zero empties the list without calling the filler, so the empty name list is never
    // indexed.
    ASSERT_TRUE(mine.replaceFriends(0, named({})));
    EXPECT_TRUE(mine.friends().empty());
}

TEST(ChatStore, OwnMessagesOfOneSecondGetDistinctIdsAndEachConfirmationMarksItsOwnRow) {
    AppHarness app;
    ChatStore chats(appContext(), "zb100");
    const fnd::Date moment(1441072800.25);  // 2015-09-01 02:00:00.25 UTC
    std::vector<std::shared_ptr<MessageModel>> rows;
    for (int i = 0; i < 3; ++i) {
        auto row = chats.newMessage("u7");
        row->setIsSendOrGet("send");
        row->setHasSend(0);
        // The id is the moment as time text with its fraction dropped. Each row is saved before
        // the next id is asked for, and three ids asked for at the same moment come out one second
        // apart: :00, :01, :02.
        row->setTextDateStr(chats.newClientMessageId("u7", moment));
        ASSERT_TRUE(chats.save());
        rows.push_back(row);
    }
    EXPECT_EQ(rows[0]->textDateStr(), "2015-09-01 02:00:00 +0000");
    EXPECT_EQ(rows[1]->textDateStr(), "2015-09-01 02:00:01 +0000");
    EXPECT_EQ(rows[2]->textDateStr(), "2015-09-01 02:00:02 +0000");
    // Another conversation, or another owner, still gets the moment's own second. The shifting
    // counts only ids of the same owner and conversation.
    EXPECT_EQ(chats.newClientMessageId("g9", moment), "2015-09-01 02:00:00 +0000") << "another conversation";
    EXPECT_EQ(ChatStore(appContext(), "zb200").newClientMessageId("u7", moment), "2015-09-01 02:00:00 +0000")
        << "another account";

    // Sets hasSend to 1 only on the row whose client id matches, and reports whether any row
    // matched.
    EXPECT_TRUE(chats.markDelivered("u7", "2015-09-01 02:00:01 +0000"));
    EXPECT_EQ(rows[0]->hasSend(), 0);
    EXPECT_EQ(rows[1]->hasSend(), 1);
    EXPECT_EQ(rows[2]->hasSend(), 0);
    // An id that no row has gives false. So does zb200's store asking about zb100's row, and that
    // row stays unsent.
    EXPECT_FALSE(chats.markDelivered("u7", "2015-09-01 02:00:09 +0000"));
    EXPECT_FALSE(ChatStore(appContext(), "zb200").markDelivered("u7", "2015-09-01 02:00:02 +0000"));
    EXPECT_EQ(rows[2]->hasSend(), 0);
}

TEST(ChatStore, DeletingAConversationTakesItsRowsAndNothingElse) {
    AppHarness app;
    ChatStore mine(appContext(), "zb100"), theirs(appContext(), "zb200");
    // Both owners get one message and one conversation in each of u7 and u8.
    for (ChatStore* chats : {&mine, &theirs}) {
        for (const char* id : {"u7", "u8"}) {
            chats->newMessage(id)->setContent(id);
            chats->conversationForWriting(id)->setTextStr(id);
        }
        ASSERT_TRUE(chats->save());
    }
    // Removes mine's u7 messages and its conversation row. mine's u8 and everything of theirs are
    // left in place.
    ASSERT_TRUE(mine.deleteConversation("u7"));
    EXPECT_TRUE(mine.messagesOfConversation("u7").empty());
    EXPECT_EQ(mine.conversation("u7"), nullptr);
    EXPECT_EQ(mine.messagesOfConversation("u8").size(), 1u);
    EXPECT_EQ(theirs.messagesOfConversation("u7").size(), 1u);
    EXPECT_NE(theirs.conversation("u7"), nullptr);
}

// A store written before people and contacts had owners: its chats stay, its cached people
// belong to nobody and go with the next replacement, and the new indexes are made.
TEST(ChatStore, AFirstVersionStoreFileOpensWithItsChatsAndNoOnesPeople) {
    // NotLaunched lets the test write the store file before the app opens it at launch.
    AppHarness app(AppHarness::NotLaunched);
    const std::string path = app.documentPath(MarvettoModel::kStoreFileName);
    {
        // The first version's entities are the current ones minus the ownerKey and groupId
        // attributes.
        std::vector<store::EntityDescription> firstEntities;
        for (const auto& entity : MarvettoModel::model()->entities()) {
            std::vector<store::AttributeDescription> attributes;
            for (const auto& attribute : entity.attributes())
                if (attribute.name != "ownerKey" && attribute.name != "groupId") attributes.push_back(attribute);
            firstEntities.emplace_back(entity.name(), attributes);
        }
        // Version 1 of the same model name, which the launch has to bring up to the current model.
        auto first = std::make_shared<store::Model>(MarvettoModel::kName, 1, firstEntities);
        store::Context context(store::PersistentStore::open(path, first));
        auto row = context.insertNewObject(MessageModel::kEntityName);
        // The old row carries conversation and owner only in these fields. The checks below expect
        // it under zb100's u7 after launch.
        row->setString("extra", "u7");
        row->setString("myTimeNumb", "zb100");
        row->setString("content", "早上好");
        auto person = context.insertNewObject(FriendInfoModel::kEntityName);
        // A friend row with no owner at all, since this model has no ownerKey.
        person->setInt64("asType", 1);
        person->setString("aNickname", "旧的好友");
        // The inner scope closes the context before launch opens the same file.
        context.save();
    }
    app.launch();
    ChatStore chats(appContext(), "zb100");
    ASSERT_EQ(chats.messagesOfConversation("u7").size(), 1u);
    EXPECT_EQ(chats.messagesOfConversation("u7")[0]->content(), "早上好");
    // The ownerless friend belongs to nobody: neither zb100 nor the empty owner key sees it.
    EXPECT_TRUE(chats.friends().empty());
    EXPECT_TRUE(ChatStore(appContext(), "").friends().empty());

    ASSERT_TRUE(chats.replaceFriends(1, [](FriendInfoModel& person, size_t) { person.setANickname("新的好友"); }));
    // The count covers every owner, so exactly one row means the ownerless friend was removed
    // along with zb100's old list.
    EXPECT_EQ(appContext()->count({FriendInfoModel::kEntityName}), 1) << "the ownerless row is gone";

    auto& db = appContext()->persistentStore().database();
    // Reads SQLite's catalog of indexes on the MessageModel table. After launch there must be
    // exactly two.
    auto indexes = db.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'MessageModel'");
    std::vector<std::string> names;
    while (indexes.step()) names.push_back(indexes.columnText(0));
    EXPECT_EQ(names.size(), 2u);
}
