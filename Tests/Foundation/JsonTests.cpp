/*
 * Checks the JSON helpers that read typed values out of replies built with nlohmann::json. Each
 * reader turns every kind of value into its type with a fallback of zero, empty or false instead
 * of throwing. Arrays and objects are read by reference where the reply owns them and moved out of
 * temporaries. Parsing returns an empty optional for malformed text and for nesting past
 * kMaxDepth, and numbers too large for 64 bits saturate.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Json.h"

namespace json = fnd::json;
using Value = nlohmann::json;

TEST(JsonReading, EachKindOfValueReadAsEachType) {
    const Value reply = Value::parse(R"({
        "aId": 12, "big": 9007199254740993, "score": 3.5, "whole": 2.0,
        "code": "99", "name": "中一班", "null": null, "yes": true,
        "list": [1, 2], "object": {"a": 1}, "negative": -4.9
    })");
    struct Case {
        const char* key;
        std::string text;
        int64_t integer;
        double number;
        bool flag;
    };
    const Case cases[] = {
        {"aId", "12", 12, 12, true},
        {"big", "9007199254740993", 9007199254740993, 9007199254740992.0, true},
        {"score", "3.5", 3, 3.5, true},
        {"whole", "2", 2, 2, true},
        {"code", "99", 99, 99, true},
        {"name", "中一班", 0, 0, false},
        {"null", "", 0, 0, false},
        {"missing", "", 0, 0, false},
        {"yes", "1", 1, 1, true},
        {"list", "", 0, 0, false},
        {"object", "", 0, 0, false},
        {"negative", "-4.9", -4, -4.9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(json::text(reply, c.key), c.text);
        EXPECT_EQ(json::integer(reply, c.key), c.integer);
        EXPECT_DOUBLE_EQ(json::number(reply, c.key), c.number);
        EXPECT_EQ(json::boolean(reply, c.key), c.flag);
    }
    EXPECT_EQ(json::array(reply, "list"), Value::array({1, 2}));
    // Asking for an array where the value is an object, or is null, gives an empty array and not
    // an exception.
    EXPECT_EQ(json::array(reply, "object"), Value::array());
    EXPECT_EQ(json::array(reply, "null"), Value::array());
    EXPECT_EQ(json::object(reply, "object"), Value({{"a", 1}}));
    EXPECT_EQ(json::object(reply, "list"), Value::object());
}

// A list or dictionary held by a reply is read where it is (a roster of a thousand pupils is
// not copied to be walked); one from a temporary is moved out before the temporary goes.
TEST(JsonReading, ListsAndDictionariesAreReadInPlace) {
    const Value reply = {{"returnResult", Value::array({{{"stuId", 1}}, {{"stuId", 2}}})},
                         {"dic", {{"a", 1}}}, {"text", "x"}};
    // The address checks prove that no copy is made: the result is the reply's own element.
    EXPECT_EQ(&json::array(reply, "returnResult"), &reply["returnResult"]);
    EXPECT_EQ(&json::object(reply, "dic"), &reply["dic"]);
    EXPECT_EQ(&json::array(reply["returnResult"]), &reply["returnResult"]);
    EXPECT_EQ(json::array(reply, "text"), Value::array());
    EXPECT_EQ(json::object(reply, "missing"), Value::object());

    auto makeReply = [&] { return reply; };
    int64_t sum = 0;
    // The temporary reply would be destroyed before the loop body runs, so the overload for
    // temporaries must return the array by value, moved out.
    for (const auto& row : json::array(makeReply(), "returnResult")) sum += json::integer(row, "stuId");
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(json::object(makeReply(), "dic"), Value({{"a", 1}}));
    EXPECT_EQ(json::array(Value("no list")), Value::array());
}

TEST(JsonReading, NonObjectsAndHugeNumbersNeverThrow) {
    for (const Value& notAnObject : {Value(), Value(3), Value("x"), Value::array({1})}) {
        EXPECT_TRUE(json::field(notAnObject, "result").is_null());
        EXPECT_EQ(json::integer(notAnObject, "result"), 0);
        EXPECT_EQ(json::text(notAnObject, "msg"), "");
    }
    // Doubles beyond the int64 range and unsigned values above INT64_MAX clamp to the nearest
    // limit instead of wrapping or throwing.
    EXPECT_EQ(json::integer(Value(1e300)), INT64_MAX);
    EXPECT_EQ(json::integer(Value(-1e300)), INT64_MIN);
    EXPECT_EQ(json::integer(Value(18446744073709551615ull)), INT64_MAX);
}

TEST(JsonReading, ParsingReportsBadTextInsteadOfThrowing) {
    EXPECT_EQ(json::parse(R"({"result":1})"), Value({{"result", 1}}));
    EXPECT_EQ(json::parse("[1]"), Value::array({1}));
    EXPECT_FALSE(json::parse("").has_value());
    EXPECT_FALSE(json::parse("<html>").has_value());
    EXPECT_FALSE(json::parse(R"({"result":1)").has_value());
    // The byte 0xFF can never appear in UTF-8, so a string holding it is refused.
    EXPECT_FALSE(json::parse("\"\xFF\"").has_value()) << "invalid UTF-8";
    EXPECT_TRUE(json::parseObject(R"({"result":1})").has_value());
    // parseObject accepts only an object at the top level, so valid arrays and numbers are
    // refused.
    EXPECT_FALSE(json::parseObject("[1]").has_value());
    EXPECT_FALSE(json::parseObject("1").has_value());
}

// Text from a server or a peer that could stop the app if it were read as it comes.
TEST(JsonReading, HostileTextIsRefusedLikeMalformedText) {
    // Builds depth copies of open, then inner, then depth copies of close. If close is empty, the
    // text is left unclosed.
    auto nested = [](int depth, const std::string& open, const std::string& close, const std::string& inner) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += inner;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"arrays as deep as allowed", nested(json::kMaxDepth, "[", "]", "1"), true},
        {"objects as deep as allowed", nested(json::kMaxDepth, R"({"a":)", "}", "1"), true},
        {"arrays one level deeper", nested(json::kMaxDepth + 1, "[", "]", "1"), false},
        {"objects one level deeper", nested(json::kMaxDepth + 1, R"({"a":)", "}", "1"), false},
        {"an array nested 100,000 deep", nested(100000, "[", "]", ""), false},
        {"deep nesting inside a reply", R"({"result":1,"returnResult":)" + nested(100000, "[", "]", "") + "}",
         false},
        {"deep nesting left open", nested(100000, "[", "", ""), false},
        {"20,000 empty lists side by side", "[" + [] {
             std::string lists;
             for (int i = 0; i < 20000; ++i) lists += "[],";
             return lists;
         }() + "[]]", true},
        {"a number too large for 64 bits", "123456789012345678901234567890", true},
        {"a number past any double", "1e99999", false},
        {"text after the value", R"({"result":1} [)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = json::parse(c.text);
        EXPECT_EQ(parsed.has_value(), c.accepted);
        if (parsed) {
            // Anything accepted is at most kMaxDepth deep, so recursive copy and dump stay within
            // the stack.
            Value copy = *parsed;  // copies and writes recurse: they must still work
            EXPECT_EQ(copy, *parsed);
            EXPECT_FALSE(copy.dump().empty());
        }
    }
    // Going deeper inside a value that closes again does not count twice.
    std::string siblings = "[" + nested(json::kMaxDepth - 1, "[", "]", "1") + "," +
                           nested(json::kMaxDepth - 1, "[", "]", "2") + "]";
    // Each sibling reaches kMaxDepth in total: one outer level plus kMaxDepth - 1 levels. Depth is
    // the current nesting, not a running total.
    EXPECT_TRUE(json::parse(siblings).has_value());
    // The object adds one level to kMaxDepth arrays, giving kMaxDepth + 1, so it is refused.
    EXPECT_FALSE(json::parseObject(R"({"a":)" + nested(json::kMaxDepth, "[", "]", "") + "}").has_value());
}
