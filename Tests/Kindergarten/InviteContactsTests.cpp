// Inviting teachers and managers from the phone's contacts (a vCard file as the address
// book): the sections, the numbers a row shows and sends, the ticks, and the replies.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Classes/Kindergarten/InviteParentsViewController.h"
#include "Classes/Kindergarten/PersonCell.h"
#include "Platform/Device/AddressBook.h"
#include "Platform/Device/DeviceSettings.h"
#include "Platform/Foundation/Text.h"
#include "Tests/Kindergarten/KindergartenTestSupport.h"

using namespace kinder;

namespace {

// Builds one vCard 3.0 entry. An empty name leaves out the FN line, and each number adds one TEL
// line, so an empty list gives a card with no number.
std::string card(const std::string& name, const std::vector<std::string>& numbers) {
    std::string text = "BEGIN:VCARD\nVERSION:3.0\n";
    if (!name.empty()) text += "FN:" + name + "\n";
    for (const auto& number : numbers) text += "TEL;TYPE=CELL:" + number + "\n";
    return text + "END:VCARD\n";
}

// Ten of these thirteen cards are listed. The three left out are the one whose name starts with a
// digit, the nameless one and the one with no number. The two cards sharing 13700000000 are both
// kept.
const std::string kBook = card("王芳", {"13800138001"}) +       // 11 characters: as it is
                          card("张伟", {"138-0013-8002"}) +     // longer: without its dashes
                          card("赵敏", {"13900000001", "13900000002"}) +  // the last number
                          card("李雷", {"12345"}) +             // shorter: a row without a name
                          card("陈静", {"1380-013800"}) +       // 11 characters, dash kept
                          card("3号家长", {"13600000003"}) +    // a digit first: not listed
                          card("", {"13600000004"}) +           // no name: not listed
                          card("周杰", {}) +                    // no number: not listed
                          card("Amy Lee", {"13600000005"}) +
                          card("钱多多", {"13700000000"}) + card("孙悟空", {"13700000000"}) +
                          card("吴天", {"13600000006"}) + card("郑和", {"13600000007"});

// Resets the device settings before writing the file, so an address-book refusal from an earlier
// test does not carry into this one.
void writeBook(const std::string& text) {
    dev::DeviceSettings::reset();
    std::ofstream(dev::AddressBook::contactsFile()) << text;
}

// managerBS "3" makes the screen invite teachers through "inviteTeacher". nullopt makes it invite
// managers through "inviteManager", which sends no "schoolId".
std::shared_ptr<InviteParentsViewController> openInvite(AppHarness& app, std::optional<std::string> managerBS) {
    app.signInAs(Role::Manager);
    auto invite = InviteParentsViewController::create();
    invite->setManagerBS(std::move(managerBS));
    invite->setSchID("101");
    return pushOnKindergartenTab(app, invite);
}

// The row of the contact in section `letter`, scrolled into view.
std::shared_ptr<PersonCell> row(AppHarness& app, InviteParentsViewController& invite, const std::string& letter,
                                int index) {
    const auto& letters = invite.headerAlphbet();
    const int section = int(std::find(letters.begin(), letters.end(), letter) - letters.begin());
    auto table = invite.tableV();
    // The row is scrolled into view first, so that cellForRowAtIndexPath has a cell to return for
    // it.
    table->scrollToRowAtIndexPath({section, index}, ui::TableViewScrollPosition::Middle, false);
    app.runUntilIdle();
    return std::dynamic_pointer_cast<PersonCell>(table->cellForRowAtIndexPath({section, index}));
}

void tapRow(AppHarness& app, InviteParentsViewController& invite, const std::string& letter, int index) {
    ASSERT_TRUE(app.ui.tap(row(app, invite, letter, index))) << letter << index;
    app.runUntilIdle();
}

std::vector<std::string> sentNumbers(AppHarness& app, const std::string& endpoint) {
    // The numbers are sorted because the order of the ticked rows is not checked. Duplicates are
    // kept, so the two ticked contacts that share a number appear twice.
    auto numbers = fnd::text::split(app.server.last(endpoint).form.at("phoneNumbers"), ",");
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

TEST(InviteContacts, SectionsNumbersAndTicksMakeTheTeacherInvitation) {
    AppHarness app;
    writeBook(kBook);
    auto invite = openInvite(app, "3");
    EXPECT_TRUE(app.ui.shows("通讯录"));
    // Section letters come from the listed names: "Amy Lee" gives A and the Chinese names give the
    // letters of their readings. The card starting with a digit gets no section.
    EXPECT_EQ(invite->headerAlphbet(), (std::vector<std::string>{"A", "C", "L", "Q", "S", "W", "Z"}));
    std::vector<std::string> listed;
    for (const auto& section : invite->allData())
        for (const auto& person : section) listed.push_back(person.name);
    EXPECT_EQ(listed, (std::vector<std::string>{"Amy Lee", "陈静", "李雷", "钱多多", "孙悟空", "王芳", "吴天", "张伟",
                                                "赵敏", "郑和"}));
    EXPECT_EQ(row(app, *invite, "L", 0)->nameLable()->text(), "");  // "12345" is too short to show a name
    EXPECT_EQ(row(app, *invite, "Z", 0)->nameLable()->text(), "张伟");
    app.screenshot("invite-contacts");

    // Nothing ticked: "邀请" sends nothing.
    ASSERT_TRUE(app.ui.tap("邀请"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("inviteTeacher"), 0);

    // A trace of the taps: the second row under W is tapped twice, which ticks and then unticks
    // it. The third row under Z is tapped three times and ends ticked. Seven rows end ticked, and
    // they give the seven numbers expected below.
    for (const auto& [letter, index] : std::vector<std::pair<std::string, int>>{
             {"Z", 0}, {"Z", 1}, {"L", 0}, {"C", 0}, {"Q", 0}, {"S", 0},  // ticked once
             {"W", 1}, {"W", 1},                                          // 吴天 ticked and unticked
             {"Z", 2}, {"Z", 2}, {"Z", 2}})                               // 郑和 ticked again
        tapRow(app, *invite, letter, index);
    EXPECT_TRUE(row(app, *invite, "W", 1)->btn()->isHidden());
    EXPECT_FALSE(row(app, *invite, "Z", 2)->btn()->isHidden());

    // The reply's own "msg" is not the toast checked below: on success the screen shows "邀请完成".
    app.server.reply("inviteTeacher", {{"result", 1}, {"msg", "邀请已发送"}});
    ASSERT_TRUE(app.ui.tap("邀请"));
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("inviteTeacher"), 1);
    const auto request = app.server.last("inviteTeacher");
    EXPECT_EQ(request.form.names(),
              (std::vector<std::string>{"schoolId", "accountId", "accountToken", "phoneNumbers"}));
    EXPECT_EQ(request.form.at("schoolId"), "101");
    EXPECT_EQ(sentNumbers(app, "inviteTeacher"),
              (std::vector<std::string>{"12345", "13600000007", "13700000000", "13700000000", "1380-013800",
                                        "13800138002", "13900000002"}));
    EXPECT_EQ(app.ui.toastText().value_or(""), "邀请完成");
    // After a successful invitation the screen is no longer the visible one.
    EXPECT_NE(visible<InviteParentsViewController>(app), invite);
}

TEST(InviteContacts, ManagerInvitationRefusalFailureAndOneSendAtATime) {
    AppHarness app;
    writeBook(card("王芳", {"13800138001"}) + card("李雷", {"13800138009"}));
    auto invite = openInvite(app, std::nullopt);  // no "3": managers are invited
    tapRow(app, *invite, "W", 0);

    // No reply: "操作失败", the screen stays with its ticks.
    app.server.enqueue("inviteManager", support::ScriptedReply::status(500));
    ASSERT_TRUE(app.ui.tap("邀请"));
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "操作失败");
    EXPECT_EQ(visible<InviteParentsViewController>(app), invite);
    // The manager invitation has no "schoolId" field, and the single ticked row sends one number
    // with no comma.
    EXPECT_EQ(fieldsOf(app.server.last("inviteManager")),
              (FieldList{{"accountId", "300"}, {"accountToken", "token-300"}, {"phoneNumbers", "13800138001"}}));
    app.advance(2.01);

    // Refused: its "msg", and the screen closes; a second tap meanwhile sends nothing more.
    app.server.enqueue("inviteManager", refused("号码已邀请"));
    ASSERT_TRUE(app.ui.tap("邀请"));
    // The second tap comes while the first request is still pending. The count of 2 includes the
    // failed request from before, so this pair of taps sent just one request.
    ASSERT_TRUE(app.ui.tap("邀请"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("inviteManager"), 2);
    EXPECT_EQ(app.ui.toastText().value_or(""), "号码已邀请");
    EXPECT_NE(visible<InviteParentsViewController>(app), invite);
}

TEST(InviteContacts, RefusedAddressBookListsNobody) {
    AppHarness app;
    writeBook(kBook);
    // Set after the book is written: asking for access is refused, so the screen lists nobody even
    // though the file holds contacts.
    dev::AddressBook::authorization().setGrantsWhenAsked(false);
    auto invite = openInvite(app, "3");
    EXPECT_TRUE(invite->allData().empty());
    ASSERT_TRUE(app.ui.tap("邀请"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("inviteTeacher"), 0);
    // Resets the settings again so the refusal does not reach later tests in the same process.
    dev::DeviceSettings::reset();
}
