/*
 * Tests PhotoLibrary over a pictures folder built in SetUp. Each visible subfolder is an album,
 * its png files are photos and its movie files are videos. Text files, hidden folders and loose
 * files are left out. File ages are set through last write times, so order is deterministic.
 * albums() lists at once. enumerateAlbums, the image loaders and saveImage answer later on the
 * main run loop, and PhotoLibrary::authorization() gates access.
 */
#include "Platform/Device/PhotoLibrary.h"

#include <gtest/gtest.h>

#include "Tests/Device/DeviceTestSupport.h"

namespace {

namespace fs = std::filesystem;
using dev::PhotoAlbum;
using dev::PhotoLibrary;

class PhotoLibraryTest : public devtest::DeviceTest {
protected:
    // Ages are seconds before now. In Trip, b.png is 300 s old, clip.mov 250 and a.PNG 200, so
    // oldest first gives b, clip, a. notes.txt is not listed. The saved-photos album starts with
    // one picture, IMG_0001.png.
    void SetUp() override {
        DeviceTest::SetUp();
        pictures = folder / "Pictures";
        // Written out of order; the library lists by time, oldest first.
        addPicture("Trip/b.png", {40, 20}, 300);
        addPicture("Trip/a.PNG", {10, 10}, 200);
        addFile("Trip/clip.mov", 250);
        addFile("Trip/notes.txt", 100);
        addPicture(std::string(PhotoLibrary::kSavedPhotosAlbum) + "/IMG_0001.png", {200, 100}, 100);
        addFile("Videos only/clip.mp4", 100);
        fs::create_directories(pictures / "Empty");
        addPicture(".hidden/x.png", {10, 10}, 100);
        addPicture("loose.png", {10, 10}, 100);  // not in an album
    }

    // Writes a red PNG of the given pixel size, fails the test if the write fails, then backdates
    // the file.
    void addPicture(const std::string& name, gfx::Size pixels, int age) {
        fs::create_directories((pictures / name).parent_path());
        ASSERT_TRUE(gfx::Image::filled(pixels, gfx::Color::rgb(1, 0, 0), 1).writePng((pictures / name).string()));
        age_(name, age);
    }
    void addFile(const std::string& name, int age) {
        fs::create_directories((pictures / name).parent_path());
        std::ofstream(pictures / name) << "not a picture";
        age_(name, age);
    }
    // Sets the file's modification time to secondsAgo before now.
    void age_(const std::string& name, int secondsAgo) {
        fs::last_write_time(pictures / name, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
    }
    // Reduces an album to its assets' file names, in listed order, for comparison.
    static std::vector<std::string> fileNames(const PhotoAlbum& album) {
        std::vector<std::string> names;
        for (const auto& a : album.assets) names.push_back(fs::path(a.path).filename().string());
        return names;
    }

    fs::path pictures;
};

TEST_F(PhotoLibraryTest, ListsAlbumsWithTheirItemsOldestFirst) {
    PhotoLibrary library(pictures.string());
    auto albums = library.albums();
    ASSERT_EQ(albums.size(), 4u);
    EXPECT_EQ(albums[0].name, PhotoLibrary::kSavedPhotosAlbum) << "the saved-photos album comes first";
    EXPECT_EQ(albums[1].name, "Empty");
    EXPECT_EQ(albums[2].name, "Trip");
    EXPECT_EQ(albums[3].name, "Videos only");

    EXPECT_EQ(fileNames(albums[2]), (std::vector<std::string>{"b.png", "clip.mov", "a.PNG"}));
    EXPECT_EQ(albums[2].photoCount(), 2u);
    EXPECT_FALSE(albums[2].assets[1].isPhoto());
    EXPECT_EQ(albums[1].photoCount(), 0u);
    EXPECT_EQ(albums[3].photoCount(), 0u);
    EXPECT_EQ(albums[3].assets.size(), 1u);
}

// A poster is a 150 by 150 thumbnail of the album's newest photo, which in Trip is a.PNG. An album
// with no photo has a null poster, even when it holds a video.
TEST_F(PhotoLibraryTest, EnumeratesAlbumsWithPostersOnTheMainLoop) {
    PhotoLibrary library(pictures.string());
    std::vector<PhotoAlbum> albums;
    bool finished = false, failed = false;
    library.enumerateAlbums([&](const PhotoAlbum& a) { albums.push_back(a); }, [&] { finished = true; },
                            [&](const std::string&) { failed = true; });
    EXPECT_TRUE(albums.empty()) << "albums arrive later, on the main loop";
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(finished);
    EXPECT_FALSE(failed);
    ASSERT_EQ(albums.size(), 4u);
    const PhotoAlbum& trip = albums[2];
    ASSERT_FALSE(trip.poster.isNull());
    EXPECT_EQ(trip.poster.pixelWidth(), 150) << "a square thumbnail of the newest photo";
    EXPECT_EQ(trip.poster.pixelHeight(), 150);
    EXPECT_TRUE(albums[1].poster.isNull());
    EXPECT_TRUE(albums[3].poster.isNull()) << "videos give no poster";
}

TEST_F(PhotoLibraryTest, ReportsFailureWithoutAccessOrFolder) {
    struct Case {
        const char* name;
        dev::AuthorizationStatus status;
        std::string folder;
    };
    const Case cases[] = {
        {"denied", dev::AuthorizationStatus::Denied, pictures.string()},
        {"not asked", dev::AuthorizationStatus::NotDetermined, pictures.string()},
        {"no folder", dev::AuthorizationStatus::Authorized, (folder / "missing").string()},
    };
    // Denied, not asked and a missing folder each call the failure callback exactly once, and call
    // neither the album callback nor the finish callback.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoLibrary::authorization().setStatus(c.status);
        int albums = 0, failures = 0;
        bool finished = false;
        PhotoLibrary(c.folder).enumerateAlbums([&](const PhotoAlbum&) { ++albums; }, [&] { finished = true; },
                                               [&](const std::string&) { ++failures; });
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(albums, 0);
        EXPECT_FALSE(finished);
    }
}

// The 2000 by 1000 picture loads at 750 by 375 for full screen, keeping its 2:1 shape, at 150 wide
// as a thumbnail, and at 2000 wide as the original. The video's thumbnail is null, but it is still
// delivered and overwrites the white 1 by 1 image, so the null shows. No callback runs before the
// loop is drained.
TEST_F(PhotoLibraryTest, LoadsImagesOffTheMainLoop) {
    addPicture("Big/wide.png", {2000, 1000}, 10);
    dev::PhotoAsset wide{(pictures / "Big/wide.png").string(), dev::PhotoAsset::Kind::Photo};
    gfx::Image full, thumb, original, video = gfx::Image::filled({1, 1}, gfx::Color::white(), 1);
    int delivered = 0;
    PhotoLibrary::loadFullScreenImage(wide, [&](gfx::Image i) { full = i, ++delivered; });
    PhotoLibrary::loadThumbnail(wide, [&](gfx::Image i) { thumb = i, ++delivered; });
    PhotoLibrary::loadFullResolutionImage(wide, [&](gfx::Image i) { original = i, ++delivered; });
    PhotoLibrary::loadThumbnail({(pictures / "Trip/clip.mov").string(), dev::PhotoAsset::Kind::Video},
                                [&](gfx::Image i) { video = i, ++delivered; });
    EXPECT_EQ(delivered, 0);
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(delivered, 4);
    EXPECT_EQ(full.pixelWidth(), 750) << "scaled to fit the 375-point screen's 750 pixels";
    EXPECT_EQ(full.pixelHeight(), 375);
    EXPECT_EQ(full.size(), (gfx::Size{750, 375})) << "at scale 1";
    EXPECT_EQ(thumb.pixelWidth(), 150);
    EXPECT_EQ(original.pixelWidth(), 2000);
    EXPECT_TRUE(video.isNull());
}

// The picture must be written as IMG_0002.png, after the existing IMG_0001.png, before its
// callback runs, since the check inside the callback looks for the file. The saved-photos album
// then holds two photos.
TEST_F(PhotoLibraryTest, SavingReportsTheOutcomeAfterTheWrite) {
    PhotoLibrary library(pictures.string());
    gfx::Image picture = gfx::Image::filled({30, 20}, gfx::Color::rgb(0, 0, 1), 2);
    std::vector<bool> outcomes;
    library.saveImage(picture, [&](bool ok) {
        outcomes.push_back(ok);
        EXPECT_TRUE(fs::exists(pictures / PhotoLibrary::kSavedPhotosAlbum / "IMG_0002.png"));
    });
    EXPECT_TRUE(outcomes.empty());
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(library.albums()[0].photoCount(), 2u);

    // A null picture, a pictures folder that cannot be made, and refused access all fail.
    library.saveImage(gfx::Image(), [&](bool ok) { outcomes.push_back(ok); });
    // A plain file is used as the pictures folder, so the album folder inside it cannot be
    // created.
    std::ofstream(folder / "file") << "x";
    PhotoLibrary((folder / "file").string()).saveImage(picture, [&](bool ok) { outcomes.push_back(ok); });
    PhotoLibrary::authorization().setStatus(dev::AuthorizationStatus::Denied);
    library.saveImage(picture, [&](bool ok) { outcomes.push_back(ok); });
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(PhotoLibrary(pictures.string()).albums().size(), 0u) << "denied: nothing listed";
}

}  // namespace
