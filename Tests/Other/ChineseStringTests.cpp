/*
 * Tests ChineseString's index keys. pinyinKey maps each character of a name to one upper-case
 * letter, keeping digits and underscores. sectionKey files a key under its first letter or under
 * "#". sectionNames groups names into those sections, with letters in order and "#" last.
 */
#include "Classes/Other/ChineseString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ChineseString, PinyinKeyTakesOneUpperCaseLetterPerUnit)
{
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"王小明", "WXM"}, {"anna", "ANNA"}, {"3班", "3B"}, {"", ""}, {"Bob", "BOB"},
        {"白云", "BY"},    {"_x", "_X"},     {"欧阳娜娜", "OYNN"},
    };
    // For example, "3班" keeps the digit and adds B, giving "3B", which later goes to the "#"
    // section.
    for (const auto& c : cases) EXPECT_EQ(ChineseString::pinyinKey(c.name), c.key) << c.name;
}

TEST(ChineseString, SectionKeyIsALetterOrHash)
{
    EXPECT_EQ(ChineseString::sectionKey("WXM"), "W");
    // Only a leading letter names a section; digits, underscores and the empty key all go to "#".
    EXPECT_EQ(ChineseString::sectionKey("3B"), "#");
    EXPECT_EQ(ChineseString::sectionKey("_X"), "#");
    EXPECT_EQ(ChineseString::sectionKey(""), "#");
}

using Sections = std::vector<ChineseString::Section>;

static std::vector<std::string> keysOf(const Sections& sections)
{
    std::vector<std::string> keys;
    for (const auto& s : sections) keys.push_back(s.key);
    return keys;
}

TEST(ChineseString, SectionsAreLettersInOrderThenHashLast)
{
    const Sections sections = ChineseString::sectionNames({"_x", "白云", "Bob"});
    ASSERT_EQ(keysOf(sections), (std::vector<std::string>{"B", "#"}));
    // Latin and Chinese names share a section when their keys start with the same letter: BOB and
    // BY both go under B.
    EXPECT_EQ(sections[0].names, (std::vector<std::string>{"Bob", "白云"}));
    EXPECT_EQ(sections[1].names, (std::vector<std::string>{"_x"}));

    const Sections mixed = ChineseString::sectionNames({"张三", "9班老师", "李四", "abc", "王五", "赵六", "#1"});
    ASSERT_EQ(keysOf(mixed), (std::vector<std::string>{"A", "L", "W", "Z", "#"}));
    EXPECT_EQ(mixed[3].names, (std::vector<std::string>{"张三", "赵六"}));
    // The keys of "#1" and "9班老师" start with no letter, so both land in "#".
    EXPECT_EQ(mixed[4].names, (std::vector<std::string>{"#1", "9班老师"}));
}

TEST(ChineseString, HashSectionOnlyWhenNeededUnlessAlwaysAsked)
{
    EXPECT_EQ(keysOf(ChineseString::sectionNames({"李四"})), (std::vector<std::string>{"L"}));
    // Passing true adds an empty "#" section even when no name needs it. Without it, an empty
    // input yields no sections at all.
    const Sections always = ChineseString::sectionNames({"李四"}, true);
    ASSERT_EQ(keysOf(always), (std::vector<std::string>{"L", "#"}));
    EXPECT_TRUE(always[1].names.empty());
    EXPECT_TRUE(ChineseString::sectionNames({}).empty());
}
