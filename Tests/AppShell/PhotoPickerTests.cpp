/*
 * Drives the photo picker through its album list and photo grid against a pictures folder built on
 * disk. It checks the counts shown in titles, the selection limit, choosing across albums, and the
 * images handed to the completion block. Every case starts with present, which installs a block
 * that counts its calls and keeps the images. The case then taps albums through the driver and
 * settles the main loop before reading grid state. Each picture has its own width, so a returned
 * image is identified by width alone, and the file ages fix the newest-first order of the grid.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "Classes/AppShell/GWLPhotoLibrayController.h"
#include "Platform/UI/Renderer.h"
#include "Tests/AppShell/SharedScreenTest.h"

namespace {

namespace fs = std::filesystem;

class PhotoPicker : public SharedScreenTest {
protected:
    void SetUp() override
    {
        SharedScreenTest::SetUp();
        // Album A: widths 11, 12, 13 (oldest first); album B: 21, 22; C only a video.
        addPicture("A/1.png", 11, 300);
        addPicture("A/2.png", 12, 200);
        addPicture("A/3.png", 13, 100);
        addPicture("B/1.png", 21, 300);
        addPicture("B/2.png", 22, 200);
        // Album C gets a folder holding only a non-image file, so the list shows it with a count
        // of zero; the folder is created first because the ofstream does not create directories.
        fs::create_directories(fs::path(pictures()) / "C");
        std::ofstream(fs::path(pictures()) / "C/clip.mov") << "video";
    }
    // Writes a 10-point-high solid PNG at scale 1 whose width identifies it, then backdates its
    // modification time by age seconds. In album A, 3.png (age 100) is the newest and becomes grid
    // index 0, and 1.png (age 300, width 11) becomes index 2.
    void addPicture(const std::string& name, int width, int age)
    {
        auto path = fs::path(pictures()) / name;
        fs::create_directories(path.parent_path());
        // ASSERT_TRUE inside a void helper returns only from this helper, so a failed write ends
        // addPicture but SetUp goes on.
        ASSERT_TRUE(gfx::Image::filled({double(width), 10}, gfx::Color::rgb(1, 0, 0), 1).writePng(path.string()));
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    // Sets the limit and the multi-album flag before presenting on the root screen, then settles
    // so the album list is on screen when the test resumes.
    std::shared_ptr<GWLPhotoLibrayController> present(int64_t maxCount, bool multi)
    {
        auto picker = GWLPhotoLibrayController::photoLibrayControllerWithBlock(
            [this](const std::vector<gfx::Image>& images) {
                ++calls;
                returned = images;
            });
        picker->setMaxCount(maxCount);
        picker->setMultiAlbumSelect(multi);
        root->presentViewController(picker, true);
        settle();
        return picker;
    }
    // Yields null whenever the visible screen is not the photo grid, which is how the cases tell
    // that an album did not open.
    std::shared_ptr<GWLPhotoGroupDetailController> grid()
    {
        EXPECT_NE(driver.visibleViewController(), nullptr);
        return std::dynamic_pointer_cast<GWLPhotoGroupDetailController>(driver.visibleViewController());
    }
    // The widths of the returned pictures, in pixels and in points alike: they come at scale 1.
    std::vector<double> widths() const
    {
        std::vector<double> out;
        for (auto& image : returned) {
            // Pixel width equals point width only at scale 1, so a picture rescaled on its way
            // back fails here.
            EXPECT_EQ(image.size().width, image.pixelWidth());
            out.push_back(image.size().width);
        }
        return out;
    }
    // The cases expect exactly 1 after done and 0 after cancel.
    int calls = 0;
    std::vector<gfx::Image> returned;
};

TEST_F(PhotoPicker, ListsAlbumsAndRefusesTheEmptyOne)
{
    auto picker = present(9, true);
    EXPECT_EQ(picker->viewControllers().front()->title(), "相簿");
    EXPECT_TRUE(driver.shows("A(3)"));
    EXPECT_TRUE(driver.shows("B(2)"));
    // Album C counts zero because its only file is a video.
    EXPECT_TRUE(driver.shows("C(0)"));
    ui::Renderer::saveScreenshot("photo-albums");
    driver.tap("C(0)");
    settle();
    EXPECT_EQ(grid(), nullptr) << "an album with only videos does not open";

    ASSERT_TRUE(driver.tap("A(3)"));
    settle();
    ASSERT_NE(grid(), nullptr);
    // The grid title reads selected / maximum, here nothing chosen of 9.
    EXPECT_EQ(grid()->title(), "0 / 9");
}

TEST_F(PhotoPicker, MaximumOfOneKeepsTheFirstChoice)
{
    present(1, false);
    driver.tap("A(3)");
    settle();
    auto photos = grid();
    ASSERT_TRUE(driver.tap(photos->cellForItemAtIndex(0)));  // the newest photo comes first
    // With a maximum of 1 this second tap is ignored rather than replacing the first, so index 0
    // (width 13) stays chosen.
    ASSERT_TRUE(driver.tap(photos->cellForItemAtIndex(1)));
    EXPECT_EQ(photos->title(), "1 / 1");
    ui::Renderer::saveScreenshot("photo-grid");
    EXPECT_TRUE(photos->cellForItemAtIndex(0)->isShownSelected());
    EXPECT_FALSE(photos->cellForItemAtIndex(1)->isShownSelected());

    // Selecting a chosen item again removes it and frees the single slot, so index 2 (width 11)
    // can be taken and is what done returns.
    photos->didSelectItemAtIndex(0);
    EXPECT_EQ(photos->title(), "0 / 1");
    photos->didSelectItemAtIndex(2);
    photos->done();
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(widths(), std::vector<double>{11});
    EXPECT_EQ(root->presentedViewController(), nullptr) << "dismissed before the block";
}

TEST_F(PhotoPicker, MaximumZeroReturnsNothing)
{
    // A maximum of 0 refuses every selection, yet done still calls the block once, with an empty
    // list.
    present(0, false);
    driver.tap("B(2)");
    settle();
    grid()->didSelectItemAtIndex(0);
    EXPECT_EQ(grid()->title(), "0 / 0");
    grid()->done();
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(returned.empty());
}

TEST_F(PhotoPicker, MultiAlbumChoiceSpansAlbumsInTheOrderChosen)
{
    present(9, true);
    driver.tap("A(3)");
    settle();
    auto photos = grid();
    photos->didSelectItemAtIndex(2);  // 11
    photos->didSelectItemAtIndex(0);  // 13
    driver.tapBack();
    settle();
    driver.tap("B(2)");
    settle();
    EXPECT_EQ(grid(), photos) << "one grid for every album";
    EXPECT_EQ(grid()->title(), "2 / 9");
    grid()->didSelectItemAtIndex(1);  // 21
    driver.tapBack();
    settle();
    driver.tap("A(3)");
    settle();
    EXPECT_TRUE(grid()->cellForItemAtIndex(0)->isShownSelected());
    EXPECT_TRUE(grid()->cellForItemAtIndex(2)->isShownSelected());
    grid()->done();
    settle();
    // The result keeps the order of choosing across albums: 11 and 13 from A, then 21 from B at
    // index 1.
    EXPECT_EQ(widths(), (std::vector<double>{11, 13, 21}));
}

TEST_F(PhotoPicker, WithoutMultiAlbumEveryOpeningStartsAfresh)
{
    // With multi-album off, going back to the album list drops the selection, so reopening the
    // same album shows a fresh count and unselected cells.
    present(9, false);
    driver.tap("A(3)");
    settle();
    grid()->didSelectItemAtIndex(0);
    driver.tapBack();
    settle();
    driver.tap("A(3)");
    settle();
    EXPECT_EQ(grid()->title(), "0 / 9");
    EXPECT_FALSE(grid()->cellForItemAtIndex(0)->isShownSelected());
}

TEST_F(PhotoPicker, DeniedAccessShowsTheErrorAndCancelCloses)
{
    // Denied photo access shows an error with a cancel button in place of the albums; cancelling
    // dismisses without calling the block.
    dev::PhotoLibrary::authorization().setStatus(dev::AuthorizationStatus::Denied);
    present(9, true);
    EXPECT_TRUE(driver.shows("未能读取到任何照片"));
    ASSERT_TRUE(driver.tap("取消"));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(calls, 0);
}

}  // namespace
