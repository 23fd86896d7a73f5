// The phone's contacts matched against the server: the numbers sent, the sections and row
// states, the cache of the signed-in account, and the friend request of a row.

#include <gtest/gtest.h>

#include <fstream>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/PhoneNumViewController.h"
#include "Platform/Device/AddressBook.h"
#include "Platform/Device/DeviceSettings.h"
#include "Platform/UI/Button.h"
#include "Tests/Message/MessagesTabSupport.h"

using messages::ok;

namespace {

std::string card(const std::string& name, const std::vector<std::string>& numbers) {
    std::string text = "BEGIN:VCARD\nVERSION:3.0\n";
    if (!name.empty()) text += "FN:" + name + "\n";
    for (const auto& number : numbers) text += "TEL;TYPE=CELL:" + number + "\n";
    return text + "END:VCARD\n";
}

void writeBook(const std::string& text) {
    dev::DeviceSettings::reset();
    std::ofstream(dev::AddressBook::contactsFile()) << text;
}

nlohmann::json answer(const std::string& number, int registered, int isFriend, std::optional<int> account = {}) {
    nlohmann::json row = {{"number", number}, {"isRegist", registered}, {"isFriend", isFriend}};
    if (account) row["numberAccountId"] = *account;
    return row;
}

struct ContactsFixture : ::testing::Test {
    AppHarness app;
    void SetUp() override { app.signInAs(Role::Teacher); }

    std::shared_ptr<PhoneNumViewController> open() {
        auto screen = messages::pushOnMessagesTab(app, PhoneNumViewController::create());
        app.runUntilIdle();
        return screen;
    }
    // Per section: each row's name and what its right side shows ("添加", "已添加", "对方未开通").
    static std::vector<std::vector<std::string>> shown(PhoneNumViewController& screen) {
        std::vector<std::vector<std::string>> sections;
        auto table = screen.tableView();
        for (int s = 0; s < table->numberOfSections(); ++s) {
            sections.emplace_back();
            for (int r = 0; r < table->numberOfRowsInSection(s); ++r) {
                auto cell = screen.cellForRowAtIndexPath(*table, {s, r});
                std::string state;
                for (const auto& view : cell->contentView()->subviews()) {
                    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) state = button->currentTitle();
                    else if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label != cell->textLabel())
                        state = label->text();
                }
                sections.back().push_back(cell->textLabel()->text() + ":" + state);
            }
        }
        return sections;
    }
    // Taps the "添加" button of a row, scrolled into view.
    void tapAdd(PhoneNumViewController& screen, ui::IndexPath ip) {
        auto table = screen.tableView();
        table->scrollToRowAtIndexPath(ip, ui::TableViewScrollPosition::Middle, false);
        app.runUntilIdle();
        auto cell = table->cellForRowAtIndexPath(ip);
        ASSERT_TRUE(cell);
        std::shared_ptr<ui::Button> add;
        for (const auto& view : cell->contentView()->subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) add = button;
        ASSERT_TRUE(add) << "row " << ip.row;
        ASSERT_TRUE(app.ui.tap(add));
        app.runUntilIdle();
    }
};

}  // namespace

TEST_F(ContactsFixture, ContactsAreMatchedSectionedAndKeptForTheirAccount) {
    writeBook(card("王芳", {"13800138001"}) +                   // registered friend
              card("张伟", {"138-0013-8002"}) +                 // registered, dashes taken out
              card("赵敏", {"13900000001", "13900000002"}) +    // matched by the last number
              card("3号家长", {"13600000003"}) +                // a digit first: under "#"
              card("Amy Lee", {"13600000005"}) +                // not registered: under "#"
              card("周杰", {}) +                                // no number: nothing sent
              card("", {"13600000004"}) +                       // no name: no row
              card("刘洋", {"13600000009"}));                   // not in the answer: no row
    app.server.reply("mobileContacts",
                     ok(nlohmann::json::array({answer("13900000002", 1, 0, 1003), answer("13800138002", 1, 0, 1002),
                                               answer("13800138001", 1, 1, 1001), answer("13600000003", 1, 1, 1004),
                                               answer("13600000005", 0, 0), answer("13600000004", 1, 0, 1005),
                                               answer("13900000001", 1, 1, 1006)})));
    auto screen = open();

    EXPECT_EQ(app.server.last("mobileContacts").form.at("phoneNumbers"),
              " ,13800138001,13800138002,13900000002,13600000003,13600000005,13600000004,13600000009");
    // Letter sections in the order the answer lists their registered numbers; "#" last.
    EXPECT_EQ(screen->sectionHeadsKeys(), (std::vector<std::string>{"Z", "W", "#"}));
    EXPECT_EQ(shown(*screen), (std::vector<std::vector<std::string>>{
                                  {"张伟:添加", "赵敏:添加"}, {"王芳:已添加"}, {"3号家长:已添加", "Amy Lee:对方未开通"}}));
    EXPECT_EQ(screen->sectionIndexTitlesForTableView(*screen->tableView()), screen->sectionHeadsKeys());
    app.screenshot("phone-contacts");

    // The kept rows belong to this account alone.
    EXPECT_EQ(ChatStore::current().contacts().size(), 5u);
    EXPECT_EQ(ChatStore::current().contactsOfLetter("Z").front()->phoneNumber(), "13800138002");
    ChatStore other(DataManager::sharedManager().context, "zb999");
    EXPECT_TRUE(other.contacts().empty());

    // "添加" asks the row's own account; the row keeps its button.
    DataManager::sharedManager().isFriendListReload = false;
    app.server.reply("sendFriendApply", ok(nullptr));
    tapAdd(*screen, {0, 1});
    const auto sent = app.server.last("sendFriendApply").form;
    EXPECT_EQ(sent.at("friendId"), "1003");
    EXPECT_EQ(sent.at("operation"), "op1");
    EXPECT_EQ(sent.at("content"), "申请添加小伙伴");
    EXPECT_EQ(app.ui.toastText().value_or(""), "发送成功");
    EXPECT_TRUE(DataManager::sharedManager().isFriendListReload);
    EXPECT_EQ(shown(*screen)[0][1], "赵敏:添加");

    app.signInAs(Role::Manager);
    EXPECT_TRUE(ChatStore::current().contacts().empty());
}

TEST_F(ContactsFixture, FailuresKeepWhatIsKeptAndARefusedBookSendsNoNumber) {
    writeBook(card("王芳", {"13800138001"}) + card("Amy Lee", {"13600000005"}));
    app.server.reply("mobileContacts",
                     ok(nlohmann::json::array({answer("13800138001", 1, 0, 1001), answer("13600000005", 0, 0)})));
    open();
    app.ui.visibleNavigationController()->popViewController(false);
    app.advance(2.5);

    struct Case {
        support::ScriptedReply reply;
        const char* toast;
        std::vector<std::vector<std::string>> rows;
    };
    const Case cases[] = {
        // A failed load shows the kept rows filed under "#", with no registered number known.
        {support::ScriptedReply::status(500), "网络好像有点儿问题", {{"Amy Lee:对方未开通"}}},
        // A refusal shows its text and keeps the cache for the next try.
        {support::ScriptedReply::json(messages::refused("请稍后再试")), "请稍后再试", {}},
    };
    for (const Case& c : cases) {
        app.server.reply("mobileContacts", c.reply);
        auto screen = open();
        EXPECT_EQ(app.ui.toastText().value_or(""), c.toast) << c.reply.body;
        EXPECT_EQ(shown(*screen), c.rows) << c.reply.body;
        EXPECT_EQ(ChatStore::current().contacts().size(), 2u) << c.reply.body;
        app.ui.visibleNavigationController()->popViewController(false);
        app.advance(2.5);
    }

    // Access refused: no contacts are read, one blank is sent.
    dev::AddressBook::authorization().reset(dev::AuthorizationStatus::NotDetermined, false);
    app.server.reply("mobileContacts", ok(nlohmann::json::array()));
    auto screen = open();
    EXPECT_EQ(app.server.last("mobileContacts").form.at("phoneNumbers"), " ");
    EXPECT_TRUE(screen->addressBookTemp().empty());
    EXPECT_EQ(shown(*screen), (std::vector<std::vector<std::string>>{{}})) << "only the empty \"#\" section";
    EXPECT_TRUE(ChatStore::current().contacts().empty()) << "replaced by the successful load";
}

TEST_F(ContactsFixture, ARowsButtonAsksForItsOwnContactPastAHundredRows) {
    std::string book;
    auto rows = nlohmann::json::array();
    for (int i = 0; i < 105; ++i) {
        const std::string number = "1360000" + std::to_string(1000 + i);
        book += card("A" + std::to_string(1000 + i), {number});
        rows.push_back(answer(number, 1, 0, 5000 + i));
    }
    writeBook(book);
    app.server.reply("mobileContacts", ok(rows));
    auto screen = open();
    ASSERT_EQ(screen->sectionHeadsKeys(), (std::vector<std::string>{"A", "#"}));
    tapAdd(*screen, {0, 102});
    EXPECT_EQ(app.server.last("sendFriendApply").form.at("friendId"), "5102");
}

// Address books and answers of hostile sizes are matched whole: each contact is found by its
// number once, however many contacts and answer rows there are, and an answer that repeats a
// number opens its sections once. (How long this takes is measured in tools/bench.)
TEST_F(ContactsFixture, LargeBooksAndAnswersAreMatchedWhole) {
    struct Shape {
        const char* what;
        int contacts;
        bool oneNumber;  // every contact and every answer row with the same number
        size_t lettered, hashed;
    };
    for (const Shape& shape : {Shape{"16,000 contacts, every other one registered", 16000, false, 8000, 8000},
                               Shape{"4,000 contacts and answer rows of one number", 4000, true, 4000, 0}}) {
        SCOPED_TRACE(shape.what);
        std::string book;
        auto rows = nlohmann::json::array();
        for (int i = 0; i < shape.contacts; ++i) {
            const std::string number = shape.oneNumber ? "13600000000" : std::to_string(13600000000LL + i);
            book += card("A" + std::to_string(i), {number});
            rows.push_back(answer(number, shape.oneNumber || i % 2 == 0 ? 1 : 0, 0, 5000 + i));
        }
        writeBook(book);
        app.server.reply("mobileContacts", ok(rows));
        auto screen = open();
        ASSERT_EQ(screen->sectionHeadsKeys(), (std::vector<std::string>{"A", "#"}));
        EXPECT_EQ(screen->sortedArrForArrays()[0].size(), shape.lettered);
        EXPECT_EQ(screen->sortedArrForArrays()[1].size(), shape.hashed);
        EXPECT_EQ(ChatStore::current().contacts().size(), size_t(shape.contacts));
        app.ui.visibleNavigationController()->popToRootViewController(false);
        app.advance(2.5);
    }
}
