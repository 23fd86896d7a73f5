/*
 * Checks that the image loader applies a placeholder at once and then the downloaded picture,
 * shares one download among targets of one address, caches in memory and in an owner-only disk
 * folder, and never applies a late result to a target that was reused or cancelled. Each test gets
 * its own temporary folder, named after the process and the test, with a served root holding a red
 * a.png and a blue b.png. The local server serves that root and counts requests per path. The
 * shared main run loop is drained with runUntilIdle so downloads and disk reads finish before the
 * recorded applies are checked.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Net/ImageLoader.h"
#include "Tests/Support/Server/ApiServer.h"

using gfx::Color;
using gfx::Image;
using support::ScriptedReply;

namespace {

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loop is the process-wide main() instance, so it is reset at both ends of each test.
        loop.reset();
        std::filesystem::create_directories(root / "head");
        // isColour reads pixel (1,1), so solid 4×4 fills are enough to tell a.png (red) from b.png
        // (blue).
        ASSERT_TRUE(Image::filled({4, 4}, red).writePng((root / "head/a.png").string()));
        ASSERT_TRUE(Image::filled({4, 4}, blue).writePng((root / "head/b.png").string()));
        server.setFileRoot(root);
    }
    void TearDown() override {
        loop.reset();
        // Removing folder also removes the served root and the disk cache, since both are built
        // under it.
        std::filesystem::remove_all(folder);
    }

    std::string url(const std::string& path) const { return server.rootUrl() + path; }

    // Records what a target was shown, in order.
    net::ImageLoader::Apply recorder(std::vector<Image>& shown) {
        // The vector is captured by reference, so it must outlive every callback the loader can
        // still run; each test declares it before its calls.
        return [&shown](const Image& image) { shown.push_back(image); };
    }

    static bool isColour(const Image& image, Color colour) {
        // The image is checked for emptiness before a pixel is read; (1,1) lies inside the 4×4
        // fills.
        return image && image.pixel(1, 1) == colour;
    }

    fnd::RunLoop& loop = fnd::RunLoop::main();
    // The process id and the current test's name keep separate runs and separate tests from
    // sharing one cache folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("tovira-images-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path root = folder / "server";
    std::filesystem::path cache = folder / "cache/images";
    support::ApiServer server;
    // Declared after cache, so cache is already initialised when the loader is built from its
    // path.
    net::ImageLoader loader{cache.string()};
    Color red = Color::rgb255(255, 0, 0);
    Color blue = Color::rgb255(0, 0, 255);
    // Green, a colour no served file has, so a placeholder is never mistaken for a download; tests
    // compare it with sameAs.
    Image placeholder = Image::filled({4, 4}, Color::rgb255(0, 255, 0));
    int cell = 0, otherCell = 0;  // stand-ins for two views; only their addresses matter
};

TEST_F(ImageLoaderTest, PlaceholderAtOnceThenTheDownloadedImage) {
    std::vector<Image> shown;
    loader.setImage(&cell, url("head/a.png"), placeholder, recorder(shown));
    // The placeholder is applied synchronously inside setImage, before the loop has run at all.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].sameAs(placeholder));
    ASSERT_TRUE(loop.runUntilIdle(20));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(isColour(shown[1], red));
}

TEST_F(ImageLoaderTest, CachedInMemoryAndOnDiskUntilRemoved) {
    std::vector<Image> shown;
    loader.setImage(&cell, url("head/a.png"), placeholder, recorder(shown));
    loader.setImage(&otherCell, url("head/a.png"), placeholder, recorder(shown));
    ASSERT_TRUE(loop.runUntilIdle(20));
    // Both requests are made before the loop runs, and the server saw only one request for the
    // path.
    EXPECT_EQ(server.count("/head/a.png"), 1) << "two targets of one address share one download";

    shown.clear();
    loader.setImage(&cell, url("head/a.png"), placeholder, recorder(shown));
    ASSERT_EQ(shown.size(), 1u) << "from memory: no placeholder first";
    EXPECT_TRUE(isColour(shown[0], red));

    // A second loader over the same cache path starts with empty memory, as after a relaunch.
    net::ImageLoader relaunched{cache.string()};  // empty memory, same disk
    shown.clear();
    relaunched.setImage(&cell, url("head/a.png"), placeholder, recorder(shown));
    ASSERT_TRUE(loop.runUntilIdle(20));
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(isColour(shown.back(), red));
    EXPECT_EQ(server.count("/head/a.png"), 1) << "from disk";

    struct stat info {};
    ASSERT_EQ(::stat(cache.c_str(), &info), 0);
    // The loader's disk folder must have mode 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Removal must reach the disk copy too: the next setImage downloads again, so the count rises
    // to 2.
    loader.removeImage(url("head/a.png"));
    EXPECT_FALSE(loader.cachedImage(url("head/a.png")));
    shown.clear();
    loader.setImage(&cell, url("head/a.png"), placeholder, recorder(shown));
    ASSERT_TRUE(loop.runUntilIdle(20));
    EXPECT_EQ(server.count("/head/a.png"), 2);
    EXPECT_TRUE(isColour(shown.back(), red));
}

TEST_F(ImageLoaderTest, DiskCachedPictureArrivesAfterThePlaceholder) {
    {
        std::vector<Image> shown;
        loader.setImage(&cell, url("head/a.png"), placeholder, recorder(shown));
        ASSERT_TRUE(loop.runUntilIdle(20));
    }
    net::ImageLoader relaunched{cache.string()};
    std::vector<Image> first, second;
    relaunched.setImage(&cell, url("head/a.png"), placeholder, recorder(first));
    // Both targets ask for the disk-cached address before the loop runs; each gets the placeholder
    // now and the picture later, with no new request.
    relaunched.setImage(&otherCell, url("head/a.png"), placeholder, recorder(second));
    ASSERT_EQ(first.size(), 1u) << "the file is read off the main loop, not during the call";
    EXPECT_TRUE(first[0].sameAs(placeholder));
    ASSERT_TRUE(loop.runUntilIdle(20));
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(isColour(first[1], red));
    EXPECT_TRUE(isColour(second[1], red));
    EXPECT_EQ(server.count("/head/a.png"), 1);

    // A cached file that is no picture is fetched again and replaced.
    std::filesystem::path stored;
    // The cache folder holds one file here; the loop keeps the last entry it sees.
    for (auto& entry : std::filesystem::directory_iterator(cache)) stored = entry.path();
    ASSERT_FALSE(stored.empty());
    { std::ofstream(stored, std::ios::trunc) << "not a picture"; }
    net::ImageLoader third{cache.string()};
    std::vector<Image> shown;
    third.setImage(&cell, url("head/a.png"), placeholder, recorder(shown));
    ASSERT_TRUE(loop.runUntilIdle(20));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(isColour(shown[1], red));
    EXPECT_EQ(server.count("/head/a.png"), 2);
    // A fresh loader finding the address cached shows the bad file was replaced on disk by the new
    // download.
    EXPECT_TRUE(net::ImageLoader{cache.string()}.cachedImage(url("head/a.png")));

    // A loader that is gone before its read comes back applies nothing.
    std::vector<Image> late;
    {
        // shortLived is destroyed before the loop runs, so its disk read comes back with no loader
        // to apply it.
        net::ImageLoader shortLived{cache.string()};
        shortLived.setImage(&cell, url("head/a.png"), placeholder, recorder(late));
    }
    ASSERT_TRUE(loop.runUntilIdle(20));
    ASSERT_EQ(late.size(), 1u);
    EXPECT_TRUE(late[0].sameAs(placeholder));
}

TEST_F(ImageLoaderTest, FailedOrNonImageDownloadKeepsThePlaceholder) {
    // An HTML body, a 500 status and a dropped connection; missing.png has no file under the
    // served root.
    server.reply("/head/text.png", ScriptedReply::text("<html>not found</html>", "text/html"));
    server.reply("/head/error.png", ScriptedReply::status(500));
    server.reply("/head/drop.png", ScriptedReply::dropConnection());
    for (std::string path : {"head/missing.png", "head/text.png", "head/error.png", "head/drop.png"}) {
        SCOPED_TRACE(path);
        std::vector<Image> shown;
        loader.setImage(&cell, url(path), placeholder, recorder(shown));
        ASSERT_TRUE(loop.runUntilIdle(20));
        // Exactly one apply per path: the placeholder stays and nothing else follows.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].sameAs(placeholder));
        EXPECT_FALSE(loader.cachedImage(url(path))) << "a failure is not cached";
    }
}

TEST_F(ImageLoaderTest, ReusedTargetNeverShowsThePreviousAddress) {
    // The first row's picture arrives late, after the cell was reused for the second row.
    std::vector<uint8_t> png = Image::filled({4, 4}, red).pngData();
    // PNG bytes served after a 0.3 s delay, so they arrive after the cell has been given to b.png.
    server.reply("/head/late.png",
                 ScriptedReply::text(std::string(png.begin(), png.end()), "image/png").delayed(0.3));
    std::vector<Image> shown;
    loader.setImage(&cell, url("head/late.png"), placeholder, recorder(shown));
    loader.setImage(&cell, url("head/b.png"), placeholder, recorder(shown));
    ASSERT_TRUE(loop.runUntilIdle(20));

    // Placeholder for late.png, placeholder for b.png, then blue; the red result of late.png is
    // not applied to the reused cell.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].sameAs(placeholder));
    EXPECT_TRUE(shown[1].sameAs(placeholder));
    EXPECT_TRUE(isColour(shown[2], blue));
    EXPECT_TRUE(loader.cachedImage(url("head/late.png"))) << "the late picture is still cached";

    // A target that went away gets nothing more.
    std::vector<Image> gone;
    loader.setImage(&otherCell, url("head/a.png"), placeholder, recorder(gone));
    // Cancelled before the loop runs, so only the synchronous placeholder reached the target.
    loader.cancel(&otherCell);
    ASSERT_TRUE(loop.runUntilIdle(20));
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_TRUE(gone[0].sameAs(placeholder));
}

}  // namespace
