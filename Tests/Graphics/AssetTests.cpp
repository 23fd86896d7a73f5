#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Platform/Graphics/Image.h"

using gfx::Image;

// Every picture the screens name is in the manifest, and loads at the manifest's size.
TEST(Assets, EveryManifestEntryLoads) {
    std::ifstream in(Image::resourcesDirectory() + "/Images/manifest.txt");
    ASSERT_TRUE(in) << Image::resourcesDirectory();
    int count = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        double width = 0, height = 0;
        fields >> name >> width >> height;
        Image image = Image::named(name);
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), (gfx::Size{width, height})) << name;
        EXPECT_EQ(image.scale(), 2) << name;
        EXPECT_EQ(image.name(), name);
        ++count;
    }
    EXPECT_GT(count, 100);
}

TEST(Assets, NamesResolveWithOrWithoutSuffixes) {
    // The screens write the same asset as "send_1@2x.png", "error.png" or a bare name.
    EXPECT_TRUE(Image::named("send_1").sameAs(Image::named("send_1@2x.png")));
    EXPECT_TRUE(Image::named("error").sameAs(Image::named("error.png")));
    EXPECT_TRUE(Image::named("Default-1-568h").sameAs(Image::named("Default-1-568h@2x")));
    EXPECT_TRUE(Image::named("no_such_picture").isNull());
    EXPECT_TRUE(Image::named("").isNull());
    // A stretchable bubble as the class notice cell makes it: caps 12 and 24 of 25 x 31.
    Image thumb = Image::named("home_ThumbUpBackground");
    Image stretch = thumb.stretchable(int(thumb.size().width * 0.5), int(thumb.size().height * 0.8));
    EXPECT_EQ(stretch.capInsets(), (gfx::EdgeInsets{24, 12, 6, 12}));
}
