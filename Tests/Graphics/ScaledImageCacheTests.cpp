#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <random>

#include "Platform/Graphics/DrawingContext.h"
#include "Platform/Graphics/ScaledImageCache.h"

using namespace gfx;

namespace {

// A picture whose every pixel differs from its neighbours (half of them see-through), so any
// difference in how it is scaled shows.
Image noise(int width, int height, double scale, unsigned seed) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    std::mt19937 random(seed);
    auto* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < width; ++x) {
            uint32_t a = random() % 2 ? 255 : random() % 256;
            row[x] = a << 24 | (random() % (a + 1)) << 16 | (random() % (a + 1)) << 8 | random() % (a + 1);
        }
    }
    cairo_surface_mark_dirty(s);
    return Image::fromSurface(s, scale);
}

bool samePixels(const Image& a, const Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    cairo_surface_t* sa = a.surface();
    cairo_surface_t* sb = b.surface();
    for (int y = 0; y < a.pixelHeight(); ++y)
        if (std::memcmp(cairo_image_surface_get_data(sa) + y * cairo_image_surface_get_stride(sa),
                        cairo_image_surface_get_data(sb) + y * cairo_image_surface_get_stride(sb), a.pixelWidth() * 4))
            return false;
    return true;
}

struct Scene {
    Size canvas{200, 160};
    double scale = 2;
    Rect bounds;
    ContentMode mode = ContentMode::ScaleToFill;
    double alpha = 1;
    Point shift{0, 0};      // a translation before drawing (a view's origin)
    double turn = 0;        // radians
    Rect clip;              // from outside the picture; empty: none
    double clipRadius = 0;
};

// One frame: a background the picture lies over, then the picture as a view would draw it.
Image drawFrame(const Scene& scene, const Image& picture, ScaledImageCache* cache) {
    DrawingContext dc(scene.canvas, scene.scale);
    dc.setImageCache(cache);
    dc.setFillColor(Color::rgb255(40, 120, 200).withAlpha(0.6));
    dc.fillRect(Rect(0, 0, scene.canvas.width / 2, scene.canvas.height));
    dc.save();
    dc.translate(scene.shift.x, scene.shift.y);
    if (scene.turn != 0) dc.rotate(scene.turn);
    if (!scene.clip.isEmpty()) dc.clipToRoundedRect(scene.clip, scene.clipRadius);
    dc.drawImage(picture, scene.bounds, scene.mode, scene.alpha);
    dc.restore();
    return dc.takeImage();
}

}  // namespace

// Frames drawn from kept pixels equal frames that scale the picture anew, pixel for pixel.
TEST(ScaledImageCache, KeptPixelsDrawWhatScalingDraws) {
    struct Case {
        const char* what;
        int width, height;
        double pictureScale;
        Scene scene;
        bool kept;  // whether the placement is worth keeping (else it is scaled every frame)
    };
    const Case cases[] = {
        {"the home tab's picture, one row taller", 750, 666, 2, {{375, 400}, 2, {0, 64, 375, 333.5}}, true},
        {"shrunk by a third at scale 3", 300, 200, 3, {{200, 160}, 3, {10, 20, 66.7, 44.4}}, true},
        {"shrunk a lot (filtered, not sampled)", 640, 480, 2, {{200, 160}, 2, {5, 5, 40, 30}}, true},
        {"enlarged onto half pixels", 40, 30, 2, {{200, 160}, 2, {10.25, 7.75, 150.5, 113.3}}, true},
        {"aspect fit", 120, 60, 2, {{200, 160}, 2, {0, 0, 200, 160}, ContentMode::ScaleAspectFit}, true},
        {"aspect fill reaching past the canvas", 120, 60, 2, {{200, 160}, 2, {0, 0, 200, 160}, ContentMode::ScaleAspectFill},
         true},
        {"half transparent", 90, 90, 2, {{200, 160}, 2, {3, 3, 100, 100}, ContentMode::ScaleToFill, 0.45}, true},
        {"inside a view moved by a fraction", 90, 90, 2,
         {{200, 160}, 2, {0, 0, 70, 70}, ContentMode::ScaleToFill, 1, {13.3, 21.7}}, true},
        {"clipped along whole pixels", 90, 90, 2,
         {{200, 160}, 2, {0, 0, 120, 120}, ContentMode::ScaleToFill, 1, {10, 10}, 0, {5, 5, 60.5, 50}}, true},
        {"partly above and left of the canvas", 90, 90, 2,
         {{200, 160}, 2, {0, 0, 120, 120}, ContentMode::ScaleToFill, 1, {-30.25, -20.5}}, true},
        // Turned, the canvas edges no longer run along pixels: scaled each time.
        {"turned", 90, 90, 2, {{200, 160}, 2, {0, 0, 80, 60}, ContentMode::ScaleToFill, 1, {100, 20}, 0.4}, false},
        {"clipped by a rounded corner", 90, 90, 2,
         {{200, 160}, 2, {0, 0, 120, 120}, ContentMode::ScaleToFill, 1, {10, 10}, 0, {0, 0, 100, 80}, 12}, false},
        {"drawn at its own size on whole pixels", 80, 60, 2, {{200, 160}, 2, {10, 10, 40, 30}}, false},
        {"drawn at its own size between pixels", 80, 60, 2, {{200, 160}, 2, {10.25, 10, 40, 30}}, true},
        {"centred, not scaled", 60, 40, 2, {{200, 160}, 2, {0, 0, 200, 160}, ContentMode::Center}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image picture = noise(c.width, c.height, c.pictureScale, 7);
        Image scaledNow = drawFrame(c.scene, picture, nullptr);
        ScaledImageCache cache(64u << 20);
        for (int frame = 1; frame <= 3; ++frame)
            EXPECT_TRUE(samePixels(drawFrame(c.scene, picture, &cache), scaledNow)) << "frame " << frame;
        EXPECT_EQ(cache.count(), c.kept ? 1u : 0u);
    }
}

// A resizable picture is drawn in nine slices, each kept apart, also where the slices' edges
// are moved onto whole pixels (a scale of 1.25).
TEST(ScaledImageCache, ResizablePictureKeepsEachSlice) {
    Image bubble = noise(40, 40, 2, 3).resizable({6, 7, 5, 8});
    for (const Scene& scene : {Scene{{200, 160}, 2, {10.5, 4, 150, 90.25}}, Scene{{200, 160}, 1.25, {50, 30, 121, 62}},
                               Scene{{200, 160}, 1.25, {10.3, 4.6, 150, 90.25}}}) {
        SCOPED_TRACE(testing::Message() << "scale " << scene.scale << ", x " << scene.bounds.x());
        Image scaledNow = drawFrame(scene, bubble, nullptr);
        ScaledImageCache cache(64u << 20);
        for (int frame = 1; frame <= 3; ++frame) EXPECT_TRUE(samePixels(drawFrame(scene, bubble, &cache), scaledNow));
        EXPECT_GT(cache.count(), 1u);
    }
}

// Another picture, size or place is never served the pixels kept for an earlier one, and
// pixels kept for a picture go with the picture.
TEST(ScaledImageCache, ChangesAreNotServedStaleAndGonePicturesAreDropped) {
    ScaledImageCache cache(64u << 20);
    Scene scene{{200, 160}, 2, {7, 9, 150.5, 101}};
    {
        Image first = noise(120, 80, 2, 1);
        for (int frame = 0; frame < 2; ++frame) drawFrame(scene, first, &cache);
        ASSERT_EQ(cache.count(), 1u);

        Image second = noise(120, 80, 2, 2);  // same size, other pixels
        EXPECT_TRUE(samePixels(drawFrame(scene, second, &cache), drawFrame(scene, second, nullptr)));

        Scene resized = scene;
        resized.bounds.size.width = 120;
        Scene moved = scene;
        moved.bounds.origin.y += 0.5;
        for (const Scene& other : {resized, moved})
            for (int frame = 0; frame < 3; ++frame)
                EXPECT_TRUE(samePixels(drawFrame(other, first, &cache), drawFrame(other, first, nullptr)));
        EXPECT_TRUE(samePixels(drawFrame(scene, first, &cache), drawFrame(scene, first, nullptr)));
        EXPECT_GT(cache.bytes(), 0u);
    }
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

// Kept pixels stay within the budget: the least recently drawn go first.
TEST(ScaledImageCache, StaysWithinItsBudget) {
    const size_t budget = 3 * 200 * 4 * 150;  // three pictures drawn 200 x 150 pixels
    ScaledImageCache cache(budget);
    std::vector<Image> pictures;
    for (unsigned i = 0; i < 6; ++i) pictures.push_back(noise(50, 40, 2, i));
    Scene scene{{200, 160}, 2, {0, 0, 100, 75}};
    for (const Image& picture : pictures) {
        drawFrame(scene, picture, &cache);
        EXPECT_TRUE(samePixels(drawFrame(scene, picture, &cache), drawFrame(scene, picture, nullptr)));
        EXPECT_LE(cache.bytes(), budget);
    }
    EXPECT_EQ(cache.count(), 3u);
    // The newest are the ones kept.
    size_t before = cache.count();
    drawFrame(scene, pictures.back(), &cache);
    EXPECT_EQ(cache.count(), before);
}
