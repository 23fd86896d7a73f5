/*
 * Tests the user info screen for a signed-in teacher: the rows read from the defaults, the screen
 * each row opens, a nickname edit shown on return, and the avatar upload through the photo panel.
 * The fixture signs in, scripts the QR code reply and pushes the screen. cell() lays the table out
 * before asking for a cell. pickFromAlbum writes a PNG into a device pictures folder and drives
 * the panel and picker so the upload request is sent. Tests vary the server reply and the network
 * state. TearDown resets the camera so a test's camera setting does not carry into the next one.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "Classes/Account/UserViewController.h"
#include "Classes/AppShell/DataManager.h"
#include "Platform/Device/Camera.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Platform/UI/Renderer.h"
#include "Tests/Account/AccountTestSupport.h"

using accounttest::toast;

namespace {

// Pictures of the screens to look at; not part of the assertions.
void shoot(const std::string& name) {
    // The variable is overwritten and the folder created on every call, so each shot lands in the
    // same directory.
    setenv("TOVIRA_SCREENSHOT_DIR", "/tmp/account1-shots", 1);
    std::filesystem::create_directories("/tmp/account1-shots");
    ui::Renderer::saveScreenshot(name);
}

class UserInfo : public ::testing::Test {
protected:
    void SetUp() override {
        app.signInAs(Role::Teacher);
        // The own QR code screen asks for the account code as it opens.
        app.server.reply("getAccountQCode", {{"result", 1}, {"returnResult", {{"accountUnionCode", "U1"}}}});
        screen = UserViewController::create();
        screen->hidesBottomBarWhenPushed = true;
        accounttest::push(app, screen);
    }
    void TearDown() override { dev::Camera::reset(); }

    // Layout runs first so the table has cells for its current data before one is fetched.
    std::shared_ptr<ui::TableViewCell> cell(int section, int row) {
        app.ui.layout();
        return screen->userTableView()->cellForRowAtIndexPath({section, row});
    }
    void tapRow(int section, int row) {
        // This fatal assertion only leaves the helper, so the calling test keeps running after a
        // failed tap.
        ASSERT_TRUE(app.ui.tap(cell(section, row)));
        app.runUntilIdle();
    }
    std::string visible() { return app.ui.visibleViewController()->className(); }

    // Picks a photo from the album through the panel.
    void pickFromAlbum() {
        // The photo goes into an album subfolder, and the library is pointed at the parent folder.
        const auto pictures = app.containerPath() / "Pictures" / "相机胶卷";
        std::filesystem::create_directories(pictures);
        // 300 by 200 is not square, so the square check on the uploaded picture is meaningful.
        const auto photo = gfx::Image::filled({300, 200}, gfx::Color::rgb255(30, 140, 200), 1);
        const auto png = photo.pngData();
        FILE* f = fopen((pictures / "IMG_0001.png").c_str(), "wb");
        fwrite(png.data(), 1, png.size(), f);
        fclose(f);
        dev::PhotoLibrary::setDevicePicturesFolder((app.containerPath() / "Pictures").string());
        tapRow(0, 0);
        ASSERT_TRUE(app.ui.tap("从手机相册选择"));
        app.runUntilIdle();
        ASSERT_EQ(visible(), "ImagePickerController");
        // The first photo is the only one written, so this picks the PNG made above.
        ASSERT_TRUE(app.ui.tapTag(ui::ImagePickerController::kFirstPhotoTag));
        app.runUntilIdle();
    }

    AppHarness app;
    std::shared_ptr<UserViewController> screen;
};

TEST_F(UserInfo, RowsShowTheAccountFromTheDefaults) {
    shoot("user-info");
    EXPECT_TRUE(app.ui.shows("个人信息"));
    // These values come from the defaults that signInAs stored for the teacher.
    EXPECT_EQ(cell(0, 1)->detailTextLabel()->text(), "王老师");
    EXPECT_EQ(cell(0, 2)->detailTextLabel()->text(), "王芳");
    EXPECT_EQ(cell(0, 3)->detailTextLabel()->text(), "zb100");
    // The username row shows a disclosure only while the username has not been changed.
    EXPECT_EQ(cell(0, 3)->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_TRUE(app.ui.shows("13800138000"));
    EXPECT_EQ(cell(1, 0)->detailTextLabel()->text(), "已绑定");
    EXPECT_EQ(cell(2, 0)->detailTextLabel()->text(), "设置");
}

struct RowTap {
    int section, row;
    const char* opens;
};

TEST_F(UserInfo, EachRowOpensItsScreen) {
    const RowTap rows[] = {{0, 1, "NickNameViewController"},   {0, 2, "realNameViewController"},
                           {0, 3, "UserNameViewController"},   {0, 4, "MyZabarViewController"},
                           {1, 0, "BindPhoneViewController"},  {2, 0, "PasswordChangeViewController"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.opens);
        tapRow(r.section, r.row);
        EXPECT_EQ(visible(), r.opens);
        app.ui.tapBack();
        app.advance(1);
    }
    // With no phone the row reads unbound and opens the unbind screen. With aIsChanged set to "1"
    // the username row loses its disclosure and opens nothing. With noPassword set, the password
    // screen has no old-password row. reloadData is needed because the table does not follow the
    // defaults by itself.
    app.defaults().removeObjectForKey("apMobile");
    app.defaults().setString("1", "aIsChanged");
    app.defaults().setBool(true, "noPassword");
    screen->userTableView()->reloadData();
    EXPECT_EQ(cell(1, 0)->detailTextLabel()->text(), "未绑定");
    tapRow(1, 0);
    EXPECT_EQ(visible(), "UnBindPhoneViewController");
    app.ui.tapBack();
    app.advance(1);
    EXPECT_EQ(cell(0, 3)->accessoryType(), ui::TableViewCellAccessoryType::None);
    tapRow(0, 3);  // changed once: nothing opens
    EXPECT_EQ(visible(), "UserViewController");
    tapRow(2, 0);
    EXPECT_FALSE(app.ui.shows("原密码"));  // no password yet: no old-password row
}

// Saving posts updateAccount. On return the row shows the new nickname, and userChangeReload is
// cleared after the reload.
TEST_F(UserInfo, AnEditShowsOnReturnThroughTheReloadFlag) {
    app.server.reply("updateAccount", {{"result", 1}});
    tapRow(0, 1);
    shoot("nickname-edit");
    // Tag 101 is the nickname text field on the edit screen.
    accounttest::retype(app, app.ui.findTag(101), "小王老师");
    ASSERT_TRUE(app.ui.tap("保存"));
    app.advance(1);
    EXPECT_EQ(visible(), "UserViewController");
    EXPECT_EQ(cell(0, 1)->detailTextLabel()->text(), "小王老师");
    EXPECT_FALSE(DataManager::sharedManager().userChangeReload);
}

TEST_F(UserInfo, AvatarUploadSendsThePictureAndStoresTheNewPaths) {
    // ahImgSmall comes back as null so the test can check that the stored small path is left
    // alone.
    app.server.reply("updateAccountHead", {{"result", 1},
                                           {"returnResult",
                                            {{"ahImgLarge", "/head/new-l.png"},
                                             {"ahImgNormal", "/head/new-n.png"},
                                             {"ahImgSmall", nullptr}}}});
    tapRow(0, 0);
    shoot("photo-panel");
    ASSERT_TRUE(app.ui.shows("拍照"));
    // Cancel closes the panel and hides its backdrop.
    app.ui.tap("取消");
    app.runUntilIdle();
    EXPECT_TRUE(screen->bgView->isHidden());

    pickFromAlbum();
    const auto upload = app.server.last("updateAccountHead");
    // The account id and token are those of the signed-in teacher, and the file is named after the
    // id: 100 gives 100.png.
    EXPECT_EQ(upload.form.at("accountId"), "100");
    EXPECT_EQ(upload.form.at("accountToken"), "token-100");
    EXPECT_EQ(upload.form.at("clientType"), "2");
    ASSERT_EQ(upload.files.size(), 1u);
    EXPECT_EQ(upload.files[0].name, "headPic");
    EXPECT_EQ(upload.files[0].filename, "100.png");
    EXPECT_EQ(upload.files[0].contentType, "image/png");
    const std::vector<uint8_t> bytes(upload.files[0].bytes.begin(), upload.files[0].bytes.end());
    const auto sent = gfx::Image::fromData(bytes);
    ASSERT_FALSE(sent.isNull());
    // The picture written was 300 by 200, yet the one sent is square.
    EXPECT_EQ(sent.size().width, sent.size().height);  // the edited square

    EXPECT_EQ(visible(), "UserViewController");
    EXPECT_TRUE(screen->bgView->isHidden());
    EXPECT_EQ(app.defaults().stringForKey("ahImgLarge"), "/head/new-l.png");
    EXPECT_EQ(app.defaults().stringForKey("ahImgNormal"), "/head/new-n.png");
    EXPECT_EQ(app.defaults().stringForKey("ahImgSmall"), "/upload/head/small.png");  // null keeps it
}

// result 1 together with errorCode 99 is treated as an expired sign-in. The app returns to the
// login screen and clears the sign-in and avatar keys, so the /x.png path in the reply is never
// stored.
TEST_F(UserInfo, AvatarUploadWithExpiredSignInRunsTheUploadForm) {
    app.server.reply("updateAccountHead",
                     {{"result", 1}, {"errorCode", 99}, {"returnResult", {{"ahImgLarge", "/x.png"}}}});
    pickFromAlbum();
    EXPECT_EQ(app.rootClassName(), "LoginMainViewController");
    EXPECT_EQ(toast(app), "账号验证错误");
    EXPECT_FALSE(app.defaults().boolForKey("is_Login"));
    EXPECT_FALSE(app.defaults().hasKey("aToken"));
    EXPECT_FALSE(app.defaults().hasKey("ahImgLarge"));
    EXPECT_FALSE(app.defaults().hasKey("aRongToken"));
}

// A refusal's msg is shown as the toast and a dropped connection gives a generic failure. In both
// cases the large avatar path keeps its signed-in value.
TEST_F(UserInfo, RefusedOrFailedUploadIsReportedAndStoresNothing) {
    app.server.enqueue("updateAccountHead", {{"result", 0}, {"msg", "图片太大"}});
    pickFromAlbum();
    EXPECT_EQ(toast(app), "图片太大");
    // Two seconds let the first toast clear before the second upload.
    app.advance(2);
    app.server.enqueue("updateAccountHead", support::ScriptedReply::dropConnection());
    pickFromAlbum();
    EXPECT_EQ(toast(app), "上传失败");
    EXPECT_EQ(app.defaults().stringForKey("ahImgLarge"), "/upload/head/large.png");
}

// Offline, the picked picture is dropped before any request and the panel stays open.
TEST_F(UserInfo, NoNetworkDropsThePictureAndKeepsThePanelOpen) {
    net::NetworkMonitor::shared().setType(net::NetworkType::None);
    pickFromAlbum();
    EXPECT_EQ(toast(app), "无网络连接");
    EXPECT_EQ(app.server.count("updateAccountHead"), 0);
    EXPECT_EQ(visible(), "UserViewController");
    EXPECT_FALSE(screen->bgView->isHidden());
}

// Without a rear camera the camera choice opens nothing and leaves the panel showing.
TEST_F(UserInfo, CameraWithoutRearCameraDoesNothing) {
    dev::Camera::setRearCameraAvailable(false);
    tapRow(0, 0);
    ASSERT_TRUE(app.ui.tap("拍照"));
    app.runUntilIdle();
    EXPECT_EQ(visible(), "UserViewController");
    EXPECT_FALSE(screen->bgView->isHidden());
}

}  // namespace
