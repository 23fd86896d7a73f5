// Routines of the personal screens that no control reaches, called directly: the personal
// tab's avatar panel and upload, the sign-in's answer from the older request object, the
// ranking row's round picture and the task list's title with a question mark.

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "Classes/AppShell/NetWorkRequest.h"
#include "Classes/Personal/SignViewController.h"
#include "Classes/Personal/TCListTableViewCell.h"
#include "Classes/Personal/TaskViewController.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/UI/NavigationController.h"
#include "Tests/Personal/PersonalSupport.h"

using namespace personal;

TEST(UnopenedRoutines, TheAvatarPanelUploadsAPickedPictureAndStoresTheNewPaths) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    auto tab = openPersonalTab(app);
    ASSERT_TRUE(tab);
    tab->_initPicViews();
    EXPECT_TRUE(tab->picView()->isHidden());
    tab->headerImageChange();
    for (const char* title : {"拍照", "从手机相册选择", "取消"}) EXPECT_TRUE(app.ui.shows(title)) << title;
    app.ui.tap("取消");
    EXPECT_TRUE(tab->picView()->isHidden());

    // The picture library reads a device folder under the app container, so a 300×200 PNG is
    // written into an album folder there and the folder is registered before the picker is opened.
    const auto album = app.containerPath() / "Pictures" / "相机胶卷";
    std::filesystem::create_directories(album);
    const auto png = gfx::Image::filled({300, 200}, gfx::Color::rgb255(30, 140, 200), 1).pngData();
    FILE* file = std::fopen((album / "IMG_0001.png").c_str(), "wb");
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
    dev::PhotoLibrary::setDevicePicturesFolder((app.containerPath() / "Pictures").string());

    // The first upload gets a refusal whose message becomes the toast; the second gets new large
    // and normal paths and a null small path, and getAccountInfo has a standing teacher reply.
    app.server.enqueue("updateAccountHead", refused("图片过大"));
    app.server.enqueue("updateAccountHead",
                       ok({{"ahImgLarge", "/head/new-l.png"}, {"ahImgNormal", "/head/new-n.png"}, {"ahImgSmall", nullptr}}));
    app.server.reply("getAccountInfo", ok(accountInfo({{"isManager", 0}, {"type", 3}})));
    tab->headerImageChange();
    auto pickAndUpload = [&] {  // the panel stays open after a picture
        ASSERT_TRUE(app.ui.tap("从手机相册选择"));
        app.runUntilIdle();
        ASSERT_TRUE(app.ui.tapTag(ui::ImagePickerController::kFirstPhotoTag));
        app.runUntilIdle();
    };
    pickAndUpload();
    EXPECT_EQ(app.ui.toastText().value_or(""), "图片过大");
    // The refused upload leaves the stored large path at the value the signed-in account started
    // with.
    EXPECT_EQ(app.defaults().stringForKey("ahImgLarge"), "/upload/head/large.png");
    app.advance(1.5);
    pickAndUpload();
    ASSERT_EQ(app.server.count("updateAccountHead"), 2);
    const auto upload = app.server.last("updateAccountHead");
    // The upload form carries the signed-in account's id, 100, and client type 2, and its single
    // file part is named headPic with the account id as the file name.
    EXPECT_EQ(upload.form.at("accountId"), "100");
    EXPECT_EQ(upload.form.at("clientType"), "2");
    ASSERT_EQ(upload.files.size(), 1u);
    EXPECT_EQ(upload.files[0].name, "headPic");
    EXPECT_EQ(upload.files[0].filename, "100.png");
    EXPECT_EQ(app.defaults().stringForKey("ahImgLarge"), "/head/new-l.png");
    EXPECT_EQ(app.defaults().stringForKey("ahImgSmall"), "/upload/head/small.png");  // a null keeps it
    // Counting requests for the new large path shows that the avatar image was fetched after the
    // accepted reply.
    EXPECT_GE(app.server.count("/head/new-l.png"), 1);  // the avatar shows the new picture
}

// doNetWorkFinish is called directly with a hand-built request: a reply under tag 63 leaves the
// data model empty, while the same reply under kCheckInTag fills it, turning allBeans 30 into the
// text "30", and builds the day models.
TEST(UnopenedRoutines, TheSignInTakesItsAnswerFromTheOlderRequestObjectByTag) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    // The screen's own check-in request on appearing is refused, so its day list is still empty
    // before the direct calls.
    app.server.reply("checkIn", refused("稍后再试"));
    auto screen = SignViewController::create();
    app.ui.visibleNavigationController()->pushViewController(screen, true);
    app.runUntilIdle();
    ASSERT_TRUE(screen->dayModelArr().empty());

    NetWorkRequest request;
    request.tag = 63;
    const nlohmann::json reply = ok({{"isTodayCheckIn", 1}, {"allBeans", 30}});
    screen->doNetWorkFinish(reply, request);
    EXPECT_FALSE(screen->dataModel());
    request.tag = SignViewController::kCheckInTag;
    screen->doNetWorkFinish(reply, request);
    ASSERT_TRUE(screen->dataModel());
    EXPECT_EQ(screen->dataModel()->allBeans, "30");
    EXPECT_FALSE(screen->dayModelArr().empty());
}

// circleImage clips a 40×40 red square to an ellipse with a white outline 4 wide: the corner pixel
// (1,1) turns transparent, the centre keeps its red and (20,4), inside the border on the top edge,
// turns white.
TEST(UnopenedRoutines, RoundPictureAndTitleWithQuestionMark) {
    const gfx::Image square = gfx::Image::filled({40, 40}, gfx::Color::rgb255(200, 0, 0), 1);
    const gfx::Image round = TCListTableViewCell::circleImage(square, 4);
    ASSERT_EQ(round.pixelWidth(), 40);
    EXPECT_EQ(round.pixel(1, 1).a, 0);  // outside the ellipse
    EXPECT_EQ(round.pixel(20, 20), gfx::Color::rgb255(200, 0, 0));
    EXPECT_EQ(round.pixel(20, 4), gfx::Color::whiteColor());  // the outline

    // The view is loaded before setNavtitleView, which sets a title view holding a label first and
    // a question mark image second.
    auto tasks = TaskViewController::create(12);
    tasks->view();
    tasks->setNavtitleView();
    auto title = tasks->navigationItem().titleView();
    ASSERT_TRUE(title);
    ASSERT_EQ(title->subviews().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(title->subviews()[0])->text(), "任务");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(title->subviews()[1])->image().name(), "question_Mark.png");
}
