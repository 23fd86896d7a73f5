/*
 * Tests the NetWork request builder reached through the shared DataManager, checking each method's
 * HTTP method, endpoint, field order, tag and time-out, the file parts of uploads, which delegate
 * a reply reaches, and that class statistics are answered from a stored reply. Each test signs in
 * as a teacher, so signed-in calls start with accountId 100 and accountToken token-100, and a
 * RecordingDelegate gets every reply. A tag and time-out recorded with each delivery come from the
 * request object handed back, so each test checks what the request carried, not what the server
 * saw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/NetWork.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/FileManager.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// One delegate callback: finished tells success from failure, error is set only on failure, and
// tag and timeOut are copied from the request the callback received.
struct Delivery {
    bool finished = false;
    nlohmann::json reply;
    std::optional<net::Error> error;
    int64_t tag = 0;
    double timeOut = 0;
};

// A screen that takes both operations and keeps what arrived.
struct RecordingDelegate : NetWorkDelegate {
    std::vector<Delivery> deliveries;
    void doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) override {
        // A success records the parsed reply and no error.
        deliveries.push_back({true, reply, std::nullopt, request.tag, request.timeOutSeconds});
    }
    void doNetWorkFailed(const net::Error& error, const NetWorkRequest& request) override {
        // A failure records the error and a null reply.
        deliveries.push_back({false, nullptr, error, request.tag, request.timeOutSeconds});
    }
};

// Setup happens in the constructor: sign-in comes before the delegate is set, so the shared
// NetWork already exists when it is reached.
struct NetWorkTest : ::testing::Test {
    NetWorkTest() {
        app.signInAs(Role::Teacher);
        netWork().setDelegate(delegate);
    }
    NetWork& netWork() { return *DataManager::sharedManager().netWork; }
    // Copies the server's fields into an ordered vector, so comparisons check sending order as
    // well as content.
    Fields sent(const support::Fields& fields) { return {fields.begin(), fields.end()}; }

    AppHarness app;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

}  // namespace

TEST_F(NetWorkTest, FriendRequestOfTheAddFriendFormIsPostedExactly) {
    app.server.reply("sendFriendApply", {{"result", 1}, {"msg", "ok"}});
    // Content holding Chinese text and an ampersand must reach the server as one field, unchanged,
    // which shows the form body is encoded.
    netWork().sendFriendApplyWithFriendId(123, "op1", "我是王老师 & co");
    app.runUntilIdle();

    auto request = app.server.last("sendFriendApply");
    EXPECT_EQ(request.method, "POST");
    // The path is the endpoint name under /jx/api/.
    EXPECT_EQ(request.path, "/jx/api/sendFriendApply");
    EXPECT_TRUE(request.query.empty()) << "the token goes in the form, not the address";
    EXPECT_EQ(sent(request.form), (Fields{{"accountId", "100"},
                                          {"accountToken", "token-100"},
                                          {"friendId", "123"},
                                          {"operation", "op1"},
                                          {"content", "我是王老师 & co"}}));
    ASSERT_EQ(delegate->deliveries.size(), 1u);
    EXPECT_TRUE(delegate->deliveries[0].finished);
    // Tag 29 and a 10-second time-out are what this method sets; most other methods use 5 seconds.
    EXPECT_EQ(delegate->deliveries[0].tag, 29);
    EXPECT_EQ(delegate->deliveries[0].timeOut, 10);
    EXPECT_EQ(delegate->deliveries[0].reply["result"], 1);
}

// Every request method: its HTTP method, endpoint, fields in sending order, tag and time-out.
TEST_F(NetWorkTest, EveryEndpointSendsItsFieldsWithItsTagAndTimeOut) {
    struct Row {
        const char* name;
        std::function<void(NetWork&)> call;
        const char* method;
        const char* endpoint;
        Fields fields;  // the query of a GET, the form of a POST
        int64_t tag;
        double timeOut;
    };
    // The two sign-in fields that begin every signed-in request; with() adds a row's own fields
    // after them, in order. Rows for calls made before sign-in (register, login, check codes,
    // update check) list their fields without them.
    const Fields me{{"accountId", "100"}, {"accountToken", "token-100"}};
    auto with = [&](Fields more) {
        Fields all = me;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // queryAtteList sends today's date, so the expectation is formatted the same way at run time.
    const std::string today = fnd::DateFormatter::format(fnd::Date::now(), "yyyy-MM-dd");
    // Edge cases in the table: queryMessageList adds startTime as the last field only when a time
    // is given; sendProviderDeviceToken sends an empty deviceId, since no device token has arrived
    // in this test; values holding spaces, "&" and "=" (the QR code and the user name) must arrive
    // as one field each; the three updateAccount variants share tag 9 but differ in fields and
    // time-out (5 against 8); uploads such as addMessage and sendMessage use a 10-second time-out.
    const std::vector<Row> rows = {
        {"teacherRegist", [](NetWork& n) { n.teacherRegist("13800138000", "1234", "pw", "pw"); }, "POST", "regist",
         {{"mobile", "13800138000"}, {"code", "1234"}, {"password", "pw"}, {"passwordCheck", "pw"}, {"clientType", "2"}},
         46, 5},
        {"teacherLogin", [](NetWork& n) { n.teacherLogin("zb100", "pw"); }, "POST", "teacherLogin",
         {{"username", "zb100"}, {"password", "pw"}}, 1, 5},
        {"thirdLogin", [](NetWork& n) { n.thirdLoginopenId("oid", "昵称", "qq"); }, "POST", "thirdLogin",
         {{"openId", "oid"}, {"nickname", "昵称"}, {"type", "qq"}, {"clientType", "2"}}, 45, 5},
        {"accountThirdBind", [](NetWork& n) { n.accountThirdBind("oid", "wx"); }, "GET", "accountThirdBind",
         with({{"openId", "oid"}, {"type", "wx"}, {"clientType", "2"}}), 40, 5},
        {"thirdUnBind", [](NetWork& n) { n.thirdUnBind("oid", "wx"); }, "GET", "thirdUnbind",
         with({{"openId", "oid"}, {"type", "wx"}, {"clientType", "2"}}), 41, 5},
        {"sendProviderDeviceToken", [](NetWork& n) { n.sendProviderDeviceToken(); }, "POST", "updatePushDeviceId",
         with({{"appType", "1"}, {"deviceType", "2"}, {"deviceId", ""}}), 14, 5},
        {"checkUpdateVersion", [](NetWork& n) { n.checkUpdateVersion(); }, "GET", "checkUpdate",
         {{"deviceType", "2"}, {"type", "2"}}, 19, 5},
        {"queryStudentList", [](NetWork& n) { n.queryStudentList(12); }, "GET", "queryStudentList",
         with({{"classId", "12"}}), 3, 5},
        {"queryMessageList", [](NetWork& n) { n.queryMessageList(12, std::nullopt, 3, 20); }, "GET",
         "queryMessageList", with({{"classId", "12"}, {"type", "3"}, {"pagesize", "20"}}), 4, 5},
        {"queryMessageList with time", [](NetWork& n) { n.queryMessageList(12, "2016-03-01 08:00:00", 3, 20); },
         "GET", "queryMessageList",
         with({{"classId", "12"}, {"type", "3"}, {"pagesize", "20"}, {"startTime", "2016-03-01 08:00:00"}}), 4, 5},
        {"queryUpsMessageList", [](NetWork& n) { n.queryUpsMessageList(7, nullptr); }, "GET", "queryUpsMessageList",
         with({{"messageId", "7"}}), 26, 5},
        {"upsMessage", [](NetWork& n) { n.upsMessage(7, nullptr); }, "GET", "upsMessage", with({{"messageId", "7"}}),
         5, 5},
        {"cancleUpsMessage", [](NetWork& n) { n.cancleUpsMessage(7, nullptr); }, "GET", "cancleUpsMessage",
         with({{"messageId", "7"}}), 6, 5},
        {"reward", [](NetWork& n) { n.rewardMessId(7, nullptr, 2); }, "GET", "reward",
         with({{"messageId", "7"}, {"rewardType", "2"}, {"clientType", "2"}}), 66, 5},
        {"replyMessage", [](NetWork& n) { n.replyMessage("好", 7, 0, 55, "u1"); }, "POST", "replyMessage",
         with({{"messageId", "7"}, {"content", "好"}, {"unionCheck", "u1"}, {"clientType", "2"},
               {"targetAccountId", "55"}}),
         7, 5},
        {"updateAccount", [](NetWork& n) { n.updateAccount("新昵称"); }, "POST", "updateAccount",
         with({{"nickname", "新昵称"}, {"clientType", "2"}}), 9, 5},
        {"updateAccount1", [](NetWork& n) { n.updateAccount1("zb1"); }, "POST", "updateAccount",
         with({{"username", "zb1"}}), 9, 8},
        {"updateAccountRealName", [](NetWork& n) { n.updateAccountRealName("王芳"); }, "POST", "updateAccount",
         with({{"realname", "王芳"}}), 9, 8},
        {"findInstitutionByQcode", [](NetWork& n) { n.findInstitutionByQcodeWithStr("2:AB 12&x=1"); }, "GET",
         "findInstitutionByQcode", with({{"qCode", "2:AB 12&x=1"}}), 59, 5},
        {"queryAtteList", [](NetWork& n) { n.queryAtteList(12); }, "POST", "queryAtteList",
         with({{"classId", "12"}, {"startDate", today}}), 10, 5},
        {"atteNotice", [](NetWork& n) { n.atteNotice(12, "1,2", "1,0", "u2"); }, "POST", "atteNotice",
         with({{"classId", "12"}, {"atteIds", "1,2"}, {"atteResults", "1,0"}, {"unionCheck", "u2"}}), 11, 5},
        {"queryClassStatistics", [](NetWork& n) { n.queryClassStatistics(12, "2016-03-01"); }, "GET",
         "queryClassStatistics", with({{"classId", "12"}, {"date", "2016-03-01"}}), 25, 5},
        {"leaveNotice", [](NetWork& n) { n.leaveNotice(12, "3,4"); }, "POST", "leaveNotice",
         with({{"classId", "12"}, {"studentIds", "3,4"}}), 12, 5},
        {"addMessage range 1", [](NetWork& n) { n.addMessage(12, 3, 1, "9", "标题", "内容", {}, "u3"); }, "POST",
         "addMessage",
         with({{"classId", "12"}, {"type", "3"}, {"range", "1"}, {"unionCheck", "u3"}, {"title", "标题"},
               {"content", "内容"}}),
         13, 10},
        {"hideMessage", [](NetWork& n) { n.hideMessage(7); }, "GET", "hideMessage", with({{"messageId", "7"}}), 15, 5},
        {"canclehideMessage", [](NetWork& n) { n.canclehideMessage(7); }, "GET", "cancleHideMessage",
         with({{"messageId", "7"}}), 23, 5},
        {"cancleMessageOne", [](NetWork& n) { n.cancleMessageOne(7); }, "GET", "deleteMessage",
         with({{"messageId", "7"}}), 16, 5},
        {"replyhideMessage", [](NetWork& n) { n.replyhideMessage(8); }, "GET", "hideReplyMessage",
         with({{"replyId", "8"}}), 20, 5},
        {"canclehideReplyMessage", [](NetWork& n) { n.canclehideReplyMessage(8); }, "GET", "cancleHideReplyMessage",
         with({{"messageId", "8"}}), 21, 5},
        {"replydeleteMessage", [](NetWork& n) { n.replydeleteMessage(8); }, "GET", "deleteReplyMessage",
         with({{"replyId", "8"}}), 22, 5},
        {"modifyPassword", [](NetWork& n) { n.modifyPasswordWithold("a", "b", "b"); }, "GET", "modifyPassword",
         with({{"oldPassword", "a"}, {"password", "b"}, {"passwordCheck", "b"}, {"clientType", "2"}}), 17, 5},
        {"getAccountQCode", [](NetWork& n) { n.getAccountQCode(); }, "GET", "getAccountQCode", me, 39, 5},
        {"getAccountInfoByQCode", [](NetWork& n) { n.getAccountInfoByQCode("AB12"); }, "GET", "getAccountInfoByQCode",
         with({{"accountUnionCode", "AB12"}}), 37, 5},
        {"getMobileCheckCode", [](NetWork& n) { n.getMobileCheckCode("13800138000"); }, "GET", "getMobileCheckCode",
         {{"mobile", "13800138000"}}, 42, 5},
        {"getMobileCheckCodeForRegist", [](NetWork& n) { n.getMobileCheckCodeForRegistWithMobile("138", 5); }, "GET",
         "getMobileCheckCodeForRegist", {{"mobile", "138"}, {"expireMin", "5"}}, 63, 5},
        {"mobileUnbind", [](NetWork& n) { n.mobileUnbind("1234"); }, "GET", "mobileUnbind",
         with({{"code", "1234"}, {"clientType", "2"}}), 43, 5},
        {"mobileBind", [](NetWork& n) { n.mobileBind("138", "1234"); }, "GET", "mobileBind",
         with({{"mobile", "138"}, {"code", "1234"}, {"clientType", "2"}}), 44, 5},
        {"teacherFindPassword", [](NetWork& n) { n.teacherFindPassword("138", "1234"); }, "GET", "parentFindPassword",
         {{"mobile", "138"}, {"code", "1234"}}, 47, 5},
        {"getChatToken", [](NetWork& n) { n.getChatToken(); }, "GET", "getChatToken", me, 27, 5},
        {"sendMessage text", [](NetWork& n) { n.sendMessageWithTargetUnionCode("U9", 0, "你好", 0, "1", "", {}); },
         "POST", "sendMessage",
         with({{"targetId", "U9"}, {"msgType", "0"}, {"classify", "1"}, {"extra", ""}, {"clientType", "2"},
               {"content", "你好"}}),
         28, 10},
        {"queryMyFriendApply", [](NetWork& n) { n.queryMyFriendApply(); }, "GET", "queryMyFriendApply", me, 30, 5},
        {"queryMyFollowList", [](NetWork& n) { n.queryMyFollowList(); }, "GET", "queryMyFollowList", me, 31, 5},
        {"findAccount", [](NetWork& n) { n.findAccountWithUsername("王 &x=1"); }, "GET", "findAccount",
         with({{"username", "王 &x=1"}}), 32, 5},
        {"findAccountDetail", [](NetWork& n) { n.findAccountDetailWithOtherAccountId(55); }, "GET",
         "findAccountDetail", me, 33, 5},
        {"queryAccountGroupList", [](NetWork& n) { n.queryAccountGroupList(); }, "GET", "queryAccountGroupList", me,
         34, 5},
        {"queryGroupMemberList", [](NetWork& n) { n.queryGroupMemberListWithGroupId(66); }, "GET",
         "queryGroupMemberList", with({{"groupId", "66"}}), 35, 5},
        {"managerFriendShip", [](NetWork& n) { n.managerFriendShipWithFriendId(55, "1"); }, "POST",
         "managerFriendShip", with({{"friendId", "55"}, {"operate", "1"}}), 36, 10},
        {"mobileContacts", [](NetWork& n) { n.mobileContactsWithPhoneNumbers("138,139"); }, "GET", "mobileContacts",
         with({{"phoneNumbers", "138,139"}}), 38, 5},
        {"showMyInstitution", [](NetWork& n) { n.showMyInstitution(); }, "GET", "myInstitution", me, 60, 5},
        {"MyInstitutionWith", [](NetWork& n) { n.MyInstitutionWith("阳光"); }, "POST", "findInstitution",
         with({{"keyWord", "阳光"}}), 56, 5},
        {"joinInstitution", [](NetWork& n) { n.joinInstitutionWithInstitutionId(15, "加入"); }, "POST",
         "joinInstitution", with({{"institutionId", "15"}, {"reason", "加入"}}), 62, 5},
        {"cancelJoinInstitution", [](NetWork& n) { n.cancelJoinInstitutionWithInstitutionId(15); }, "POST",
         "cancelJoinInstitution", with({{"institutionId", "15"}}), 61, 5},
        {"checkIn", [](NetWork& n) { n.checkIn(); }, "GET", "checkIn", with({{"clientType", "2"}}), 64, 5},
        {"checkInResult", [](NetWork& n) { n.checkInResult(); }, "GET", "checkInResult", with({{"clientType", "2"}}),
         67, 5},
        {"getAccountInfo", [](NetWork& n) { n.getAccountInfo(); }, "GET", "getAccountInfo",
         with({{"clientType", "2"}}), 65, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The reply, the server log and the deliveries are reset on each pass, so counts and
        // deliveries belong to this row alone.
        app.server.reply(row.endpoint, {{"result", 1}});
        app.server.clearRequests();
        delegate->deliveries.clear();
        row.call(netWork());
        app.runUntilIdle();

        // Exactly one request per call; a retry or a duplicate send would fail here.
        ASSERT_EQ(app.server.count(row.endpoint), 1);
        auto request = app.server.last(row.endpoint);
        EXPECT_EQ(request.method, row.method);
        // A GET carries its fields in the query and an empty form; a POST the reverse.
        if (std::string(row.method) == "GET") {
            EXPECT_EQ(sent(request.query), row.fields);
            EXPECT_TRUE(request.form.empty());
        } else {
            EXPECT_EQ(sent(request.form), row.fields);
            EXPECT_TRUE(request.query.empty());
        }
        // The reply of {"result":1} must come back as one success carrying the row's tag and
        // time-out.
        ASSERT_EQ(delegate->deliveries.size(), 1u);
        EXPECT_TRUE(delegate->deliveries[0].finished);
        EXPECT_EQ(delegate->deliveries[0].tag, row.tag);
        EXPECT_EQ(delegate->deliveries[0].timeOut, row.timeOut);
    }
}

TEST_F(NetWorkTest, UploadsCarryTheirFilePartsAfterTheFields) {
    // A 4x4 black image; its width is checked after it is decoded again from the uploaded bytes.
    const gfx::Image picture = gfx::Image::filled({4, 4}, gfx::Color::black());
    struct Row {
        const char* name;
        std::function<void(NetWork&)> call;
        const char* endpoint;
        std::vector<std::string> formNames;
        std::vector<std::pair<std::string, std::string>> files;  // field, file name
        std::string contentType;
        int64_t tag;
        double timeOut;
    };
    const std::vector<uint8_t> bytes{1, 2, 3};
    // File names come from accountId 100 or the pupil id: addMessage names each image 100_i_i.png,
    // a message image 100.png, a voice 100.amr with audio/amr and an extra duration field, and a
    // pupil photo 31.png for studentId 31. With range 2, addMessage sends readerIds, which the
    // range-1 row of the previous test does not.
    const std::vector<Row> rows = {
        {"two images", [&](NetWork& n) { n.addMessage(12, 2, 2, "5,6", "t", "c", {picture, picture}, "u"); },
         "addMessage", {"accountId", "accountToken", "classId", "type", "range", "unionCheck", "readerIds", "title",
                        "content"},
         {{"files0", "100_0_0.png"}, {"files1", "100_1_1.png"}}, "image/png", 13, 10},
        {"image message", [&](NetWork& n) { n.sendMessageWithTargetUnionCode("U9", 1, "x", 0, "1", "", bytes); },
         "sendMessage", {"accountId", "accountToken", "targetId", "msgType", "classify", "extra", "clientType"},
         {{"files", "100.png"}}, "image/png", 28, 10},
        {"voice message", [&](NetWork& n) { n.sendMessageWithTargetUnionCode("U9", 2, "x", 4, "1", "", bytes); },
         "sendMessage",
         {"accountId", "accountToken", "targetId", "msgType", "classify", "extra", "clientType", "duration"},
         {{"files", "100.amr"}}, "audio/amr", 28, 10},
        {"own avatar", [&](NetWork& n) { n.updateAccountHead(bytes); }, "updateAccountHead",
         {"accountId", "accountToken", "clientType"}, {{"headPic", "100.png"}}, "image/png", 8, 8},
        {"pupil photo", [&](NetWork& n) { n.updateStudentHead(bytes, 31); }, "updateStudentHead",
         {"accountId", "accountToken", "studentId"}, {{"headPic", "31.png"}}, "image/png", 18, 8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        app.server.reply(row.endpoint, {{"result", 1}});
        app.server.clearRequests();
        delegate->deliveries.clear();
        row.call(netWork());
        app.runUntilIdle();

        auto request = app.server.last(row.endpoint);
        // Form names come in sending order, and file parts come after them as separate parts.
        EXPECT_EQ(request.form.names(), row.formNames);
        ASSERT_EQ(request.files.size(), row.files.size());
        // Each file part is checked by its position for field name, file name and content type.
        for (size_t i = 0; i < row.files.size(); ++i) {
            EXPECT_EQ(request.files[i].name, row.files[i].first);
            EXPECT_EQ(request.files[i].filename, row.files[i].second);
            EXPECT_EQ(request.files[i].contentType, row.contentType);
        }
        if (std::string(row.endpoint) == "addMessage") {
            // The first uploaded part must decode back to an image as wide as the one passed in.
            const std::string& png = request.files[0].bytes;
            EXPECT_EQ(gfx::Image::fromData({png.begin(), png.end()}).pixelWidth(), picture.pixelWidth());
        }
        ASSERT_EQ(delegate->deliveries.size(), 1u);
        EXPECT_EQ(delegate->deliveries[0].tag, row.tag);
        EXPECT_EQ(delegate->deliveries[0].timeOut, row.timeOut);
    }
}

TEST_F(NetWorkTest, RepliesReachOnlyTheDelegateOfThatMoment) {
    // A failure, a body that is not a JSON object and an error status reach doNetWorkFailed.
    app.server.enqueue("getChatToken", support::ScriptedReply::dropConnection());
    app.server.enqueue("getChatToken", support::ScriptedReply::json(nlohmann::json::array({1})));
    app.server.enqueue("getChatToken", support::ScriptedReply::status(500));
    for (int i = 0; i < 3; ++i) netWork().getChatToken();
    app.runUntilIdle();
    ASSERT_EQ(delegate->deliveries.size(), 3u);
    for (const auto& delivery : delegate->deliveries) {
        EXPECT_FALSE(delivery.finished);
        EXPECT_EQ(delivery.tag, 27);
    }

    // The screen that set itself last gets the reply; a screen that is gone gets nothing.
    app.server.reply("getChatToken", {{"result", 1}});
    auto second = std::make_shared<RecordingDelegate>();
    netWork().getChatToken();
    // The delegate is changed after the call but before the reply runs, and the new one gets it,
    // so the delegate is looked up when the reply arrives, not when the request is sent.
    netWork().setDelegate(second);
    app.runUntilIdle();
    EXPECT_EQ(delegate->deliveries.size(), 3u);
    ASSERT_EQ(second->deliveries.size(), 1u);
    EXPECT_TRUE(second->deliveries[0].finished);

    netWork().getChatToken();
    // After the only owner drops the delegate, the reply is delivered to no one and delegate() is
    // empty, so the test expects NetWork not to keep its delegate alive.
    second.reset();
    app.runUntilIdle();
    EXPECT_FALSE(netWork().delegate());

    // A delegate that takes neither operation is simply not called.
    auto silent = std::make_shared<NetWorkDelegate>();
    netWork().setDelegate(silent);
    netWork().getChatToken();
    app.runUntilIdle();
    // Six requests reached the server: three failures, then three single calls, none of them
    // answered from a stored reply.
    EXPECT_EQ(app.server.count("getChatToken"), 6);
}

TEST_F(NetWorkTest, StatisticsAreAnsweredFromTheStoredReplyOnceThereIsOne) {
    app.server.reply("queryClassStatistics", {{"result", 1}, {"returnResult", {{"attendRate", 90}}}});
    // The first reply (rate 90) is stored for class 12 on that date.
    netWork().queryClassStatistics(12, "2016-03-01");
    app.runUntilIdle();
    app.server.reply("queryClassStatistics", {{"result", 1}, {"returnResult", {{"attendRate", 10}}}});
    // Same class and date: the answer comes from the stored 90, and the new reply of 10 is never
    // fetched.
    netWork().queryClassStatistics(12, "2016-03-01");
    app.runUntilIdle();
    // A different date is not stored, so it goes to the server and gets 10; two server requests in
    // all.
    netWork().queryClassStatistics(12, "2016-03-02");
    app.runUntilIdle();

    EXPECT_EQ(app.server.count("queryClassStatistics"), 2);
    ASSERT_EQ(delegate->deliveries.size(), 3u);
    EXPECT_EQ(delegate->deliveries[1].reply["returnResult"]["attendRate"], 90);
    EXPECT_EQ(delegate->deliveries[2].reply["returnResult"]["attendRate"], 10);
    // The name of each stored file must not contain "token".
    for (const auto& name : fnd::FileManager::contentsOfDirectory(netWork().cachePath()))
        EXPECT_EQ(name.find("token"), std::string::npos);
}
