/*
 * Checks firstLetterOfHanzi, which maps one UTF-16 code unit to the lower-case initial of its
 * Mandarin reading, and checks the table behind it. Code units from 0x4E00 to 0x9FA5 take their
 * letter from hanziInitialTable. The boundary test expects any other code unit to come back as its
 * low byte, so ASCII passes through unchanged. The last test walks the whole table to check its
 * length and that each entry is a letter or '#'.
 */
#include "Classes/Other/pinyinFirstLetter.h"

#include <gtest/gtest.h>

#include <cstring>

// Each surname is checked on its own, so one wrong entry does not hide the others. The list spans
// many initials, including the vowel-led a, e and o.
TEST(PinyinFirstLetter, CommonSurnames)
{
    struct Case {
        char16_t hanzi;
        char letter;
    };
    const Case cases[] = {
        {u'王', 'w'}, {u'李', 'l'}, {u'张', 'z'}, {u'刘', 'l'}, {u'陈', 'c'}, {u'杨', 'y'}, {u'黄', 'h'},
        {u'赵', 'z'}, {u'吴', 'w'}, {u'周', 'z'}, {u'徐', 'x'}, {u'孙', 's'}, {u'马', 'm'}, {u'朱', 'z'},
        {u'胡', 'h'}, {u'郭', 'g'}, {u'何', 'h'}, {u'高', 'g'}, {u'林', 'l'}, {u'罗', 'l'}, {u'郑', 'z'},
        {u'梁', 'l'}, {u'宋', 's'}, {u'谢', 'x'}, {u'唐', 't'}, {u'韩', 'h'}, {u'冯', 'f'}, {u'邓', 'd'},
        {u'曹', 'c'}, {u'彭', 'p'}, {u'欧', 'o'}, {u'安', 'a'}, {u'鄂', 'e'}, {u'牛', 'n'}, {u'阮', 'r'},
        {u'柯', 'k'}, {u'钱', 'q'}, {u'白', 'b'}, {u'江', 'j'},
    };
    // Streaming unsigned(c.hanzi) in hex makes a failure name the code point whose letter was
    // wrong.
    for (const auto& c : cases)
        EXPECT_EQ(firstLetterOfHanzi(c.hanzi), c.letter) << std::hex << unsigned(c.hanzi);
}

// Characters with several readings hold one fixed letter.
TEST(PinyinFirstLetter, CharactersWithSeveralReadings)
{
    struct Case {
        char16_t hanzi;
        char letter;
    };
    // The table stores only one reading per character, so these cases pin which reading it holds,
    // for example 'z' for 长 and 'x' for 行.
    const Case cases[] = {
        {u'丁', 'd'}, {u'七', 'q'}, {u'乐', 'l'}, {u'二', 'e'}, {u'仇', 'c'}, {u'区', 'q'}, {u'单', 'd'},
        {u'曾', 'c'}, {u'查', 'c'}, {u'沈', 's'}, {u'行', 'x'}, {u'解', 'j'}, {u'重', 'z'}, {u'长', 'z'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstLetterOfHanzi(c.hanzi), c.letter) << std::hex << unsigned(c.hanzi);
}

TEST(PinyinFirstLetter, BoundariesAndOtherCodeUnits)
{
    // These are both ends of the range: 0x4E00 is index 0, and 0x9FA5 is index 0x9FA5 - 0x4E00 =
    // 20901, the last of the 20902 entries counted below.
    EXPECT_EQ(firstLetterOfHanzi(0x4E00), 'y');  // 一, first entry
    EXPECT_EQ(firstLetterOfHanzi(0x9FA5), 'y');  // 龥, last entry
    // Past the table only the low byte is kept, read as a signed char: 0xA6 is 166, and 166 - 256
    // = -90. Likewise 0x4DFF keeps 0xFF, which reads as -1.
    EXPECT_EQ(firstLetterOfHanzi(0x9FA6), -90);  // just past the table: low byte 0xA6
    EXPECT_EQ(firstLetterOfHanzi(0x4DFF), -1);   // just before it: low byte 0xFF
    EXPECT_EQ(firstLetterOfHanzi(u'A'), 'A');
    EXPECT_EQ(firstLetterOfHanzi(u'z'), 'z');
    EXPECT_EQ(firstLetterOfHanzi(u'7'), '7');
    EXPECT_EQ(firstLetterOfHanzi(u'_'), '_');
    // Outside the table only the low byte counts, so the full-width U+FF21 yields 0x21 and not
    // 'A'.
    EXPECT_EQ(firstLetterOfHanzi(0xFF21), 0x21);  // full-width Ａ: its low byte, "!"
}

// A character with no Mandarin reading in the source files under "#".
TEST(PinyinFirstLetter, CharacterWithoutReadingIsHash)
{
    // This is one of the ten '#' entries counted in the last test.
    EXPECT_EQ(firstLetterOfHanzi(0x5159), '#');  // 兙, decagram
}

TEST(PinyinFirstLetter, TableHoldsOneLetterPerIdeograph)
{
    // strlen equal to the declared size means no zero byte sits inside the table and the
    // terminator comes right after the last entry.
    ASSERT_EQ(std::strlen(hanziInitialTable), hanziInitialTableSize);
    int letters = 0, unknown = 0;
    for (std::size_t k = 0; k < hanziInitialTableSize; ++k) {
        const char c = hanziInitialTable[k];
        if (c >= 'a' && c <= 'z') ++letters;
        else if (c == '#') ++unknown;
        else ADD_FAILURE() << "entry " << k << " is " << int(c);
    }
    // 20902 = 0x9FA5 - 0x4E00 + 1, one entry for each code unit in the range; any other byte fails
    // with its index.
    EXPECT_EQ(unknown, 10);
    EXPECT_EQ(letters + unknown, 20902);
}
