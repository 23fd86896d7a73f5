/*
 * Checks small text, list, colour, font, folder and address helpers, mostly by feeding edge inputs
 * and comparing against fixed expected outputs. The clock-dependent helper is driven through
 * fnd::Date::setNowForTesting. Folder work happens inside a TemporaryFolder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Other/NSArray+Extend.h"
#include "Classes/Other/NSObject+Extend.h"
#include "Classes/Other/NSString+Extend.h"
#include "Classes/Other/NSString+File.h"
#include "Classes/Other/NSString+Help.h"
#include "Classes/Other/NSString+Password.h"
#include "Classes/Other/UIColor+Extend.h"
#include "Classes/Other/UIFont+Extend.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/FileManager.h"
#include "Tests/Foundation/TemporaryFolder.h"

TEST(UnixTime, WholeSecondsWithTheFractionDropped)
{
    // All three instants fall in the same second, so getUnixTime must drop the fraction.
    // 1441072800.999999 stays 1441072800 and does not round up.
    for (double now : {1441072800.0, 1441072800.9, 1441072800.999999}) {
        fnd::Date::setNowForTesting(fnd::Date(now));
        EXPECT_EQ(NSString_Help::getUnixTime(), "1441072800") << now;
    }
    // Clears the fixed clock so later tests see real time.
    fnd::Date::setNowForTesting(std::nullopt);
}

TEST(TextSize, WrapsWithinTheWidthAndKeepsTheLinesThatFit)
{
    const auto font = gfx::Font::system(14);
    const std::string text = "班级通知：明天上午九点在操场集合，请家长为孩子准备好运动鞋和水杯，谢谢配合。";
    const double line = font.lineHeight();
    // Width and height of 1e6 leave room for a single line, and width 120 forces wrapping. A
    // height of 2.5 lines keeps only the two whole lines, and a height of 1 still reports one
    // line.
    auto oneLine = NSString_Help::sizeWithText(text, font, {1e6, 1e6});
    auto wrapped = NSString_Help::sizeWithText(text, font, {120, 1e6});
    auto twoLines = NSString_Help::sizeWithText(text, font, {120, line * 2.5});
    auto tooLow = NSString_Help::sizeWithText(text, font, {120, 1});

    EXPECT_NEAR(oneLine.height, line, 1);
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(wrapped.height, 3 * line);
    EXPECT_NEAR(twoLines.height, 2 * line, 1);
    EXPECT_NEAR(tooLow.height, line, 1);
    // sizeWithFont gives the same size as sizeWithText for the same text and bounds.
    EXPECT_EQ(NSString_Help::sizeWithFont(text, font, {120, 1e6}), wrapped);
    EXPECT_EQ(NSString_Help::sizeWithText("", font, {120, 1e6}), (gfx::Size{0, 0}));
}

TEST(Digests, Sha1AndMd5AsLowerCaseHex)
{
    EXPECT_EQ(NSString_Password::sha1(""), "da65b2d789c8e4755ffccaefdd482ef14ac16e40");
    EXPECT_EQ(NSString_Password::sha1("abc"), "a9d6c8324dd7c13bf798e82164c14c0bfe27f39f");
    // sha1 hashes the whole std::string, embedded zero byte included. md5 below is expected to
    // stop at that byte instead.
    EXPECT_EQ(NSString_Password::sha1(std::string("a\0b", 3)), "4a32491861bc2fe01d381e57e46a5bd0d6240ac4");  // all bytes, not sha1("a")
    EXPECT_EQ(NSString_Password::sha1("班级"), "7bcbfc6265ab8da98a62ffe0b8e1334dedee76b4");  // UTF-8 bytes
    EXPECT_EQ(NSString_Password::md5(std::string("a\0b", 3)), "0c9669ec677a29edba9daea8a68227df");   // up to the zero
}

TEST(TextDate, SecondsSince1970KeepWholeSecondPrecision)
{
    // Text that parses as a number gives that many seconds since 1970, with the fraction kept.
    // Text that does not parse gives 0.
    EXPECT_EQ(NSString_Extend::date("1441072800").timeIntervalSince1970(), 1441072800);
    EXPECT_EQ(NSString_Extend::date("1441072800.5").timeIntervalSince1970(), 1441072800.5);
    EXPECT_EQ(NSString_Extend::date("abc").timeIntervalSince1970(), 0);
}

TEST(ListText, DescriptionsJoinedByCommas)
{
    // Each element is written as text and the results are joined by commas with no spaces. An
    // empty list gives an empty string.
    EXPECT_EQ(NSArray_Extend::string(std::vector<int>{1, 22, 333}), "1,22,333");
    EXPECT_EQ(NSArray_Extend::string(std::vector<double>{2.5}), "2.5");
    EXPECT_EQ(NSArray_Extend::string(std::vector<std::string>{"12", "小明"}), "12,小明");
    EXPECT_EQ(NSArray_Extend::string(std::vector<int>{}), "");
}

TEST(ListSets, SameElementsIntersectionAndDifference)
{
    using namespace NSArray_Extend;
    const std::vector<int> list{1, 2, 2, 3, 1};
    const std::vector<int> other{2, 4};
    // Order and repeats are ignored, so {1,2,2,3,1} matches {3,2,1}. It does not match {1,2},
    // which has no 3.
    EXPECT_TRUE(compareIgnoreObjectOrderWithArray(list, std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(compareIgnoreObjectOrderWithArray(list, std::vector<int>{1, 2}));

    // The intersection keeps the first list's elements in order, repeats included, so both 2s
    // survive. A null other list, or an empty first list, gives no value at all rather than an
    // empty vector.
    EXPECT_EQ(arrayForIntersectionWithOtherArray(list, &other), (std::vector<int>{2, 2}));
    EXPECT_FALSE(arrayForIntersectionWithOtherArray(list, nullptr).has_value());
    EXPECT_FALSE(arrayForIntersectionWithOtherArray(std::vector<int>{}, &other).has_value());

    const std::vector<int> ones{1};
    // Subtracting {1} removes both 1s and leaves 2,2,3. A null list returns the input unchanged.
    EXPECT_EQ(arrayForMinusWithOtherArray(list, &ones), (std::vector<int>{2, 2, 3}));  // every repetition goes
    EXPECT_EQ(arrayForMinusWithOtherArray(list, nullptr), list);
}

TEST(HexColour, PairsOverTwoHundredFiftyFive)
{
    struct Case {
        const char* text;
        int r, g, b;
    };
    // Each pair of digits is read as hex in 0-255, so "80" is 128. "FF80" has no blue pair, so
    // blue is 0, and "FG" reads only "F", giving 15.
    const Case cases[] = {
        {"FF8000", 255, 128, 0}, {"ff8000", 255, 128, 0}, {"33a1c9", 51, 161, 201},
        {"FF80", 255, 128, 0},   // a missing pair reads 0
        {"FG8000", 15, 128, 0},  // a pair reads as far as its hex digits go
        {"", 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIColor_Extend::colorWithHexColorString(c.text), gfx::Color::rgb255(c.r, c.g, c.b)) << c.text;
    // The optional second argument sets alpha.
    EXPECT_EQ(UIColor_Extend::colorWithHexColorString("FF8000", 0.5).a, 0.5);
}

TEST(NamedFonts, OnlyInstalledFonts)
{
    // fontNamed returns a font only when that family is installed. The two fixed-family helpers
    // return nullopt here because their fonts are not available.
    EXPECT_TRUE(UIFont_Extend::fontNamed("WenQuanYi Micro Hei", 15).has_value());
    EXPECT_FALSE(UIFont_Extend::microsoftYaHeiFontOfSize(15).has_value());
    EXPECT_FALSE(UIFont_Extend::songTypefaceFontOfSize(15).has_value());
}

TEST(Folders, SubFolderMadeWithItsParentsOnce)
{
    TemporaryFolder root;
    // The nested "voice/2015" is made together with its parent in one call. A second call returns
    // the same path instead of failing.
    auto path = NSString_File::createSubFolder(root.path, "voice/2015");
    EXPECT_EQ(path, root.path + "/voice/2015");
    bool isDirectory = false;
    EXPECT_TRUE(fnd::FileManager::fileExists(path, &isDirectory) && isDirectory);
    EXPECT_EQ(NSString_File::createSubFolder(root.path, "voice/2015"), path);

    // address must print a pointer the way %p does, so the expected text is built with snprintf
    // from the same address.
    int object = 0;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%p", static_cast<void*>(&object));
    EXPECT_EQ(NSObject_Extend::address(&object), expected);
}
