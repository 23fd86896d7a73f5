/*
 * Tests BaseModel filling a model's fields from a JSON dictionary through a local PupilModel, the
 * NullCast helpers that read null as zero, and that rows of four store entities persist when the
 * app is relaunched on the same file. PupilModel's field table links each key to a member of one
 * of three kinds (text, integer, raw JSON); that table is all BaseModel uses to set values.
 */
#include <gtest/gtest.h>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/FriendInfoModel.h"
#include "Classes/Message/MessageListModel.h"
#include "Classes/Message/MessageModel.h"
#include "Classes/Other/BaseModel.h"
#include "Classes/Other/NSNull+NullCast.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// A minimal BaseModel subclass with one field of each kind, so each conversion rule can be checked
// on its own.
class PupilModel : public BaseModel {
public:
    std::string stuName;
    int64_t stuId = 0;
    nlohmann::json replyList;

protected:
    const FieldTable& fieldTable() const override {
        // Built once, on the first call, and shared by every PupilModel; BaseModel finds fields
        // only through this table.
        static const FieldTable table = {textField("stuName", &PupilModel::stuName),
                                         integerField("stuId", &PupilModel::stuId),
                                         valueField("replyList", &PupilModel::replyList)};
        return table;
    }
};

}  // namespace

TEST(BaseModel, FillsKnownKeysAndSkipsTheRest) {
    // The string "42" is converted for the integer field, and a key with no field is ignored
    // without error. stringToSEL turns "stuName" into "setStuName:" by capitalising the first
    // letter and adding "set" and a colon.
    auto model = BaseModel::initContentWithDic<PupilModel>({{"stuName", "小明"}, {"stuId", "42"}, {"unknown", 1}});
    EXPECT_EQ(model.stuName, "小明");
    EXPECT_EQ(model.stuId, 42);
    EXPECT_EQ(BaseModel::stringToSEL("stuName"), "setStuName:");
}

TEST(BaseModel, NullsBecomeEmptyTextOrAnEmptyReplyList) {
    PupilModel model;
    model.stuName = "old";
    // Null overwrites even a value already set: text gets "", integer 0, and the raw-JSON field an
    // empty array instead of null.
    model.setAttributes({{"stuName", nullptr}, {"stuId", nullptr}, {"replyList", nullptr}});
    EXPECT_EQ(model.stuName, "");
    EXPECT_EQ(model.stuId, 0);
    EXPECT_EQ(model.replyList, nlohmann::json::array());
}

TEST(BaseModel, AKeyDifferingOnlyInItsFirstLetterStillArrives) {
    // "StuName" differs only in its first letter and so still fills stuName, while "stuname"
    // differs further on and is ignored. 3.9 is cut to 3. An array instead of an object leaves
    // every field at its default.
    auto model = BaseModel::initContentWithDic<PupilModel>({{"StuName", "小红"}, {"stuname", "x"}, {"stuId", 3.9}});
    EXPECT_EQ(model.stuName, "小红");
    EXPECT_EQ(model.stuId, 3);
    auto fromList = BaseModel::initContentWithDic<PupilModel>(nlohmann::json::array({1}));
    EXPECT_EQ(fromList.stuName, "");
}

TEST(NullCast, NullReadsAsZero) {
    EXPECT_EQ(NullCast::intValue(nullptr), 0);
    EXPECT_EQ(NullCast::floatValue(nullptr), 0.0f);
    EXPECT_EQ(NullCast::intValue("12"), 12);
    EXPECT_FLOAT_EQ(NullCast::floatValue(2.5), 2.5f);
}

// Inserts one row of each of the four entities, one of them by bare entity name, saves, then
// resets the manager and launches again on the same file to read them back.
TEST(ChatStore, RowsOfTheFourEntitiesSurviveARestart) {
    AppHarness app;
    {
        auto context = DataManager::sharedManager().context;
        auto row = context->insertNewObject<MessageModel>(MessageModel::kEntityName);
        row->setMessageType("0");
        row->setExtra("u7");
        row->setMyTimeNumb("zb100");
        row->setTextDate(fnd::Date(1700000000.5));
        row->setVoiceData({1, 2, 3});
        auto list = context->insertNewObject<MessageListModel>(MessageListModel::kEntityName);
        list->setAUnicode("u7");
        list->setIsRead("no");
        auto friendRow = context->insertNewObject<FriendInfoModel>(FriendInfoModel::kEntityName);
        friendRow->setAsType(1);
        friendRow->setANickname("小李");
        context->insertNewObject("MobileContactsModel")->setString("phoneName", "妈妈");
        context->save();
    }
    // a restart: a new delegate opens the same file
    DataManager::resetForTesting();
    app.launch();
    auto context = DataManager::sharedManager().context;
    auto rows = context->fetch<MessageModel>(store::FetchRequest(MessageModel::kEntityName));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->extra(), "u7");
    // The fractional half second must come back exactly, and the voice blob byte for byte.
    EXPECT_EQ(rows[0]->textDate().timeIntervalSince1970(), 1700000000.5);
    EXPECT_EQ(rows[0]->voiceData(), (store::Blob{1, 2, 3}));
    // hasSend was never set, so it must read back as null, not as a default value.
    EXPECT_TRUE(rows[0]->isNull("hasSend"));
    EXPECT_EQ(context->count(store::FetchRequest(MessageListModel::kEntityName)), 1);
    EXPECT_EQ(context->fetch<FriendInfoModel>(store::FetchRequest(FriendInfoModel::kEntityName))[0]->aNickname(), "小李");
    EXPECT_EQ(context->count(store::FetchRequest("MobileContactsModel")), 1);
}
