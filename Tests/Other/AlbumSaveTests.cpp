/*
 * Tests saving a picture to the saved-photos album. Each test points the photo library at a
 * temporary folder and calls UIImage_Extend::savedPhotosAlbum. It then runs the main run loop,
 * because the save only ends and calls its blocks there. The fixture's complete and fail blocks
 * count their calls, and savedPictures counts the .png files found in the album folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/Other/UIImage+Extend.h"
#include "Platform/Device/DeviceSettings.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/RunLoop.h"
#include "Tests/Foundation/TemporaryFolder.h"

class AlbumSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Queued work and device settings such as authorization are cleared first so nothing
        // carries over from an earlier test. The pictures folder must be set before any save.
        fnd::RunLoop::main().reset();
        dev::DeviceSettings::reset();
        dev::PhotoLibrary::setDevicePicturesFolder(pictures.path);
    }
    void TearDown() override
    {
        // Runs pending saves to their end while the fixture still exists, since the blocks below
        // capture this.
        fnd::RunLoop::main().runUntilIdle(5);
        fnd::RunLoop::main().reset();
        dev::DeviceSettings::reset();
    }
    size_t savedPictures() const
    {
        auto album = std::filesystem::path(pictures.path) / dev::PhotoLibrary::kSavedPhotosAlbum;
        // No album folder means nothing was saved. Returning 0 here also avoids directory_iterator
        // throwing on a missing path.
        if (!std::filesystem::exists(album)) return 0;
        size_t count = 0;
        // Only .png entries are counted; the bool comparison adds 0 or 1.
        for (const auto& entry : std::filesystem::directory_iterator(album)) count += entry.path().extension() == ".png";
        return count;
    }
    TemporaryFolder pictures;
    int completed = 0, failed = 0;
    // Both blocks capture this, so they are valid only while the fixture lives.
    UIImage_Extend::Block complete = [this] { ++completed; };
    UIImage_Extend::Block fail = [this] { ++failed; };
};

TEST_F(AlbumSave, CompletionOnlyAfterThePictureIsWritten)
{
    auto picture = gfx::Image::filled({20, 20}, gfx::Color::blue());
    UIImage_Extend::savedPhotosAlbum(picture, complete, fail);
    EXPECT_EQ(completed, 0);  // not before the save has ended
    // While the save is pending, the completion block stays attached to the picture.
    EXPECT_TRUE(UIImage_Extend::CompleteBlock(picture) != nullptr);

    // Completion is delivered only once the main run loop runs.
    ASSERT_TRUE(fnd::RunLoop::main().runUntilIdle(5));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(savedPictures(), 1u);
}

TEST_F(AlbumSave, RefusedSaveCallsOnlyTheFailureBlock)
{
    // With authorization denied nothing is written, and only the failure block runs.
    dev::PhotoLibrary::authorization().setStatus(dev::AuthorizationStatus::Denied);
    UIImage_Extend::savedPhotosAlbum(gfx::Image::filled({20, 20}, gfx::Color::blue()), complete, fail);
    ASSERT_TRUE(fnd::RunLoop::main().runUntilIdle(5));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(savedPictures(), 0u);
}

TEST_F(AlbumSave, LaterBlocksReplaceEarlierOnesAndNoBlocksIsFine)
{
    auto picture = gfx::Image::filled({20, 20}, gfx::Color::red());
    int earlier = 0;
    // The second save of the same picture replaces these blocks, so earlier stays 0 and both saves
    // report to complete, giving 2. The third save has no blocks but still writes a file, giving 3
    // files.
    UIImage_Extend::savedPhotosAlbum(picture, [&earlier] { ++earlier; }, nullptr);
    UIImage_Extend::savedPhotosAlbum(picture, complete, fail);
    UIImage_Extend::savedPhotosAlbum(gfx::Image::filled({5, 5}, gfx::Color::green()), nullptr, nullptr);
    ASSERT_TRUE(fnd::RunLoop::main().runUntilIdle(5));
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(savedPictures(), 3u);
    EXPECT_TRUE(UIImage_Extend::CompleteBlock(picture) == nullptr);  // detached once both saves ended
}
