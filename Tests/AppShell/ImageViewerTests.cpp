/*
 * Tests ImageViewController on the SharedScreenTest fixture, which supplies root, driver, settle
 * and the pictures folder. present hands bytes to a new viewer, presents it from root and settles.
 * pngBytes writes a 40 by 30 PNG to the temp folder and reads it back. saveByLongPress opens the
 * save alert and picks save. The tests cover a save that succeeds, a save refused by the photo
 * library, bytes that do not decode, and pinch scaling.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Classes/AppShell/ImageViewController.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/PinchGestureRecognizer.h"
#include "Platform/UI/Screen.h"
#include "Tests/AppShell/SharedScreenTest.h"

namespace {

class ImageViewer : public SharedScreenTest {
protected:
    std::shared_ptr<ImageViewController> present(std::vector<uint8_t> bytes)
    {
        auto viewer = ImageViewController::create();
        viewer->setImageData(std::move(bytes));
        root->presentViewController(viewer, true);
        settle();
        return viewer;
    }
    static std::vector<uint8_t> pngBytes()
    {
        // One fixed file name in the temp folder is rewritten on every call.
        std::string path = std::filesystem::temp_directory_path() / "tovira-viewer.png";
        gfx::Image::filled({40, 30}, gfx::Color::rgb(0, 0, 1), 1).writePng(path);
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void saveByLongPress(const std::shared_ptr<ImageViewController>& viewer)
    {
        // Only a long press that begins and then ends brings up the alert with the save choice.
        ASSERT_TRUE(driver.longPressBegin(viewer->myImageView));
        driver.longPressEnd(viewer->myImageView);
        ASSERT_TRUE(driver.answerAlert("保存"));
    }
};

TEST_F(ImageViewer, SuccessIsShownOnlyAfterTheSave)
{
    auto viewer = present(pngBytes());
    EXPECT_FALSE(viewer->myImageView->image().isNull());
    saveByLongPress(viewer);
    // The success alert waits for the photo library's answer, which arrives only in settle.
    EXPECT_FALSE(driver.shows("存储照片成功")) << "not before the album has answered";
    settle();
    EXPECT_TRUE(driver.shows("存储照片成功"));
    EXPECT_TRUE(driver.shows("您已将照片存储于图片库中，打开照片程序即可查看。"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(pictures()) / dev::PhotoLibrary::kSavedPhotosAlbum));
}

TEST_F(ImageViewer, AFailedSaveSaysSo)
{
    // Denied authorization makes the album write fail.
    dev::PhotoLibrary::authorization().setStatus(dev::AuthorizationStatus::Denied);
    auto viewer = present(pngBytes());
    saveByLongPress(viewer);
    settle();
    EXPECT_TRUE(driver.shows("保存图片失败"));
    EXPECT_FALSE(driver.shows("存储照片成功"));
}

TEST_F(ImageViewer, UndecodableBytesStayBlackAndATapCloses)
{
    // Three bytes do not decode: the image stays null, the view still fills the screen and a tap
    // dismisses the viewer.
    auto viewer = present({1, 2, 3});
    EXPECT_TRUE(viewer->myImageView->image().isNull());
    EXPECT_EQ(viewer->myImageView->frame(), ui::Screen::bounds());
    ASSERT_TRUE(driver.tap(viewer->myImageView));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(ImageViewer, PinchScalesFromOneEachTimeAndWaitsForTheLongPress)
{
    auto viewer = present(pngBytes());
    std::shared_ptr<ui::PinchGestureRecognizer> pinch;
    std::shared_ptr<ui::GestureRecognizer> press;
    for (auto& g : viewer->myImageView->gestureRecognizers()) {
        if (auto p = std::dynamic_pointer_cast<ui::PinchGestureRecognizer>(g)) pinch = p;
        if (g->className() == "LongPressGestureRecognizer") press = g;
    }
    ASSERT_TRUE(pinch && press);
    // The pinch waits for the long press to fail before it begins.
    EXPECT_EQ(pinch->requiredToFail(), press);

    pinch->moveTo(ui::GestureState::Began, {10, 10});
    pinch->scale = 2;
    pinch->moveTo(ui::GestureState::Changed, {10, 10});
    pinch->moveTo(ui::GestureState::Ended, {10, 10});
    // The transform is the gesture's scale applied to the unscaled view: a scale of 2 gives 2 on
    // both axes.
    EXPECT_EQ(viewer->myImageView->transform(), gfx::AffineTransform::scale(2, 2));
    pinch->scale = 1.5;  // a new pinch starts from the unscaled size
    pinch->moveTo(ui::GestureState::Began, {10, 10});
    pinch->moveTo(ui::GestureState::Changed, {10, 10});
    EXPECT_EQ(viewer->myImageView->transform(), gfx::AffineTransform::scale(1.5, 1.5));
}

}  // namespace
