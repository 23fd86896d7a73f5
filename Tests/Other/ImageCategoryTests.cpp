/*
 * Tests the image helpers. Stretchable and device-specific images are loaded by name from test
 * resources, and watermarks are placed and drawn. It also covers orientation fixing, tinting, and
 * round or rectangular cuts. Sizes are in points, while pixel() indexes device pixels, so at scale
 * 2 each point coordinate doubles.
 */
#include <gtest/gtest.h>

#include "Classes/Other/UIImage+Color.h"
#include "Classes/Other/UIImage+Cut.h"
#include "Classes/Other/UIImage+Extend.h"
#include "Classes/Other/UIImage+FixOrientation.h"
#include "Classes/Other/UIImage+Water.h"
#include "Classes/Other/UIImage+image.h"
#include "Platform/Graphics/DrawingContext.h"
#include "Platform/UI/Screen.h"
#include "Tests/Other/TestResources.h"

// Names are unique per test: named images are cached by name for the whole process.

TEST(StretchableImage, CapsAreWholePointsOfTheFractions)
{
    TestResources resources;
    resources.add("notice_bubble_25x31", {25, 31});
    auto image = UIImage_image::resizableImageWithName("notice_bubble_25x31");
    ASSERT_TRUE(image.isResizable());
    // Left is half of 25 cut to a whole point (12.5 → 12). Right and bottom each leave one
    // stretched column or row: 25 − 12 − 1 = 12 and 31 − 24 − 1 = 6.
    EXPECT_EQ(image.capInsets().left, 12);
    EXPECT_EQ(image.capInsets().top, 24);
    EXPECT_EQ(image.capInsets().right, 12);  // one stretched column after the cap
    EXPECT_EQ(image.capInsets().bottom, 6);

    // Here the top cap is half the height: 31 / 2 = 15.5, cut to 15.
    auto half = UIImage_Extend::resizeWithImageName("notice_bubble_25x31");
    EXPECT_EQ(half.capInsets().left, 12);
    EXPECT_EQ(half.capInsets().top, 15);

    // A missing resource yields a null image rather than a resizable one.
    EXPECT_TRUE(UIImage_image::resizableImageWithName("no_such_picture").isNull());
}

TEST(DeviceImage, SuffixByScreenHeightWithPlainFallback)
{
    TestResources resources;
    resources.add("welcome", {10, 10});
    resources.add("welcome_ip5", {5, 5});
    resources.add("welcome_ip6p", {6, 6});
    struct Case {
        double height;
        double expectedWidth;
    };
    // The expected width shows which file was loaded: 5 is _ip5, 6 is _ip6p and 10 is the plain
    // name. A 667-point screen falls back to the plain file because no _ip6 file was added.
    const Case cases[] = {
        {568, 5}, {667, 10} /* no _ip6 picture */, {736, 6}, {414, 6}, {480, 10},
    };
    for (const auto& c : cases) {
        ui::Screen::set({320, c.height}, 2);
        EXPECT_EQ(UIImage_Extend::deviceImageNamed("welcome").size().width, c.expectedWidth) << c.height;
    }
    // Restores a 375 x 667 screen so that later tests do not see the last case's height.
    ui::Screen::set({375, 667}, 2);
}

TEST(Watermark, PlacesTheMarkAtTheCornerIgnoringTheRectOrigin)
{
    const gfx::Rect picture(50, 60, 200, 100);  // its origin plays no part
    const gfx::Size mark{40, 20};
    const gfx::Point margin{3, 4};
    struct Case {
        int direction;
        gfx::Point origin;
    };
    // Every origin is the corner's offset plus the margin. Top-right x is 200 − 40 + 3 = 163,
    // bottom y is 100 − 20 + 4 = 84, and the centre is (80 + 3, 40 + 4). Directions 9 and −1 are
    // placed like 0.
    const Case cases[] = {
        {0, {3, 4}}, {1, {163, 4}}, {2, {3, 84}}, {3, {163, 84}}, {4, {83, 44}}, {9, {3, 4}}, {-1, {3, 4}},
    };
    for (const auto& c : cases) {
        auto placed = UIImage_Water::rectWithRect(picture, mark, c.direction, margin);
        EXPECT_EQ(placed.origin, c.origin) << c.direction;
        EXPECT_EQ(placed.size, mark);
    }
}

TEST(Watermark, DrawsTheMarkImageAtItsOwnSizeWhenNoneIsGiven)
{
    auto base = gfx::Image::filled({20, 10}, gfx::Color::white(), 2);
    auto mark = gfx::Image::filled({4, 2}, gfx::Color::blue(), 2);
    // With no mark size given, the 4 x 2 point mark at scale 2 covers pixels 32–39 by 16–19 of the
    // 40 x 20 pixel result, which the checks below probe.
    auto marked = UIImage_Water::waterWithWaterImage(base, mark, UIImage_Water::BottomRight, {0, 0}, {0, 0});
    EXPECT_EQ(marked.size(), (gfx::Size{20, 10}));
    EXPECT_EQ(marked.pixel(39, 19), gfx::Color::blue());   // bottom-right pixel
    EXPECT_EQ(marked.pixel(31, 15), gfx::Color::white());  // just outside the 4 x 2 point mark
    EXPECT_EQ(marked.pixel(32, 16), gfx::Color::blue());
}

namespace {

// A 3 x 2 pixel picture whose pixels all differ.
gfx::Color probe(int x, int y)
{
    // Red steps by 100 per column and green by 120 per row, so every channel stays within 255 and
    // each pixel's colour gives its position.
    return gfx::Color::rgb255(40 + 100 * x, 60 + 120 * y, 90);
}

gfx::Image probePicture()
{
    // Scale 1 makes each 1 x 1 point rectangle exactly one pixel.
    gfx::DrawingContext context({3, 2}, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            context.setFillColor(probe(x, y));
            context.fillRect(gfx::Rect(x, y, 1, 1));
        }
    return context.image();
}

}  // namespace

TEST(FixOrientation, StoredCornersLandWhereTheOrientationTurnsThem)
{
    using UIImage_FixOrientation::Orientation;
    struct Case {
        Orientation orientation;
        int width, height;
        gfx::Point topLeftLandsAt, topRightLandsAt;  // stored pixels (0, 0) and (2, 0)
    };
    // Left and right orientations are quarter turns, so the 3 x 2 stored picture comes out 2 x 3.
    // For example, Right moves stored (0, 0) to (1, 0) and stored (2, 0) to (1, 2).
    const Case cases[] = {
        {Orientation::Up, 3, 2, {0, 0}, {2, 0}},
        {Orientation::UpMirrored, 3, 2, {2, 0}, {0, 0}},
        {Orientation::Down, 3, 2, {2, 1}, {0, 1}},
        {Orientation::DownMirrored, 3, 2, {0, 1}, {2, 1}},
        {Orientation::Left, 2, 3, {0, 2}, {0, 0}},
        {Orientation::LeftMirrored, 2, 3, {0, 0}, {0, 2}},
        {Orientation::Right, 2, 3, {1, 0}, {1, 2}},
        {Orientation::RightMirrored, 2, 3, {1, 2}, {1, 0}},
    };
    const auto stored = probePicture();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        auto upright = UIImage_FixOrientation::fixOrientation(stored, c.orientation);
        ASSERT_EQ(upright.pixelWidth(), c.width);
        ASSERT_EQ(upright.pixelHeight(), c.height);
        EXPECT_EQ(upright.pixel(int(c.topLeftLandsAt.x), int(c.topLeftLandsAt.y)), probe(0, 0));
        EXPECT_EQ(upright.pixel(int(c.topRightLandsAt.x), int(c.topRightLandsAt.y)), probe(2, 0));
    }
}

TEST(TintedImage, KeepsTheTransparencyOfThePicture)
{
    // Left half opaque black, right half clear.
    gfx::DrawingContext context({4, 2}, 2);
    context.setFillColor(gfx::Color::black());
    context.fillRect(gfx::Rect(0, 0, 2, 2));
    auto picture = context.image();

    // Pixel (7, 3) at scale 2 is point (3.5, 1.5) in the clear half, and (0, 0) is in the black
    // half. Each mode must keep their alpha values 0 and 1.
    for (auto mode : {gfx::BlendMode::DestinationIn, gfx::BlendMode::Overlay, gfx::BlendMode::Normal}) {
        auto tinted = UIImage_Color::imageWithTintColor(picture, gfx::Color::red(), mode);
        EXPECT_EQ(tinted.size(), (gfx::Size{4, 2}));
        EXPECT_EQ(tinted.pixel(7, 3).a, 0) << int(mode);
        EXPECT_EQ(tinted.pixel(0, 0).a, 1) << int(mode);
    }
    // With the default mode, the opaque half becomes exactly the tint colour.
    EXPECT_EQ(UIImage_Color::imageWithTintColor(picture, gfx::Color::red()).pixel(1, 1), gfx::Color::red());
    auto dot = UIImage_Color::imageFromContextWithColor(gfx::Color::green());
    EXPECT_EQ(dot.size(), (gfx::Size{1, 1}));
    EXPECT_EQ(dot.pixel(0, 0), gfx::Color::green());
}

TEST(CutImage, RoundImageIsTheInscribedCircleOfTheSmallerSide)
{
    auto picture = gfx::Image::filled({30, 20}, gfx::Color::blue(), 2);
    // The square side is the smaller of the picture's 30 and 20 points.
    EXPECT_EQ(UIImage_Cut::sizeFromImage(picture), (gfx::Size{20, 20}));
    auto round = UIImage_Cut::roundImage(picture);
    EXPECT_EQ(round.size(), (gfx::Size{20, 20}));
    EXPECT_EQ(round.pixel(0, 0).a, 0);     // corner outside the circle
    // At scale 2 the round image is 40 x 40 pixels, so pixel (20, 20) is its centre.
    EXPECT_EQ(round.pixel(20, 20), gfx::Color::blue());
    EXPECT_EQ(round.pixel(20, 1).a, 1);    // top of the circle

    // The result is 6 x 8 pixels at scale 1, matching the rect's numbers rather than doubling them
    // for the picture's scale 2.
    auto piece = UIImage_Cut::cutWithFrame(picture, gfx::Rect(10, 4, 6, 8));
    EXPECT_EQ(piece.pixelWidth(), 6);
    EXPECT_EQ(piece.pixelHeight(), 8);
    EXPECT_EQ(piece.scale(), 1);
}
