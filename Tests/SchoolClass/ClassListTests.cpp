// Class lists, class detail and the class QR picture through the app against the stand-in server.

#include <gtest/gtest.h>

#include "Classes/SchoolClass/ClassInfoVController.h"
#include "Classes/SchoolClass/ClassListVController.h"
#include "Classes/SchoolClass/ClassQrVController.h"
#include "Classes/SchoolClass/ClassTearchVController.h"
#include "Classes/SchoolClass/CreateClassVController.h"
#include "Classes/SchoolClass/InvitationVController.h"
#include "Classes/SchoolClass/MyClassVController.h"
#include "Platform/Graphics/QRCode.h"
#include "Platform/UI/Renderer.h"
#include "Tests/SchoolClass/ClassScreensSupport.h"

using namespace classes;

TEST(ClassList, KindergartenListAsksAtEveryAppearance) {
    AppHarness app;
    app.signInAs(Role::Manager);
    app.server.enqueue("queryClassList", ok({classRecord(7, "大一班", "c7"), classRecord(8, "中二班", "c8")}));
    auto list = ClassListVController::create();
    list->setSchIdStr("15");
    ASSERT_TRUE(pushOnKindergartenTab(app, list));

    const auto asked = app.server.last("queryClassList").form;
    EXPECT_EQ(asked.at("schoolId"), "15");
    EXPECT_EQ(asked.at("accountId"), "300");
    EXPECT_EQ(asked.at("accountToken"), "token-300");
    EXPECT_FALSE(asked.contains("teacherId"));
    EXPECT_TRUE(app.ui.shows("班级"));
    EXPECT_TRUE(app.ui.shows("大一班"));
    EXPECT_TRUE(app.ui.shows("中二班"));
    app.screenshot("class-list");

    // The add button opens the creation form; coming back asks again and shows the new class.
    ASSERT_TRUE(app.ui.tap(app.ui.find([](const ui::View& v) {
        // The add button has no title to tap by, so it is found by shape: the first view that is a
        // ui::Button with a 30 by 30 frame.
        return v.frame().size == gfx::Size{30, 30} && dynamic_cast<const ui::Button*>(&v);
    })));
    app.runUntilIdle();
    ASSERT_TRUE(visible<CreateClassVController>(app));
    // The three-class reply is queued before going back because the list asks again as it
    // reappears. A reply queued afterwards would come too late for that request.
    app.server.enqueue("queryClassList",
                       ok({classRecord(7, "大一班", "c7"), classRecord(8, "中二班", "c8"), classRecord(9, "小三班", "c9")}));
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();
    // There are two requests: one from the first appearance and one from coming back from the
    // creation form. This shows the kindergarten list asks again each time it reappears.
    EXPECT_EQ(app.server.count("queryClassList"), 2);
    EXPECT_TRUE(app.ui.shows("小三班"));

    // A refused list keeps the rows and says nothing.
    app.server.enqueue("queryClassList", refused("没有权限"));
    // classArrayData is called directly to ask again without any navigation, so the refusal is the
    // only thing that changes.
    list->classArrayData();
    app.runUntilIdle();
    // After a refusal the rows from the previous reply are kept, so "小三班" from the second reply is
    // still shown.
    EXPECT_TRUE(app.ui.shows("小三班"));
    EXPECT_FALSE(app.ui.toastText().has_value());
}

TEST(ClassList, MyClassesAskByRole) {
    struct Case {
        Role role;
        std::string typeStr, idField, otherField;
    };
    // Each case pairs a role with the type string the screen is given. With "2" the user id goes
    // out as schoolId, and with "3" it goes out as teacherId. In each case the other field must be
    // absent from the form.
    for (const auto& c : {Case{Role::Employee, "2", "schoolId", "teacherId"},
                          Case{Role::Teacher, "3", "teacherId", "schoolId"}}) {
        AppHarness app;
        app.signInAs(c.role);
        app.server.reply("queryClassList", ok(nlohmann::json::array({classRecord(7, "大一班", "c7")})));
        auto mine = MyClassVController::create();
        mine->setUserIdStr("15");
        mine->setTypeStr(c.typeStr);
        ASSERT_TRUE(pushOnKindergartenTab(app, mine));
        const auto asked = app.server.last("queryClassList").form;
        // The streamed type string names the failing case when the loop runs both cases.
        EXPECT_EQ(asked.at(c.idField), "15") << c.typeStr;
        EXPECT_FALSE(asked.contains(c.otherField)) << c.typeStr;
        EXPECT_TRUE(app.ui.shows("大一班"));
        EXPECT_FALSE(app.ui.shows("暂无班级"));

        // Asked once: coming back from a class does not ask again.
        ASSERT_TRUE(app.ui.tap("大一班"));
        // Tapping a class row opens ClassInfoVController for that class.
        app.runUntilIdle();
        ASSERT_TRUE(visible<ClassInfoVController>(app));
        ASSERT_TRUE(app.ui.tapBack());
        app.runUntilIdle();
        // The count stays at 1, so MyClassVController asks only on its first appearance. The
        // kindergarten list in the first test asks again each time it appears.
        EXPECT_EQ(app.server.count("queryClassList"), 1);
    }
}

TEST(ClassList, MyClassesEmptyOrRefusedShowNoClassHint) {
    // An empty array and a refusal must end alike: the "暂无班级" hint and no toast. The refusal's msg
    // is never shown.
    for (const auto& reply : {ok(nlohmann::json::array()), refused("查询失败")}) {
        AppHarness app;
        app.signInAs(Role::Teacher);
        app.server.reply("queryClassList", reply);
        auto mine = MyClassVController::create();
        mine->setUserIdStr("40");
        mine->setTypeStr("3");
        ASSERT_TRUE(pushOnKindergartenTab(app, mine));
        EXPECT_TRUE(app.ui.shows("暂无班级")) << reply.dump();
        EXPECT_FALSE(app.ui.toastText().has_value());
        app.screenshot("my-classes-empty");
    }
}

TEST(ClassDetail, RowsTeachersAndQrPicture) {
    AppHarness app;
    app.signInAs(Role::Employee);
    // mainTeacher is given as a number here (1 and 0), while the teacher tests give it as a
    // string.
    const auto teachers = nlohmann::json::array(
        {{{"mainTeacher", 1}, {"sfName", "王芳"}, {"sfSchoolId", 15}}, {{"mainTeacher", 0}, {"sfName", "李静"}, {"sfSchoolId", 15}}});
    auto record = classRecord(7, "大一班", "abc123", teachers);
    // A null end date must not break the detail screen; its "结课时间" label is still expected below.
    record["claEndDate"] = nullptr;
    app.server.reply("queryClassList", ok(nlohmann::json::array({record})));
    // An empty teacher list is set up because the teacher screen reached at the end asks for it
    // when it opens.
    app.server.reply("schoolTeacherList", ok(nlohmann::json::array()));
    auto list = ClassListVController::create();
    list->setSchIdStr("15");
    ASSERT_TRUE(pushOnKindergartenTab(app, list));
    ASSERT_TRUE(app.ui.tap("大一班"));
    app.runUntilIdle();

    auto info = visible<ClassInfoVController>(app);
    ASSERT_TRUE(info);
    // The values come from classRecord's fixed fields: school name, reading count 28 and start
    // date 2015-09-01.
    for (const char* text : {"班级详情", "所属园所", "阳光幼儿园", "班级状态", "在读", "在读人数", "28",
                             "开课时间", "2015-09-01", "结课时间", "班级二维码", "带班老师"})
        EXPECT_TRUE(app.ui.shows(text)) << text;
    app.screenshot("class-detail");

    // Only the QR and teacher rows open anything.
    ASSERT_TRUE(app.ui.tap("班级状态"));
    // The same ClassInfoVController stays on top, so the status row opens nothing.
    app.runUntilIdle();
    EXPECT_EQ(visible<ClassInfoVController>(app), info);

    ASSERT_TRUE(app.ui.tap("班级二维码"));
    app.runUntilIdle();
    auto qr = visible<ClassQrVController>(app);
    ASSERT_TRUE(qr);
    // The QR content is "1:" followed by the record's claQCode, which is "abc123" here.
    EXPECT_EQ(gfx::QRCode::decode(qr->qrImageView()->image()), "1:abc123");
    // The frame is 375 by 300 at y = (667 - 64 - 375) / 2 = 228 / 2 = 114.
    EXPECT_EQ(qr->qrImageView()->frame(), (gfx::Rect{{0, (667 - 64 - 375) / 2.0}, {375, 300}}));
    app.screenshot("class-qr");
    // On screen the picture keeps its proportions: the code's dark modules span a square.
    const gfx::Image shot = ui::Renderer::render(app.window(), 1.0);
    // The bounds start inverted (left at the full width, right at -1) so the first dark pixel sets
    // all four. If right stays at -1, no dark pixel was found and the assert below fails.
    int left = shot.pixelWidth(), right = -1, top = shot.pixelHeight(), bottom = -1;
    for (int y = 0; y < shot.pixelHeight(); ++y)
        for (int x = 0; x < shot.pixelWidth(); ++x) {
            const gfx::Color c = shot.pixel(x, y);
            // A pixel counts as dark only if its channels sum to 0.45 or less, so light
            // backgrounds and grey bars are skipped.
            if (c.r + c.g + c.b > 0.45) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GT(right, left);
    // The view frame is 375 by 300, not square. The dark area being square within 4% shows the
    // image is drawn at its own proportions rather than stretched to the frame.
    EXPECT_NEAR(double(right - left) / (bottom - top), 1.0, 0.04) << left << "," << top << " " << right << "," << bottom;
    // The code is decoded from the rendered window too, not only from the image, so what is
    // actually drawn still reads as "1:abc123".
    EXPECT_EQ(gfx::QRCode::decode(shot), "1:abc123");

    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.tap("带班老师"));
    app.runUntilIdle();
    // The teacher screen gets the record's teacherList, so both the main and the other teacher's
    // names appear.
    ASSERT_TRUE(visible<ClassTearchVController>(app));
    EXPECT_TRUE(app.ui.shows("王芳"));
    EXPECT_TRUE(app.ui.shows("李静"));
}

TEST(ClassList, InvitationScreenIsEmpty) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    auto invitation = InvitationVController::create();
    ASSERT_TRUE(pushOnKindergartenTab(app, invitation));
    EXPECT_EQ(app.ui.visibleViewController(), invitation);
    // The invitation screen has no subviews at all, and going back from it leaves the request log
    // empty.
    EXPECT_TRUE(invitation->view()->subviews().empty());
    app.ui.tapBack();
    app.runUntilIdle();
    EXPECT_EQ(app.server.requests().size(), 0u);
}
