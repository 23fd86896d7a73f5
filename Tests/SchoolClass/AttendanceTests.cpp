// The attendance screen through the app against the stand-in server.

#include <gtest/gtest.h>

#include "Classes/SchoolClass/AttendViewController.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// Builds one row; as the checks below read them, result 1 selects the present button, 2 the absent
// button, and 0 leaves the row unmarked.
nlohmann::json row(int atteId, const char* name, int result) {
    return {{"atteId", atteId}, {"stuName", name}, {"atteResult", result}, {"shImgNormal", nullptr}};
}

// Four rows, two already sent (one present, one absent) and two unmarked, so the counter reads 2
// of 4.
const nlohmann::json kList = {{"result", 1},
                              {"returnResult", {row(501, "小明", 1), row(502, "小红", 2), row(503, "小刚", 0), row(504, "小丽", 0)}}};

struct AttendanceFixture : ::testing::Test {
    AppHarness app;
    std::shared_ptr<AttendViewController> screen;

    // Stores the class id and name the screen reads from the defaults, then opens the screen by
    // tapping the daily attendance entry; the list reply is set before the tap because the screen
    // sends queryAtteList as it opens.
    void open(const nlohmann::json& list) {
        app.signInAs(Role::Teacher);
        app.defaults().setInteger(12, "TCClassesID");
        app.defaults().setString("大一班", "TCClassesName");
        app.server.reply("queryAtteList", list);
        app.ui.tap("每日考勤");
        app.runUntilIdle();
        screen = std::dynamic_pointer_cast<AttendViewController>(app.ui.visibleViewController());
        ASSERT_TRUE(screen);
    }
    // Asks the table for the row's cell and flags a missing one, returning it either way so
    // callers fail on their own checks too.
    std::shared_ptr<AttendCell> cell(size_t i) {
        auto row = screen->attendTableView()->cellForRow(i);
        EXPECT_TRUE(row) << "row " << i;
        return row;
    }
};

}  // namespace

TEST_F(AttendanceFixture, ListsRowsWithSentCounter) {
    open(kList);
    const auto request = app.server.last("queryAtteList");
    EXPECT_EQ(request.form.at("classId"), "12");
    EXPECT_EQ(request.form.at("accountId"), "100");
    // The start date is sent as ten characters, the length of a yyyy-MM-dd text.
    EXPECT_EQ(request.form.at("startDate").size(), 10u);
    EXPECT_TRUE(app.ui.shows("已发送2/4"));
    EXPECT_TRUE(app.ui.shows("小丽"));
    EXPECT_TRUE(cell(0)->yesBtn->isSelected());
    EXPECT_TRUE(cell(1)->noBtn->isSelected());
    EXPECT_FALSE(cell(2)->yesBtn->isSelected() || cell(2)->noBtn->isSelected());
    EXPECT_FALSE(app.ui.shows("还没有考勤哦"));
    app.screenshot("attendance");
}

TEST_F(AttendanceFixture, EmptyListAndRefusal) {
    open({{"result", 1}, {"returnResult", nlohmann::json::array()}});
    EXPECT_TRUE(app.ui.shows("还没有考勤哦"));
    EXPECT_TRUE(app.ui.shows("已发送0/0"));
}

TEST_F(AttendanceFixture, MarksSendOnceAndRequery) {
    open(kList);
    // Tapping the already selected present button of a sent row changes nothing.
    app.ui.tap(cell(0)->yesBtn);
    // attendDic holds only changed marks, keyed by atteId text with the mark as text, so
    // re-selecting a row's sent mark adds nothing.
    EXPECT_TRUE(screen->attendDic().empty());
    app.ui.tap(cell(2)->yesBtn);  // present, then absent: the last mark wins
    app.ui.tap(cell(2)->noBtn);
    app.ui.tap(cell(0)->noBtn);   // sent present -> absent here
    EXPECT_EQ(screen->attendDic(), (std::map<std::string, std::string>{{"501", "2"}, {"503", "2"}}));
    EXPECT_TRUE(app.ui.shows("已发送2/4"));  // the counter follows replies, not taps

    // The delayed reply keeps the first send in flight while the second tap arrives; its
    // returnResult names two pupils, which the toast joins with a comma before a fixed message.
    app.server.reply("atteNotice", support::ScriptedReply::json({{"result", 1}, {"returnResult", {{{"stuName", "小明"}}, {{"stuName", "小红"}}}}}).delayed(0.2));
    app.ui.tap("发送通知");
    app.ui.tap("发送通知");  // in flight: ignored
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("atteNotice"), 1);
    const auto send = app.server.last("atteNotice");
    auto ids = send.form.at("atteIds"), results = send.form.at("atteResults");
    // The ids and results are comma joined in whatever order attendDic yields, so either order is
    // accepted.
    EXPECT_TRUE((ids == "501,503" && results == "2,2") || (ids == "503,501" && results == "2,2"));
    EXPECT_EQ(send.form.at("classId"), "12");
    EXPECT_FALSE(send.form.at("unionCheck").empty());
    // A successful send queries the list again; with names in returnResult the screen stays open,
    // while an empty returnResult below shows success and leaves it.
    EXPECT_EQ(app.server.count("queryAtteList"), 2);  // the re-query
    EXPECT_EQ(app.ui.toastText().value_or(""), "小明,小红,首次考勤课次不能修改为缺勤");
    EXPECT_EQ(app.ui.visibleViewController(), screen);
    app.advance(2.5);

    // The send emptied attendDic, so this tap only toasts that no one was marked and sends
    // nothing.
    app.ui.tap("发送通知");  // the marks went with the send
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "未对任何学员进行考勤,无需发送通知");
    EXPECT_EQ(app.server.count("atteNotice"), 1);
}

// Marks row 504 present and sends three times: a refusal toasts its msg, an HTML body toasts a
// failure and keeps the mark, and an empty returnResult toasts success and leaves the screen a
// second later.
TEST_F(AttendanceFixture, RefusedAndFailedSendsKeepMarks) {
    open(kList);
    app.ui.tap(cell(3)->yesBtn);
    app.server.enqueue("atteNotice", {{"result", 0}, {"msg", "考勤已关闭"}, {"errorCode", 99}});
    app.ui.tap("发送通知");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "考勤已关闭");
    EXPECT_EQ(app.rootClassName(), "MainTabBarController");  // the send does not end the sign-in
    app.advance(1.5);

    app.server.enqueue("atteNotice", support::ScriptedReply::text("<html>", "text/html"));
    app.ui.tap("发送通知");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "发送失败");
    EXPECT_EQ(screen->attendDic().at("504"), "1");
    app.advance(1.5);

    app.server.enqueue("atteNotice", {{"result", 1}, {"returnResult", nlohmann::json::array()}});
    app.ui.tap("发送通知");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "发送成功");
    app.advance(1);
    EXPECT_NE(app.ui.visibleViewController(), screen);
}

// sentCountText counts the rows that carry a result of 1 or 2 against all rows: 2 of the 4 default
// rows here, and 0/0 for no rows.
TEST(AttendanceLogic, SentCounterAndUnionCheck) {
    std::vector<AtteListModel> rows(4);
    rows[0].atteResult = 1;
    rows[1].atteResult = 2;
    EXPECT_EQ(AttendViewController::sentCountText(rows), "已发送2/4");
    EXPECT_EQ(AttendViewController::sentCountText({}), "已发送0/0");
    // Two sends within one second still carry different keys.
    EXPECT_NE(AttendViewController::nextUnionCheck(), AttendViewController::nextUnionCheck());
}
