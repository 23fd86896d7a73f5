// The pupil details: the bound accounts, the QR picture, and replacing the pupil's photo with
// the multipart upload against the stand-in server.

#include <gtest/gtest.h>

#include "Classes/SchoolClass/RosterInfoViewController.h"
#include "Platform/Device/Camera.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Graphics/QRCode.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Renderer.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// Builds pupil 57 with union code "abc" and photo /img/57.png. It has the given number of bound
// accounts, named 家长1 up to 家长n in order; zero gives an empty list.
StudentListModel pupil(int accounts) {
    nlohmann::json bound = nlohmann::json::array();
    for (int i = 0; i < accounts; ++i) bound.push_back({{"aNickname", "家长" + std::to_string(i + 1)}});
    return BaseModel::initContentWithDic<StudentListModel>({{"stuId", 57},
                                                            {"stuUnionCode", "abc"},
                                                            {"stuName", "小明"},
                                                            {"stuNickName", "明明"},
                                                            {"stuSex", "sex_01"},
                                                            {"stuBirthday", "2012-05-01"},
                                                            {"stuMainMobile", "13800000000"},
                                                            {"shImgNormal", "/img/57.png"},
                                                            {"bindAccountList", bound}});
}

// Signs in as a teacher, then pushes the details without animation onto the visible navigation
// controller with the tab bar hidden. The loop runs until idle so the screen is laid out before
// the caller looks at it. Each harness should be opened only once.
std::shared_ptr<RosterInfoViewController> openDetails(AppHarness& app, const StudentListModel& model) {
    app.signInAs(Role::Teacher);
    auto details = RosterInfoViewController::create();
    details->setModel(model);
    details->hidesBottomBarWhenPushed = true;
    app.ui.visibleNavigationController()->pushViewController(details, false);
    app.runUntilIdle();
    return details;
}

// Opens the photo sheet and takes a picture with the camera, which sees a 300 x 200 picture.
void takePhoto(AppHarness& app) {
    dev::Camera::setRearCameraAvailable(true);
    dev::Camera::setSourceImage(gfx::Image::filled({300, 200}, gfx::Color::rgb255(200, 30, 30), 1.0));
    // The header button's tag opens the photo sheet. "拍照" is tapped twice, first on the sheet and
    // then as the shutter, so the picker must be on screen in between. The caller runs the loop
    // afterwards.
    ASSERT_TRUE(app.ui.tapTag(RosterInfoViewController::kHeaderButtonTag));
    ASSERT_TRUE(app.ui.tap("拍照"));  // the sheet's button
    app.runUntilIdle();
    ASSERT_EQ(app.ui.visibleViewController()->className(), "ImagePickerController");
    ASSERT_TRUE(app.ui.tap("拍照"));  // the camera's shutter
}

}  // namespace

TEST(PupilDetails, PhotoUploadSendsThePictureAndShowsTheNewPhoto) {
    AppHarness app;
    auto details = openDetails(app, pupil(1));
    // The reply names a new photo path, which the screen is expected to fetch once the upload
    // succeeds.
    app.server.reply("updateStudentHead", {{"result", 1}, {"returnResult", {{"shImgNormal", "/img/57-new.png"}}}});
    takePhoto(app);
    // The busy toast is up right after the shutter, before the loop runs, so the upload is still
    // in flight.
    EXPECT_EQ(app.ui.toastText().value_or(""), "上传中...");
    app.runUntilIdle();

    ASSERT_EQ(app.server.count("updateStudentHead"), 1);
    const auto upload = app.server.last("updateStudentHead");
    EXPECT_EQ(upload.form.at("studentId"), "57");
    EXPECT_EQ(upload.form.at("accountId"), app.defaults().stringForKey("aId"));
    EXPECT_TRUE(upload.form.contains("accountToken"));
    // The multipart body holds exactly one file part, "headPic", named after the pupil id as
    // 57.png.
    ASSERT_EQ(upload.files.size(), 1u);
    EXPECT_EQ(upload.files[0].name, "headPic");
    EXPECT_EQ(upload.files[0].filename, "57.png");
    EXPECT_EQ(upload.files[0].contentType, "image/png");
    const auto sent = gfx::Image::fromData(std::vector<uint8_t>(upload.files[0].bytes.begin(), upload.files[0].bytes.end()));
    ASSERT_FALSE(sent.isNull());
    // The camera saw 300 x 200, but the sent picture is square, so the edited picture is what gets
    // uploaded.
    EXPECT_EQ(sent.pixelWidth(), sent.pixelHeight());  // the edited (square) picture

    // The busy message is gone, the sheet and the picker are closed, the photo is asked anew.
    EXPECT_FALSE(app.ui.toastText().has_value());
    EXPECT_EQ(app.ui.visibleViewController(), details);
    EXPECT_TRUE(details->photoBgView()->isHidden());
    // The new photo path from the reply is requested at least once.
    EXPECT_GE(app.server.count("/img/57-new.png"), 1);
}

TEST(PupilDetails, RefusedOrFailedUploadKeepsThePhotoAndSaysWhy) {
    {
        // The upload does not read "errorCode": a refusal shows its "msg", the sign-in stays.
        AppHarness app;
        // Zero bound accounts are enough here; only the upload's answer matters.
        openDetails(app, pupil(0));
        app.server.reply("updateStudentHead", {{"result", 0}, {"errorCode", 99}, {"msg", "账号验证错误"}});
        takePhoto(app);
        app.runUntilIdle();
        EXPECT_EQ(app.ui.toastText().value_or(""), "账号验证错误");
        // A refusal keeps the old photo, so the new path is never requested.
        EXPECT_EQ(app.server.count("/img/57-new.png"), 0);
        EXPECT_TRUE(app.defaults().boolForKey("is_Login"));
        EXPECT_EQ(app.ui.visibleViewController()->className(), "RosterInfoViewController");
    }
    {
        AppHarness app;
        openDetails(app, pupil(0));
        // A reply that is HTML rather than JSON gives the generic failure toast.
        app.server.reply("updateStudentHead", support::ScriptedReply::text("<html>busy</html>", "text/html"));
        takePhoto(app);
        app.runUntilIdle();
        EXPECT_EQ(app.ui.toastText().value_or(""), "修改头像失败");
    }
}

TEST(PupilDetails, CancellingThePickerSendsNothing) {
    AppHarness app;
    auto details = openDetails(app, pupil(0));
    ASSERT_TRUE(app.ui.tapTag(RosterInfoViewController::kHeaderButtonTag));
    // Choosing the album and then cancelling in the picker returns to the details with the photo
    // sheet closed, and nothing is uploaded.
    ASSERT_TRUE(app.ui.tap("从手机相册选择"));
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.tap("取消"));  // the picker's
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("updateStudentHead"), 0);
    EXPECT_EQ(app.ui.visibleViewController(), details);
    EXPECT_TRUE(details->photoBgView()->isHidden());
}

TEST(PupilDetails, BoundAccountsListAndQrPicture) {
    AppHarness app;
    auto details = openDetails(app, pupil(5));
    EXPECT_TRUE(app.ui.shows("明明"));
    // Of five bound accounts, only the first three are listed at first, with a list height of 65.
    EXPECT_TRUE(app.ui.shows("家长3"));
    EXPECT_FALSE(app.ui.shows("家长4"));
    EXPECT_EQ(details->bindList()->frame().size.height, 65);
    const double qrTop = details->qcodeImgButton()->frame().origin.y;

    // The "..." button toggles the full list. With five names the list grows to 106 and pushes the
    // QR button down; a second tap collapses it back to 65.
    ASSERT_TRUE(app.ui.tap("..."));
    EXPECT_TRUE(app.ui.shows("家长5"));
    EXPECT_EQ(details->bindList()->frame().size.height, 106);
    EXPECT_GT(details->qcodeImgButton()->frame().origin.y, qrTop);
    ASSERT_TRUE(app.ui.tap("..."));
    EXPECT_FALSE(app.ui.shows("家长5"));
    EXPECT_EQ(details->bindList()->frame().size.height, 65);

    // The picture is as large as "sheep" and its code reads "3:" and the pupil's code.
    const gfx::Image picture = details->addNewImage();
    EXPECT_EQ(picture.size(), gfx::Image::named("sheep").size());
    EXPECT_EQ(gfx::QRCode::decode(picture).value_or(""), "3:abc");
    ui::Renderer::render(app.window(), 1.0).writePng("/tmp/classes2-shots/pupil_details.png");
}

TEST(PupilDetails, SavingTheQrPictureReportsWhatTheAlbumAnswered) {
    const struct {
        dev::AuthorizationStatus album;
        const char* toast;
    } cases[] = {{dev::AuthorizationStatus::Authorized, "保存成功"}, {dev::AuthorizationStatus::Denied, "保存失败"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        AppHarness app;
        auto details = openDetails(app, pupil(1));
        // The album's authorization alone decides the toast: Authorized gives success, Denied
        // gives failure.
        dev::PhotoLibrary::authorization().setStatus(c.album);
        ASSERT_TRUE(app.ui.tap(details->qcodeImgButton()));
        ASSERT_TRUE(app.ui.tap("保存图片"));
        // The toast comes only after the loop runs, once the album has answered.
        EXPECT_EQ(app.ui.toastText(), std::nullopt) << "not before the album has answered";
        app.runUntilIdle();
        EXPECT_EQ(app.ui.toastText().value_or(""), c.toast);
        app.screenshot(std::string("pupil-qr-save-") + (c.album == dev::AuthorizationStatus::Denied ? "refused" : "done"));
        EXPECT_TRUE(details->qcodeBgView()->isHidden());
        // Authorization is reset to Authorized after each case so the next case starts from it.
        dev::PhotoLibrary::authorization().setStatus(dev::AuthorizationStatus::Authorized);
    }
}

// However many names are listed, the separator and the QR picture stay below the last one (and
// below the photo).
TEST(PupilDetails, TheSeparatorStaysClearOfTheNames) {
    for (int accounts : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(accounts);
        AppHarness app;
        auto details = openDetails(app, pupil(accounts));
        auto window = app.window();
        const double separator = details->lineView()->convertPointTo({0, 0}, window.get()).y;
        // Whatever the number of accounts, the separator must sit at least 80 + 120 + 20 = 220
        // points down the window.
        EXPECT_GE(separator, 80 + 120 + 20);
        // At most three names are listed. Each must end more than 2 points above the separator.
        for (int i = 1; i <= std::min(accounts, 3); ++i) {
            auto name = app.ui.find("家长" + std::to_string(i));
            ASSERT_TRUE(name);
            EXPECT_LT(name->convertRectTo(name->bounds(), window.get()).maxY(), separator - 2);
        }
        // The QR button's top must lie below the separator's window y.
        EXPECT_GT(details->qcodeImgButton()->frame().minY(), separator);
    }
}
