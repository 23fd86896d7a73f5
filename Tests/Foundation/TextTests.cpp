/*
 * Checks the text helpers on UTF-8 strings. Lengths and substrings are counted in UTF-16 units and
 * never split a surrogate pair, byte prefixes never split a character, trimming also removes the
 * ideographic space, and case changes apply to ASCII only. Percent encoding keeps only unreserved
 * characters, form bodies are sorted by key, and number parsing reads a numeric prefix, clamps to
 * the int64 range on overflow and treats "YES" as true.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Text.h"

namespace text = fnd::text;

TEST(Text, Utf16LengthCountsSurrogatePairsTwice) {
    struct Case {
        const char* text;
        size_t units;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"中一班", 3},             // CJK in the BMP: one unit each
        {"😀", 2},                 // outside the BMP: a surrogate pair
        {"老师😀好", 5},
        {"👨‍👩‍👧", 8},               // three people joined by two zero-width joiners
        {"é", 1},                  // precomposed
        {"e\xCC\x81", 2},          // e + combining acute
        {"\xFF\xFE" "a", 3},       // malformed bytes count one unit each
    };
    for (const auto& c : cases) EXPECT_EQ(text::utf16Length(c.text), c.units) << c.text;
}

TEST(Text, Utf16SubstringNeverSplitsAPair) {
    struct Case {
        const char* text;
        size_t start, length;
        const char* expected;
    };
    // Units in "老师😀好": 老 is 0, 师 is 1, the emoji is 2 and 3, and 好 is 4.
    const Case cases[] = {
        {"老师😀好", 0, 2, "老师"},
        {"老师😀好", 0, 3, "老师"},     // the emoji would be cut: left out
        {"老师😀好", 0, 4, "老师😀"},
        {"老师😀好", 3, 2, "好"},       // starts inside the pair
        {"老师😀好", 2, 2, "😀"},
        {"abc", 1, 100, "bc"},
        {"abc", 5, 1, ""},
        {"", 0, 3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::utf16Substring(c.text, c.start, c.length), c.expected)
            << c.text << " [" << c.start << ", +" << c.length << ")";
    }
    EXPECT_EQ(text::utf16Prefix("12345678901", 10), "1234567890");
}

TEST(Text, Utf8PrefixNeverSplitsACharacter) {
    struct Case {
        size_t maxBytes;
        const char* expected;
    };
    // 老 and 师 take 3 bytes each, the emoji 4, 好 3: 13 bytes.
    const Case cases[] = {
        {0, ""},
        {2, ""},              // inside 老
        {3, "老"},
        {5, "老"},            // inside 师
        {6, "老师"},
        {7, "老师"},          // after the emoji's first byte
        {9, "老师"},          // before its last byte
        {10, "老师😀"},
        {12, "老师😀"},
        {13, "老师😀好"},
        {100, "老师😀好"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::utf8Prefix("老师😀好", c.maxBytes), c.expected) << c.maxBytes;
}

TEST(Text, TrimAndAsciiCase) {
    EXPECT_EQ(text::trim("  \t张三\n\r\n"), "张三");
    EXPECT_EQ(text::trim("\u3000全角空格\u3000"), "全角空格");
    EXPECT_EQ(text::trim(" a b "), "a b");
    EXPECT_EQ(text::trim(" \n "), "");
    // Only ASCII letters change. é and É are multi-byte characters and pass through unchanged.
    EXPECT_EQ(text::toUpperASCII("abc中Zé"), "ABC中Zé");
    EXPECT_EQ(text::toLowerASCII("ABC中zÉ"), "abc中zÉ");
}

TEST(Text, PercentEncodingForFormsAndQueries) {
    struct Case {
        const char* raw;
        const char* encoded;
    };
    const Case cases[] = {
        {"abc-._~XYZ019", "abc-._~XYZ019"},
        {"a b", "a%20b"},
        {"a+b&c=d", "a%2Bb%26c%3Dd"},
        {"1,2,3", "1%2C2%2C3"},
        {"/?#%", "%2F%3F%23%25"},
        {"中", "%E4%B8%AD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::percentEncode(c.raw), c.encoded);
        EXPECT_EQ(text::percentDecode(c.encoded), c.raw);
    }
    // A lone "%2" with no second hex digit is kept as it is, and "+" stays "+" unless the second
    // argument asks for form decoding.
    EXPECT_EQ(text::percentDecode("a+b%2"), "a+b%2");
    EXPECT_EQ(text::percentDecode("a+b", true), "a b");
    // Pairs come out sorted by key, not in the order given, and the space in the value becomes %20
    // and not +.
    EXPECT_EQ(text::formBody({{"classId", "12"}, {"accountId", "3"}, {"content", "你好 &"}}),
              "accountId=3&classId=12&content=%E4%BD%A0%E5%A5%BD%20%26");
}

TEST(Text, SplitJoinReplace) {
    EXPECT_EQ(text::split("1,,2", ","), (std::vector<std::string>{"1", "", "2"}));
    // Splitting an empty string gives one empty field, and fields between repeated separators are
    // kept.
    EXPECT_EQ(text::split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(text::split("a--b", "--"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(text::join({"张三", "李四"}, ","), "张三,李四");
    EXPECT_EQ(text::join({}, ","), "");
    EXPECT_EQ(text::replaceAll("<ab cd>", " ", ""), "<abcd>");
}

TEST(Text, NumbersToTextAndBack) {
    struct Case {
        double value;
        const char* text;
    };
    // Negative zero prints as "0", and 1e15 prints in full, with no exponent.
    const Case cases[] = {{12, "12"}, {3.5, "3.5"}, {0.1, "0.1"}, {-2, "-2"}, {-0.0, "0"}, {1e15, "1000000000000000"}};
    for (const auto& c : cases) EXPECT_EQ(text::numberText(c.value), c.text);
    EXPECT_EQ(text::numberText(int64_t{9007199254740993}), "9007199254740993");

    struct Parse {
        const char* text;
        int64_t integer;
        double number;
        bool flag;
    };
    const Parse parses[] = {
        {"99", 99, 99, true},     {" -12abc", -12, -12, true}, {"3.75", 3, 3.75, true}, {"abc", 0, 0, false},
        {"", 0, 0, false},        {"YES", 0, 0, true},         {"no", 0, 0, false},     {"0", 0, 0, false},
        {"99999999999999999999", INT64_MAX, 1e20, true},
        // 20 digits that wrap an unsigned 64-bit number to small values when not saturated
        {"18446744073709551715", INT64_MAX, 1.8446744073709552e19, true},
        {"18446744073709551617", INT64_MAX, 1.8446744073709552e19, true},
        {"-18446744073709551617", INT64_MIN, -1.8446744073709552e19, true},
        {"9223372036854775807", INT64_MAX, 9.2233720368547758e18, true},
        {"9223372036854775808", INT64_MAX, 9.2233720368547758e18, true},
        {"-9223372036854775808", INT64_MIN, -9.2233720368547758e18, true},
        {"-9223372036854775807", -INT64_MAX, -9.2233720368547758e18, true},
    };
    for (const auto& p : parses) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(text::integerValue(p.text), p.integer);
        EXPECT_DOUBLE_EQ(text::doubleValue(p.text), p.number);
        EXPECT_EQ(text::boolValue(p.text), p.flag);
    }
}
