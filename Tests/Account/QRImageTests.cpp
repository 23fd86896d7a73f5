/*
 * Tests QRImageMaker and MyZabarViewController. QRImageMaker turns a kind and a code into QR
 * contents of the form prefix, colon, code, and into a picture drawn over a background.
 * MyZabarViewController requests the account's code, shows it as an image button, and saves that
 * picture through a panel. Pictures are checked by decoding them back with gfx::QRCode. The
 * OwnQRCode fixture points PhotoLibrary at a Pictures folder in the app container, so saved files
 * can be counted, and clears that setting after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/Account/MyZabarViewController.h"
#include "Classes/Account/QRImageMaker.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Graphics/QRCode.h"
#include "Tests/Account/AccountScreens.h"

using Kind = QRImageMaker::Kind;

TEST(QRImageMaker, EachKindDecodesBackToItsPrefixAndCode) {
    const struct {
        Kind kind;
        std::string code;
        std::string contents;
        gfx::Size pictureSize;
    } cases[] = {
        {Kind::Class, "abc", "1:abc", {361, 380}},
        {Kind::Account, "Zb-20931x", "2:Zb-20931x", {361, 380}},
        {Kind::Pupil, "学生0042", "3:学生0042", {800, 800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        EXPECT_EQ(QRImageMaker::contents(c.kind, c.code), c.contents);
        const gfx::Image picture = QRImageMaker::picture(c.kind, c.code);
        ASSERT_FALSE(picture.isNull());
        // Scale 1 means the size is in pixels, which the decoder reads directly.
        EXPECT_EQ(picture.scale(), 1.0);
        EXPECT_NEAR(picture.size().width, c.pictureSize.width, 1);
        EXPECT_NEAR(picture.size().height, c.pictureSize.height, 1);
        EXPECT_EQ(gfx::QRCode::decode(picture), c.contents);
    }
}

TEST(QRImageMaker, LayoutFollowsTheBackgroundSize) {
    const auto account = QRImageMaker::layout(Kind::Account, {400, 500});
    EXPECT_EQ(account.background, "user_zabar");
    EXPECT_EQ(account.codeSide, 200);
    // The canvas is 0.95 times the background size: 400 x 500 gives 380 x 475.
    EXPECT_DOUBLE_EQ(account.canvas.width, 380);
    EXPECT_DOUBLE_EQ(account.canvas.height, 475);
    EXPECT_EQ(account.backgroundRect, gfx::Rect(0, 0, 370, 480));
    EXPECT_EQ(account.codeRect, gfx::Rect(93, 99, 170, 170));

    // The pupil picture is as large as its background, which is always drawn into 800 x 800.
    const auto pupil = QRImageMaker::layout(Kind::Pupil, {640, 700});
    EXPECT_EQ(pupil.background, "sheep");
    EXPECT_EQ(pupil.codeSide, 240);
    // For a pupil, the canvas keeps the background size, here 640 x 700.
    EXPECT_DOUBLE_EQ(pupil.canvas.width, 640);
    EXPECT_DOUBLE_EQ(pupil.canvas.height, 700);
    EXPECT_EQ(pupil.backgroundRect, gfx::Rect(0, 0, 800, 800));
    EXPECT_EQ(pupil.codeRect, gfx::Rect(205, 208, 380, 380));
}

TEST(QRImageMaker, AnEmptyCodeStillGivesABackgroundWithAReadableCode) {
    // The prefix alone is still a code.
    EXPECT_EQ(gfx::QRCode::decode(QRImageMaker::picture(Kind::Account, "")), "2:");
}

namespace {

class OwnQRCode : public ::testing::Test {
protected:
    void SetUp() override {
        pictures = app.containerPath() / "Pictures";
        std::filesystem::create_directories(pictures);
        // This is reset to an empty path in TearDown so that later tests do not write into this
        // container.
        dev::PhotoLibrary::setDevicePicturesFolder(pictures.string());
        app.signInAs(Role::Teacher);
    }
    void TearDown() override { dev::PhotoLibrary::setDevicePicturesFolder(""); }
    size_t savedPictures() const {
        const auto album = pictures / dev::PhotoLibrary::kSavedPhotosAlbum;
        if (!std::filesystem::exists(album)) return 0;
        // Counts the entries in the saved-photos album, or returns 0 when the album folder was
        // never created.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(album), {}));
    }
    AppHarness app;
    std::filesystem::path pictures;
};

}  // namespace

TEST_F(OwnQRCode, ShowsTheAccountCodeAfterTheReplyAndSavesItThroughThePanel) {
    app.server.reply("getAccountQCode",
                     {{"result", 1}, {"returnResult", {{"accountUnionCode", "U7731"}}}});
    auto screen = account_test::push(app, MyZabarViewController::create());
    // The code request is answered asynchronously; a second passes so that the button exists
    // before it is checked.
    app.advance(1);
    account_test::screenshot(app, "my-qr-code");

    const auto form = app.server.last("getAccountQCode").form;
    EXPECT_EQ(form.at("accountId"), app.defaults().stringForKey("aId"));
    EXPECT_EQ(form.at("accountToken"), app.defaults().stringForKey("aToken"));
    EXPECT_EQ(screen->codeStr(), "U7731");
    EXPECT_TRUE(app.ui.shows("通过扫描二维码添加好友"));
    EXPECT_TRUE(app.ui.shows(app.defaults().stringForKey("aUsername")));
    ASSERT_NE(screen->qcodeImgButton, nullptr);
    // The button image decodes to the account prefix followed by the code from the reply.
    EXPECT_EQ(gfx::QRCode::decode(screen->qcodeImgButton->imageForState(ui::ControlState::Normal)), "2:U7731");
    EXPECT_GT(screen->qcodeImgButton->frame().minY(), 84 + 60);  // the card stands clear of the avatar

    EXPECT_FALSE(app.ui.shows("保存图片"));
    app.ui.tap(screen->qcodeImgButton);
    app.advance(0.5);
    account_test::screenshot(app, "my-qr-code-panel");
    // Tapping the code opens the save panel; cancel closes it again without saving.
    ASSERT_TRUE(app.ui.shows("保存图片"));
    app.ui.tap("取消");
    app.advance(0.5);
    EXPECT_FALSE(app.ui.shows("保存图片"));

    app.ui.tap(screen->qcodeImgButton);
    app.advance(0.5);
    app.ui.tap("保存图片");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "保存成功");
    EXPECT_FALSE(app.ui.shows("取消"));
    // The save closes the panel and writes exactly one file into the album.
    EXPECT_EQ(savedPictures(), 1u);
}

TEST_F(OwnQRCode, AFailedSaveIsReportedAsFailed) {
    app.server.reply("getAccountQCode", {{"result", 1}, {"returnResult", {{"accountUnionCode", "U7731"}}}});
    auto screen = account_test::push(app, MyZabarViewController::create());
    // The album cannot be written: a file stands where its folder would be.
    std::filesystem::remove_all(pictures);
    { std::ofstream(pictures.string()) << "x"; }
    app.ui.tap(screen->qcodeImgButton);
    app.advance(0.5);
    app.ui.tap("保存图片");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "保存失败");
}

TEST_F(OwnQRCode, RefusedOrFailedRequestShowsOnlyTheHeader) {
    const struct {
        support::ScriptedReply reply;
        std::string toast;
    } cases[] = {
        {support::ScriptedReply::json({{"result", 0}, {"msg", "账号不存在"}}), "账号不存在"},
        {support::ScriptedReply::status(500), "二维码图片加载失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        app.server.reply("getAccountQCode", c.reply);
        auto screen = account_test::push(app, MyZabarViewController::create());
        EXPECT_EQ(app.ui.toastText(), c.toast);
        // With a refusal or a failure no code button is made, but the header still shows the
        // nickname.
        EXPECT_EQ(screen->qcodeImgButton, nullptr);
        EXPECT_FALSE(app.ui.shows("通过扫描二维码添加好友"));
        EXPECT_TRUE(app.ui.shows(app.defaults().stringForKey("aNickname")));
        // Each case goes back and lets two seconds pass before the next push.
        app.ui.tapBack();
        app.advance(2);
    }
}
