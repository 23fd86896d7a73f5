// The class message records read from reply dictionaries and turned back into dictionaries.

#include <gtest/gtest.h>

#include "Classes/Notice/BaseModel1.h"

namespace {

using nlohmann::json;

// Checks how BaseModel1, replyModel and model read reply dictionaries. Each field takes its
// declared type whatever JSON type arrives, and nested reply and picture lists become typed
// records. dictionary() writes back what was read. Absent or null lists read as empty but are not
// written back, and the poster token is dropped. A reply's kind comes from cmcType and cmcRootId,
// and a list reply's rows from returnResult.
TEST(NoticeRecords, ValuesConvertToTheFieldTypes) {
    struct Case {
        const char* what;
        json value;
        OptionalText asText;
        OptionalNumber asNumber;
    };
    // Text fields take numbers as decimal text, so 12.0 becomes "12". Number fields parse numeric
    // text and give 0 for other text. Null, arrays and objects leave both fields unset.
    const std::vector<Case> cases = {
        {"integer", 12, "12", 12},
        {"whole float", 12.0, "12", 12},
        {"numeric text", "12", "12", 12},
        {"other text", "七", "七", 0},
        {"null", nullptr, std::nullopt, std::nullopt},
        {"list", json::array({1}), std::nullopt, std::nullopt},
        {"dictionary", json::object({{"a", 1}}), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BaseModel1 message = BaseModel1::initWithDictionary({{"cmId", c.value}, {"aId", c.value}});
        EXPECT_EQ(message.cmId, c.asText);
        EXPECT_EQ(message.aId, c.asNumber);
    }
    // A missing key leaves the field unset rather than empty.
    EXPECT_FALSE(BaseModel1::initWithDictionary(json::object()).cmId);
}

TEST(NoticeRecords, NumericIdsOfRepliesMatchTheirMessage) {
    BaseModel1 message = BaseModel1::initWithDictionary(
        {{"cmId", "8004"},
         {"replyList", {{{"cmcId", "9501"}, {"cmcMessageId", 8004}, {"cmcCreatorId", 2001}}, "not a reply"}},
         {"picList", {{{"cmpUrlSmall", "/a.png"}, {"cmpOrder", 0}}}}});
    ASSERT_EQ(message.replies().size(), 1u);  // an element that is no dictionary is left out
    // The reply's numeric message id 8004 becomes the text "8004" and so equals the message's
    // cmId. The text cmcId "9501" becomes a number.
    EXPECT_EQ(message.replies()[0].cmcMessageId, message.cmId);
    EXPECT_EQ(message.replies()[0].cmcCreatorId, "2001");
    EXPECT_EQ(message.replies()[0].cmcId, 9501);
    ASSERT_EQ(message.photos().size(), 1u);
    EXPECT_EQ(message.photos()[0].cmpOrder, "0");
}

TEST(NoticeRecords, AbsentListsReadEmptyAndStayAbsent) {
    BaseModel1 message = BaseModel1::initWithDictionary({{"cmId", "1"}, {"replyList", nullptr}});
    EXPECT_TRUE(message.replies().empty());
    EXPECT_TRUE(message.photos().empty());
    // The null replyList is not written back, so only cmId remains.
    EXPECT_EQ(message.dictionary(), json({{"cmId", "1"}}));
}

TEST(NoticeRecords, ADictionaryRoundTripKeepsEverything) {
    // Quotes, emoji, unknown nested keys and a non-dictionary reader entry must all survive. The
    // mapping must not add derived keys.
    const json received = {{"cmId", "8004"},
                           {"cmSchoolId", 101},
                           {"cmTitle", "秋游 \"照片\" 🍂"},
                           {"cmCreateTime", "2016-03-05 08:07:09"},
                           {"aId", 1001},
                           {"upsList", {{{"aId", 2001}, {"aNickname", "子涵妈妈"}, {"nested", {{"x", 1}}}}}},
                           {"readerList", {{{"stuId", 7}}, 3}},
                           {"replyList", {{{"cmcId", 1}, {"cmcContent", "好"}, {"cmcRootId", "9"}}}},
                           {"picList", {{{"cmpUrlSmall", "/s.png"}, {"cmpUrlOriginal", "/o.png"}}}}};
    BaseModel1 message = BaseModel1::initWithDictionary(received);
    EXPECT_EQ(message.dictionary(), received);
    EXPECT_EQ(BaseModel1::initWithDictionary(message.dictionary()), message);
    EXPECT_FALSE(message.dictionary().contains("dcmCreateTime"));
}

TEST(NoticeRecords, ThePostersTokenIsNotKept) {
    BaseModel1 message = BaseModel1::initWithDictionary({{"cmId", "1"}, {"aToken", "secret-token"}});
    EXPECT_FALSE(message.dictionary().contains("aToken"));
}

TEST(NoticeRecords, ReplyKinds) {
    // cmcType 1, as text or number, is a system notice whatever the root. Type 0 is an answer with
    // a root id and plain without one.
    EXPECT_EQ(replyModel::mapper().record({{"cmcType", "1"}, {"cmcRootId", "3"}}).kind(), replyModel::Kind::SystemNotice);
    EXPECT_EQ(replyModel::mapper().record({{"cmcType", 1}}).kind(), replyModel::Kind::SystemNotice);
    EXPECT_EQ(replyModel::mapper().record({{"cmcType", "0"}, {"cmcRootId", "3"}}).kind(), replyModel::Kind::Answer);
    EXPECT_EQ(replyModel::mapper().record({{"cmcType", "0"}}).kind(), replyModel::Kind::Plain);
}

TEST(NoticeRecords, AListReplyWithoutRowsReadsEmpty) {
    // A missing or null returnResult gives no rows rather than failing.
    EXPECT_TRUE(model::mapper().record({{"result", 1}}).rows().empty());
    EXPECT_TRUE(model::mapper().record({{"returnResult", nullptr}}).rows().empty());
    EXPECT_EQ(model::mapper().record({{"returnResult", {{{"cmId", "1"}}, {{"cmId", "2"}}}}}).rows().size(), 2u);
}

}  // namespace
