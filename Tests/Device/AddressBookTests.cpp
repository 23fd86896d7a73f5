/*
 * Checks the vCard reader on text shaped like phone exports, and the address book that reads a
 * contacts file only after access is granted. VCardReader::parse turns text into Contacts numbered
 * from 1 in card order. AddressBook reads the file named with setContactsFile or passed to its
 * constructor. Its people are gated by a process-wide authorization whose answer arrives through
 * the main run loop. Each access test expects to start from NotDetermined, on DeviceTest's freshly
 * reset run loop and device settings.
 */
#include "Platform/Device/AddressBook.h"
#include "Platform/Device/VCardReader.h"
#include "Platform/Foundation/AppContainer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Tests/Device/DeviceTestSupport.h"

namespace {

using dev::AddressBook;
using dev::AuthorizationStatus;
using dev::Contact;
using dev::LabeledValue;
using dev::VCardReader;

// Written as phones export them: CRLF line ends, folded lines, escapes, labels in groups.
const char* kCards =
    "\xEF\xBB\xBF"
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "N:张;三;;;\r\n"
    "FN:张三\r\n"
    "TEL;TYPE=CELL:138-0013-8000\r\n"
    "TEL;TYPE=HOME,VOICE:010-12345678\r\n"
    "item1.TEL;type=pref:+86 139 0000 0001\r\n"
    "item1.X-ABLabel:_$!<Mobile>!$_\r\n"
    "EMAIL;TYPE=INTERNET,WORK:zhang@example.com\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\n"
    "VERSION:4.0\r\n"
    "N:O'Brien;Seán;Patrick;;\r\n"
    "FN:Seán O'Brien\\, Jr.\\; \\\\ the 2nd\r\n"
    "TEL;VALUE=uri;TYPE=\"voice,work\":tel:+1-555-010-9999\r\n"
    "NOTE:a long note that is folded\r\n"
    "  across two lines: TEL:000\r\n"
    "ORG:Acme\\; Kids;Sales\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\n"
    "VERSION:3.0\n"
    "N:欧阳;小\n"
    " 明;;;\n"
    "TEL:1380000\n"
    "\t0002\n"
    "END:VCARD\n"
    "BEGIN:VCARD\n"
    "VERSION:2.1\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;=E4=BA=94;;;\n"
    "TEL;CELL:13900000003\n"
    "END:VCARD\n"
    "TEL:99999 outside any card\n"
    "BEGIN:VCARD\n"
    "VERSION:3.0\n"
    "N:Public;John;Q;;\n"
    "NICKNAME:JQ\n"
    "END:VCARD\n"
    "BEGIN:VCARD\n"
    "VERSION:3.0\n"
    "ORG:幼儿园办公室\n"
    "TEL;TYPE=WORK:0571-8888 8888\n"
    "END:VCARD\n";

// The stray TEL line between the fourth and fifth cards belongs to no card and is dropped, so six
// cards give six people and the last one has recordId 6. TYPE parameters become lower-case labels:
// CELL gives cell, and HOME,VOICE gives only home. A number in an item1 group takes its label from
// that group's X-ABLabel line, with the marker characters around the word removed.
TEST(VCardReader, ReadsEveryCardWithItsNamesAndNumbers) {
    std::vector<Contact> people = VCardReader::parse(kCards);
    ASSERT_EQ(people.size(), 6u);

    const Contact& zhang = people[0];
    EXPECT_EQ(zhang.recordId, 1);
    EXPECT_EQ(zhang.familyName, "张");
    EXPECT_EQ(zhang.givenName, "三");
    EXPECT_EQ(zhang.compositeName(), "张三");
    ASSERT_EQ(zhang.phoneNumbers.size(), 3u);
    EXPECT_EQ(zhang.phoneNumbers[0], (LabeledValue{"cell", "138-0013-8000"}));
    EXPECT_EQ(zhang.phoneNumbers[1], (LabeledValue{"home", "010-12345678"}));
    EXPECT_EQ(zhang.phoneNumbers[2], (LabeledValue{"Mobile", "+86 139 0000 0001"}));
    ASSERT_EQ(zhang.emails.size(), 1u);
    EXPECT_EQ(zhang.emails[0], (LabeledValue{"work", "zhang@example.com"}));

    // This card shows backslash escapes undone in FN, a quoted TYPE list giving work, and the tel:
    // prefix dropped from a URI value. ORG keeps only its first component, with its escaped
    // semicolon restored. The NOTE's folded continuation contains TEL:000, which must stay inside
    // the note.
    const Contact& sean = people[1];
    EXPECT_EQ(sean.givenName, "Seán");
    EXPECT_EQ(sean.middleName, "Patrick");
    EXPECT_EQ(sean.compositeName(), "Seán O'Brien, Jr.; \\ the 2nd");
    EXPECT_EQ(sean.organization, "Acme; Kids");
    ASSERT_EQ(sean.phoneNumbers.size(), 1u) << "a folded NOTE line is not a number";
    EXPECT_EQ(sean.phoneNumbers[0], (LabeledValue{"work", "+1-555-010-9999"}));

    // This card uses bare LF line ends and folds with both a space and a tab. The pieces join
    // directly, so 1380000 and 0002 form 13800000002.
    const Contact& ouyang = people[2];
    EXPECT_EQ(ouyang.givenName, "小明") << "a fold inside a name joins without a blank";
    EXPECT_EQ(ouyang.compositeName(), "欧阳小明");
    ASSERT_EQ(ouyang.phoneNumbers.size(), 1u);
    EXPECT_EQ(ouyang.phoneNumbers[0].value, "13800000002");

    // The expected compositeName differs by card. The quoted-printable name puts family then given
    // with no space, the Latin name is given, middle and family with spaces, and a card with only
    // ORG falls back to the organization.
    EXPECT_EQ(people[3].compositeName(), "王五");
    EXPECT_EQ(people[3].phoneNumbers[0], (LabeledValue{"cell", "13900000003"}));
    EXPECT_EQ(people[4].compositeName(), "John Q Public");
    EXPECT_EQ(people[4].nickname, "JQ");
    EXPECT_TRUE(people[4].phoneNumbers.empty());
    EXPECT_EQ(people[5].compositeName(), "幼儿园办公室");
    EXPECT_EQ(people[5].recordId, 6);
}

// Empty text and text without BEGIN give nobody. A trailing card with no END is dropped, but the
// finished card before it is kept. A missing file gives an empty list rather than an error.
TEST(VCardReader, BrokenTextGivesWhatCanBeRead) {
    EXPECT_TRUE(VCardReader::parse("").empty());
    EXPECT_TRUE(VCardReader::parse("no cards here\nTEL:1\n").empty());
    // A card that never ends is not a person; a line without a colon is skipped.
    auto people = VCardReader::parse("BEGIN:VCARD\nFN:A\ngarbage\nTEL:1\nEND:VCARD\nBEGIN:VCARD\nFN:B\n");
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0].compositeName(), "A");
    EXPECT_TRUE(VCardReader::readFile("/nonexistent/Contacts.vcf").empty());
}

// Cards of hostile sizes (about 4 MB, lines folded hundreds of thousands of times) read
// whole: each folded piece is looked at once, however long its line has grown. (How long
// this takes is measured in tools/bench.)
TEST(VCardReader, LinesFoldedManyTimesReadWhole) {
    // Each shape has 400000 pieces. The first two must give names of 400000 x's: one from plain
    // folds, one from =78 pieces joined by quoted-printable soft breaks. The third skips a huge
    // colon-less line without swallowing the card after it. The fourth reaches the value after a
    // parameter list folded 400000 times.
    constexpr int kPieces = 400000;
    auto folded = [](const std::string& head, const std::string& piece, const std::string& join) {
        std::string text = head;
        for (int i = 0; i < kPieces; ++i) text += piece + join;
        return text;
    };
    struct Shape {
        const char* what;
        std::string card;
        std::string name;
    };
    const std::string names = std::string(kPieces, 'x');
    const Shape shapes[] = {
        {"a name folded", "BEGIN:VCARD\nFN:" + folded("", "x", "\n ") + "\nEND:VCARD\n", names},
        {"a quoted-printable name broken softly",
         "BEGIN:VCARD\nFN;ENCODING=QUOTED-PRINTABLE:" + folded("", "=78", "=\n") + "\nEND:VCARD\n", names},
        {"a line without a colon folded, then a card",
         folded("X-NO-COLON-", "xxxxxxxx", "\r\n\t") + "\r\nBEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n", "A"},
        {"a parameter list folded before its colon",
         "BEGIN:VCARD\nFN" + folded("", ";X-P=1", "\n ") + ":B\nEND:VCARD\n", "B"}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        auto people = VCardReader::parse(shape.card);
        ASSERT_EQ(people.size(), 1u);
        EXPECT_EQ(people[0].compositeName(), shape.name);
    }
}

// Adds nothing to DeviceTest; the tests use its temporary folder, path and writeFile.
class AddressBookAccess : public devtest::DeviceTest {};

// The same book gives nobody before the grant and all six people after it. The callback runs only
// once the main loop is drained, and exactly once.
TEST_F(AddressBookAccess, AskingAnswersLaterOnTheMainLoop) {
    writeFile("Contacts.vcf", std::vector<uint8_t>(kCards, kCards + std::strlen(kCards)));
    AddressBook::setContactsFile(path("Contacts.vcf"));
    AddressBook book;
    EXPECT_EQ(AddressBook::authorizationStatus(), AuthorizationStatus::NotDetermined);
    EXPECT_TRUE(book.people().empty()) << "nothing is read before the user allowed it";

    int answers = 0;
    bool granted = false;
    AddressBook::requestAccess([&](bool g) {
        ++answers;
        granted = g;
    });
    EXPECT_EQ(answers, 0) << "the answer never comes inside the request";
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(granted);
    EXPECT_EQ(AddressBook::authorizationStatus(), AuthorizationStatus::Authorized);
    EXPECT_EQ(book.people().size(), 6u);
}

TEST_F(AddressBookAccess, RefusalReadsNobody) {
    writeFile("Contacts.vcf", std::vector<uint8_t>(kCards, kCards + std::strlen(kCards)));
    // setGrantsWhenAsked(false) makes the prompt refuse. A Denied status also empties a book built
    // with an explicit path.
    AddressBook::authorization().setGrantsWhenAsked(false);
    bool granted = true;
    AddressBook::requestAccess([&](bool g) { granted = g; });
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(granted);
    EXPECT_EQ(AddressBook::authorizationStatus(), AuthorizationStatus::Denied);
    EXPECT_TRUE(AddressBook(path("Contacts.vcf")).people().empty());

    // Once answered, the user is not asked again.
    AddressBook::authorization().setGrantsWhenAsked(true);
    AddressBook::requestAccess([&](bool g) { granted = g; });
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(granted);
}

TEST_F(AddressBookAccess, DefaultFileIsInTheContainer) {
    // Pointing the container root at the temporary folder puts the default contacts file inside
    // it. useRoot(std::nullopt) clears that root again for later tests.
    fnd::AppContainer::useRoot(folder.string());
    EXPECT_EQ(AddressBook::contactsFile(), path("Contacts.vcf"));
    fnd::AppContainer::useRoot(std::nullopt);
}

}  // namespace
