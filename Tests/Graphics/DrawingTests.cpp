#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "Platform/Graphics/Canvas.h"
#include "Platform/Graphics/DrawingCapture.h"
#include "Platform/Graphics/DrawingContext.h"

using namespace gfx;

namespace {

bool isColor(const Color& got, const Color& want, double tolerance = 0.02) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

// Pixel at a point (scale 2).
Color at(const Image& image, double x, double y) {
    return image.pixel(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

int countInked(const Image& image, const Rect& pointRect) {
    int n = 0;
    for (int y = int(pointRect.minY() * 2); y < int(pointRect.maxY() * 2); ++y)
        for (int x = int(pointRect.minX() * 2); x < int(pointRect.maxX() * 2); ++x)
            if (image.pixel(x, y).a > 0.5) ++n;
    return n;
}

}  // namespace

TEST(Drawing, ShapesClipAndStateRestore) {
    DrawingContext dc({100, 50});
    EXPECT_EQ(dc.image().pixelWidth(), 200);
    dc.setFillColor(Color::red().withAlpha(0.5));
    dc.fillRect(Rect(0, 0, 50, 50));
    dc.save();
    dc.clipToRect(Rect(60, 0, 10, 50));
    dc.setFillColor(Color::blue());
    dc.fillRect(Rect(50, 0, 50, 50));  // only 60..70 shows
    dc.restore();
    dc.fillRect(Rect(90, 40, 10, 10));  // restored fill colour and no clip

    Image image = dc.image();
    EXPECT_TRUE(isColor(at(image, 25, 25), Color::red().withAlpha(0.5)));
    EXPECT_TRUE(at(image, 55, 25).isClear());
    EXPECT_TRUE(isColor(at(image, 65, 25), Color::blue()));
    EXPECT_TRUE(at(image, 75, 25).isClear());
    EXPECT_TRUE(isColor(at(image, 95, 45), Color::red().withAlpha(0.5)));

    // Later drawing does not change a picture already taken.
    dc.clearRect(Rect(0, 0, 100, 50));
    EXPECT_TRUE(isColor(at(image, 25, 25), Color::red().withAlpha(0.5)));
    EXPECT_TRUE(at(dc.image(), 25, 25).isClear());
}

// The gauge's filled part: centre to the left end, the arc to the needle angle, closed.
TEST(Drawing, ArcFillsTheSectorItSweeps) {
    DrawingContext dc({100, 60});
    Point centre{50, 55};
    double r = 45, needle = (50.0 * 180 / 100 + 180) * M_PI / 180;  // 50 %: straight up
    dc.setFillColor(Color::green());
    dc.beginPath();
    dc.moveTo(centre);
    dc.lineTo({centre.x - r, centre.y});
    dc.addArc(centre, r, M_PI, needle, true);
    dc.closePath();
    dc.fillPath();
    dc.setStrokeColor(Color::black());
    dc.setLineWidth(3);
    dc.setLineCap(LineCap::Round);
    dc.drawLine(centre, {centre.x + r * std::cos(needle), centre.y + r * std::sin(needle)});

    Image image = dc.image();
    EXPECT_TRUE(isColor(at(image, 25, 40), Color::green()));  // upper left quarter: filled
    EXPECT_TRUE(at(image, 75, 40).isClear());                 // upper right: the rest, not drawn
    EXPECT_TRUE(at(image, 50, 70 - 60).a > 0.9);              // needle straight up
    EXPECT_TRUE(at(image, 5, 15).isClear());                  // outside the radius
}

TEST(Drawing, TextInksItsRectAlignedAndLimited) {
    TextStyle style;
    style.font = Font::system(15);
    style.color = Color::blue();
    auto inkIn = [&](TextAlignment alignment, const Rect& probe) {
        DrawingContext dc({200, 60});
        style.alignment = alignment;
        dc.drawText("班级", Rect(0, 0, 200, 60), style);
        return countInked(dc.image(), probe);
    };
    EXPECT_GT(inkIn(TextAlignment::Left, Rect(0, 0, 40, 20)), 20);
    EXPECT_EQ(inkIn(TextAlignment::Left, Rect(160, 0, 40, 20)), 0);
    EXPECT_GT(inkIn(TextAlignment::Right, Rect(160, 0, 40, 20)), 20);
    EXPECT_GT(inkIn(TextAlignment::Center, Rect(80, 0, 40, 20)), 20);
    EXPECT_EQ(inkIn(TextAlignment::Center, Rect(0, 0, 60, 20)), 0);

    // A long text wraps in its width; with two lines at most nothing shows below them.
    std::string text = "今天下午三点在幼儿园操场举行亲子运动会，请各位家长准时参加。";
    DrawingContext dc({100, 200});
    style.alignment = TextAlignment::Left;
    style.maxLines = 2;
    style.lineBreak = LineBreakMode::TruncateTail;
    Size used = dc.drawText(text, Rect(0, 0, 100, 200), style);
    EXPECT_EQ(used, measureText(text, style.font, 100, 2));
    EXPECT_GT(countInked(dc.image(), Rect(0, used.height / 2, 100, used.height / 2)), 20);
    EXPECT_EQ(countInked(dc.image(), Rect(0, used.height, 100, 200 - used.height)), 0);
    EXPECT_EQ(countInked(dc.image(), Rect(100, 0, 100, 200)), 0);
}

TEST(Drawing, ResizableImageKeepsItsCaps) {
    // 20 x 20 points: a red 6-point border around a blue middle.
    DrawingContext source({20, 20});
    source.setFillColor(Color::red());
    source.fillRect(Rect(0, 0, 20, 20));
    source.setFillColor(Color::blue());
    source.fillRect(Rect(6, 6, 8, 8));
    Image bubble = source.image().resizable({6, 6, 6, 6});

    DrawingContext dc({100, 60});
    dc.drawImage(bubble, Rect(0, 0, 100, 60));
    Image drawn = dc.image();
    // The caps stay 6 points wide however far the picture is stretched.
    EXPECT_TRUE(isColor(at(drawn, 5, 30), Color::red()));
    EXPECT_TRUE(isColor(at(drawn, 7, 30), Color::blue()));
    EXPECT_TRUE(isColor(at(drawn, 93, 30), Color::blue()));
    EXPECT_TRUE(isColor(at(drawn, 95, 30), Color::red()));
    EXPECT_TRUE(isColor(at(drawn, 50, 5), Color::red()));
    EXPECT_TRUE(isColor(at(drawn, 50, 7), Color::blue()));

    // The same picture without caps scales its border with it.
    DrawingContext plain({100, 60});
    plain.drawImage(bubble.resizable({}), Rect(0, 0, 100, 60));
    EXPECT_TRUE(isColor(at(plain.image(), 25, 10), Color::red()));
}

// The slices of a resizable picture meet without a seam also where their edges fall between
// pixels (a window scale of 1.25 or 1.5): inside an opaque picture of one colour every pixel
// is that colour, none shows the white below.
TEST(Drawing, ResizableImageSlicesMeetWithoutSeamsAtAnyScale) {
    const Color green = Color::rgb255(120, 200, 80);
    DrawingContext source({50, 40});
    source.setFillColor(green);
    source.fillRect(Rect(0, 0, 50, 40));
    Image bubble = source.image().resizable({27.5, 20, 11.5, 20});  // a chat bubble's caps
    struct Case {
        double scale;
        Rect rect;
    };
    const Case cases[] = {
        {1.25, Rect(50, 30, 181, 62)},        {1.25, Rect(50.4, 30.3, 123.7, 41.1)},
        {1.5, Rect(10.3, 7.1, 77, 50)},       {1.75, Rect(3, 3, 45, 39.5)},
        {2, Rect(10.25, 10.25, 100.5, 60.5)}, {3, Rect(1.1, 2.2, 200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", x " << c.rect.x() << ", width " << c.rect.width());
        DrawingContext dc({300, 120}, c.scale, true);
        dc.drawImage(bubble, c.rect);
        Image drawn = dc.image();
        // Every pixel wholly inside the picture's rect.
        const int left = int(std::ceil(c.rect.minX() * c.scale)), right = int(std::floor(c.rect.maxX() * c.scale));
        const int top = int(std::ceil(c.rect.minY() * c.scale)), bottom = int(std::floor(c.rect.maxY() * c.scale));
        int seams = 0;
        std::string first;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (!isColor(drawn.pixel(x, y), green, 1.5 / 255) && seams++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(seams, 0) << "first at pixel " << first;
    }
}

// Emoji the text font lacks ("😊", "⏰") are drawn from the colour emoji font: a picture in
// its own colours whatever the text's colour, not a box with the character's code, about a
// character wide and within the text's line (bold text too).
TEST(Drawing, EmojiAreDrawnAsColourPicturesOfTheTextsSize) {
    for (const bool bold : {false, true}) {
        for (const char* emoji : {"😊", "⏰"}) {
            SCOPED_TRACE(testing::Message() << emoji << (bold ? " bold" : ""));
            DrawingContext dc({100, 80}, 2, true);
            TextStyle style;
            style.font = bold ? Font::boldSystem(30) : Font::system(30);
            style.color = Color::black();
            const Size used = dc.drawText(emoji, Rect(0, 0, 100, 80), style);
            EXPECT_GT(used.width, 0.8 * 30);
            EXPECT_LT(used.width, 1.5 * 30);
            EXPECT_NEAR(used.height, measureText("你", style.font).height, 1);
            const Image drawn = dc.image();
            int coloured = 0, outside = 0;
            for (int y = 0; y < drawn.pixelHeight(); ++y)
                for (int x = 0; x < drawn.pixelWidth(); ++x) {
                    const Color c = drawn.pixel(x, y);
                    if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.3) continue;
                    ++coloured;
                    if (x >= used.width * 2 + 1 || y >= used.height * 2 + 1) ++outside;
                }
            EXPECT_GT(coloured, 300);
            EXPECT_EQ(outside, 0);
        }
    }
}

TEST(Drawing, ContentModesPlaceThePicture) {
    const Rect bounds(0, 0, 100, 50);
    struct Case { ContentMode mode; Rect expected; };
    const Case cases[] = {
        {ContentMode::ScaleToFill, Rect(0, 0, 100, 50)},
        {ContentMode::ScaleAspectFit, Rect(25, 0, 50, 50)},
        {ContentMode::ScaleAspectFill, Rect(0, -25, 100, 100)},
        {ContentMode::Center, Rect(40, 15, 20, 20)},
        {ContentMode::TopLeft, Rect(0, 0, 20, 20)},
        {ContentMode::BottomRight, Rect(80, 30, 20, 20)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rectForContentMode({20, 20}, bounds, c.mode), c.expected) << static_cast<int>(c.mode);

    DrawingContext dc({100, 50});
    dc.drawImage(Image::filled({20, 20}, Color::green()), bounds, ContentMode::ScaleAspectFit);
    EXPECT_TRUE(at(dc.image(), 20, 25).isClear());
    EXPECT_TRUE(isColor(at(dc.image(), 30, 25), Color::green()));
}

// A captured drawing notes each step as it is painted on the canvas: in a faded drawing, the
// filled areas, texts and pictures are noted faded alike, and a resizable picture placed by
// content mode is noted as one placed by its rectangle.
TEST(Drawing, ACaptureNotesEachStepWithTheDrawingsAlpha) {
    using Kind = DrawingCapture::Step::Kind;
    Canvas canvas;
    canvas.setSize({100, 40}, 2);
    DrawingCapture capture;
    {
        DrawingContext dc(canvas);
        dc.setAlpha(0.5);
        dc.setFillColor(Color::red().withAlpha(0.8));
        dc.fillRect(Rect(0, 0, 20, 20));
        TextStyle style;
        style.color = Color::black().withAlpha(0.8);
        dc.drawText("字", Rect(0, 20, 100, 20), style);
        Image bubble = Image::filled({20, 20}, Color::blue()).resizable({6, 6, 6, 6});
        dc.drawImage(bubble, Rect(20, 0, 80, 20), ContentMode::ScaleToFill, 0.8);
    }
    struct Case {
        const char* what;
        Kind kind;
        Rect pixels;
    } cases[] = {
        {"filled area", Kind::Fill, Rect(0, 0, 40, 40)},
        {"text", Kind::Text, Rect(0, 40, 0, 0)},
        {"resizable picture placed by content mode", Kind::Picture, Rect(40, 0, 160, 40)},
    };
    ASSERT_EQ(capture.steps().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& step = capture.steps()[i];
        const Case& c = cases[i];
        EXPECT_EQ(step.kind, c.kind) << c.what;
        EXPECT_EQ(step.pixels, c.pixels) << c.what;
        const double alpha = step.kind == Kind::Fill    ? step.color.a
                             : step.kind == Kind::Text ? step.text.style.color.a
                                                       : step.alpha;
        EXPECT_DOUBLE_EQ(alpha, 0.4) << c.what;
    }
}
