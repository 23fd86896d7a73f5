// Join-request review against the stand-in server: the rows by status, agreeing and refusing.

#include <gtest/gtest.h>

#include "Classes/SchoolClass/ReviewStudentVController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Renderer.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// Builds one join-request row in the shape the list endpoint returns. The first test shows how
// each status is drawn: status 0 gets both the 同意 and 拒绝 buttons, status 1 shows 已同意, and status 2
// shows 已拒绝.
nlohmann::json request(int ascId, int status, const std::string& name) {
    return {{"ascId", ascId}, {"ascStatus", status}, {"stuName", name}, {"shImgSmall", ""},
            {"ascCreateTime", "2026-06-08 10:00:00"}};
}

// The buttons titled `title` that a person sees.
size_t buttons(AppHarness& app, const std::string& title) {
    // Counts across the whole UI tree, so rows in the same state add up, as in the count of two
    // 已同意 after the reload.
    size_t n = 0;
    for (const auto& button : app.ui.findAll<ui::Button>())
        if (button->currentTitle() == title) ++n;
    return n;
}

// Success envelope: a result of 1 with the rows under returnResult, which is what the screen
// reads.
nlohmann::json listReply(nlohmann::json rows) { return {{"result", 1}, {"returnResult", std::move(rows)}}; }

// Pushes without animation for class "12" and then runs the loop until idle. This lets the opening
// list request and its reply finish before the caller reads the UI.
std::shared_ptr<ReviewStudentVController> openReview(AppHarness& app) {
    app.signInAs(Role::Teacher);
    auto review = ReviewStudentVController::create();
    review->setClassId("12");
    review->hidesBottomBarWhenPushed = true;
    app.ui.visibleNavigationController()->pushViewController(review, false);
    app.runUntilIdle();
    return review;
}

}  // namespace

TEST(ReviewStudents, AgreeAndRefusePostTheRowsRequestAndReloadTheList) {
    AppHarness app;
    // The two list replies are used in order. The first serves the opening load. The second serves
    // the reload after agreeing, in which row 31 has become status 1.
    app.server.enqueue("getApplyClassList", listReply({request(31, 0, "小明"), request(32, 1, "小红"), request(33, 2, "小刚")}));
    app.server.enqueue("getApplyClassList", listReply({request(31, 1, "小明"), request(32, 1, "小红"), request(33, 2, "小刚")}));
    auto review = openReview(app);
    EXPECT_EQ(app.server.last("getApplyClassList").form.at("classId"), "12");
    EXPECT_EQ(buttons(app, "同意"), 1u);
    EXPECT_EQ(buttons(app, "拒绝"), 1u);
    EXPECT_EQ(buttons(app, "已同意"), 1u);
    EXPECT_EQ(buttons(app, "已拒绝"), 1u);
    EXPECT_TRUE(app.ui.shows("2026-06-08 10:00:00"));
    ui::Renderer::render(app.window(), 1.0).writePng("/tmp/classes2-shots/review.png");

    app.server.reply("agreeApplyClass", {{"result", 1}});
    // Row 31 is the only pending row, so the single 同意 button belongs to it, as the applyId of 31
    // below confirms.
    ASSERT_TRUE(app.ui.tap("同意"));
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("agreeApplyClass"), 1);
    EXPECT_EQ(app.server.last("agreeApplyClass").form.at("applyId"), "31");
    EXPECT_EQ(app.ui.toastText().value_or(""), "已同意");
    // A second list request shows that a successful agree reloads the list.
    EXPECT_EQ(app.server.count("getApplyClassList"), 2);
    // The reloaded first row is agreed: no buttons that act any more.
    EXPECT_FALSE(app.ui.shows("同意"));
    EXPECT_FALSE(app.ui.shows("拒绝"));
    EXPECT_EQ(buttons(app, "已同意"), 2u);
    // Tapping a status button on an agreed row sends nothing: the agree and refuse counts stay
    // unchanged.
    app.ui.tap(app.ui.findAll("已同意").front());
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("agreeApplyClass"), 1);
    EXPECT_EQ(app.server.count("refuseApplyClass"), 0);
}

TEST(ReviewStudents, RefusalOfTheAnswerShowsMsgAndKeepsTheRow) {
    AppHarness app;
    app.server.reply("getApplyClassList", listReply({request(41, 2, "小刚"), request(42, 0, "小丽")}));
    openReview(app);
    // A result of 0 is a refusal. Its msg becomes the toast and no reload follows (the list count
    // stays 1), so the pending row 42 keeps its 同意 button.
    app.server.reply("refuseApplyClass", {{"result", 0}, {"msg", "申请已处理"}});
    ASSERT_TRUE(app.ui.tap("拒绝"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.last("refuseApplyClass").form.at("applyId"), "42");
    EXPECT_EQ(app.ui.toastText().value_or(""), "申请已处理");
    EXPECT_EQ(app.server.count("getApplyClassList"), 1);
    EXPECT_TRUE(app.ui.shows("同意"));
}

TEST(ReviewStudents, NoRequestsShowTheHint) {
    AppHarness app;
    app.server.reply("getApplyClassList", listReply(nlohmann::json::array()));
    openReview(app);
    EXPECT_TRUE(app.ui.shows("还没有学员"));
}
