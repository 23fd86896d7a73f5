/*
 * Tests Image's codecs and transforms on pictures that expose mistakes. quadrants paints four
 * coloured squares, and expectQuadrants reads back the centre pixel of each square, so a swapped
 * channel, a flipped row or lost alpha fails the test. The codec tests round-trip PNG and JPEG,
 * cut or spoil data, and patch real headers to claim huge sizes or hundreds of scans; each must
 * give a null image, with a stderr message where one is expected. The remaining tests check the
 * scale taken from an @2x file name, and the scaling, cropping, filling and stretch caps that work
 * in points.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdio>
#include <jpeglib.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Platform/Graphics/Image.h"

using gfx::Color;
using gfx::Image;

namespace {

// Four coloured quadrants, so a codec that swaps channels or flips rows shows it.
Image quadrants(int side = 40, double alpha = 1.0) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(s);
    const Color colors[4] = {Color::red(), Color::green(), Color::blue(), Color::white(1)};
    for (int i = 0; i < 4; ++i) {
        cairo_set_source_rgba(cr, colors[i].r, colors[i].g, colors[i].b, alpha);
        // Square i sits in column i % 2 and row i / 2; with side 40, i = 3 fills (20, 20, 20, 20),
        // the bottom right.
        cairo_rectangle(cr, (i % 2) * side / 2, (i / 2) * side / 2, side / 2, side / 2);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return Image::fromSurface(s, 1);
}

bool near(const Color& a, const Color& b, double tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

void expectQuadrants(const Image& image, double alpha, double tolerance) {
    ASSERT_FALSE(image.isNull());
    int w = image.pixelWidth(), h = image.pixelHeight();
    const Color expected[4] = {Color::red(), Color::green(), Color::blue(), Color::white(1)};
    for (int i = 0; i < 4; ++i) {
        // Samples the middle of each quadrant, away from edges that JPEG or scaling blurs; for w =
        // h = 40 and i = 1 this reads (30, 10).
        int x = (i % 2) * w / 2 + w / 4, y = (i / 2) * h / 2 + h / 4;
        Color got = image.pixel(x, y);
        EXPECT_TRUE(near(got, expected[i].withAlpha(alpha), tolerance))
            << "quadrant " << i << ": " << got.r << "," << got.g << "," << got.b << "," << got.a;
    }
}

}  // namespace

TEST(ImageCodec, RoundTripsKeepPixels) {
    Image original = quadrants();
    // PNG is lossless, so tolerance is 0; JPEG gets 0.06 for compression error.
    expectQuadrants(Image::fromData(original.pngData()), 1.0, 0.0);
    expectQuadrants(Image::fromData(original.jpegData(0.9)), 1.0, 0.06);

    Image translucent = quadrants(40, 0.5);
    // Half alpha read back from PNG may differ by rounding, hence 0.01.
    expectQuadrants(Image::fromData(translucent.pngData()), 0.5, 0.01);

    // The low qualities the photo upload uses still give a decodable picture of the same size.
    for (double quality : {0.4, 0.2, 0.03, 0.01}) {
        auto jpeg = original.jpegData(quality);
        Image decoded = Image::fromData(jpeg);
        ASSERT_FALSE(decoded.isNull()) << quality;
        EXPECT_EQ(decoded.pixelWidth(), 40);
        // Each low quality must also yield a smaller file than quality 0.9.
        EXPECT_LT(jpeg.size(), original.jpegData(0.9).size()) << quality;
    }
}

TEST(ImageCodec, BadOrTruncatedDataGivesNullImage) {
    Image original = quadrants(64);
    for (auto data : {original.pngData(), original.jpegData(0.8)}) {
        // Cuts at half the data and 10 bytes short of the end, so a decoder that tolerates a
        // missing tail is caught.
        for (size_t cut : {data.size() / 2, data.size() - 10}) {
            std::vector<uint8_t> head(data.begin(), data.begin() + cut);
            EXPECT_TRUE(Image::fromData(head).isNull()) << data.size() << " cut to " << cut;
        }
    }
    EXPECT_TRUE(Image::fromData({}).isNull());
    EXPECT_TRUE(Image::fromData({'G', 'I', 'F', '8', '9', 'a', 0, 0}).isNull());
    std::vector<uint8_t> garbageJpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1, 2, 3};
    EXPECT_TRUE(Image::fromData(garbageJpeg).isNull());
    EXPECT_TRUE(Image::fromFile("/nonexistent/picture.png").isNull());
    EXPECT_TRUE(Image().pngData().empty());
}

namespace {

void putBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = uint8_t(value >> (8 * (width - 1 - i)));
}

// A sound PNG whose header claims another size (the checksum fits the new header).
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = quadrants(8).pngData();
    // In a PNG the IHDR data follows the 8-byte signature and the chunk's length and type, so
    // width is at offset 16 and height at 20.
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    // The IHDR CRC at offset 29 covers the chunk type and its 13 data bytes, 17 bytes from offset
    // 12; rewriting it keeps the file valid, so only the size claim is refused.
    putBigEndian(png, 29, uint32_t(crc32(0, png.data() + 12, 17)), 4);
    return png;
}

// A sound JPEG whose frame header claims another size.
std::vector<uint8_t> jpegClaiming(uint16_t width, uint16_t height) {
    std::vector<uint8_t> jpeg = quadrants(8).jpegData(0.8);
    // The bound i + 9 < size keeps the writes at i + 5 to i + 8 inside the data.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        // Finds the first baseline or progressive frame header; after its marker come a 2-byte
        // length and a 1-byte precision, so height is at i + 5 and width at i + 7.
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
            putBigEndian(jpeg, i + 5, height, 2);
            putBigEndian(jpeg, i + 7, width, 2);
            break;
        }
    }
    return jpeg;
}

// A grey 8 x 8 progressive JPEG that sends every coefficient bit by bit: a valid picture
// of 704 scans, where an encoder writes about ten.
std::vector<uint8_t> jpegOfManyScans() {
    std::vector<jpeg_scan_info> script;
    // Each scan covers one coefficient (Ss = Se); Ah and Al are the successive approximation bit
    // positions, so a scan with Ah = 0, Al = 10 sends the first pass and each later one refines a
    // single bit.
    auto scan = [&](int first, int last, int high, int low) {
        jpeg_scan_info info{};
        info.comps_in_scan = 1;
        info.component_index[0] = 0;
        info.Ss = first, info.Se = last, info.Ah = high, info.Al = low;
        script.push_back(info);
    };
    // One first scan and ten refinements per coefficient: 64 × 11 = 704 scans.
    for (int coefficient = 0; coefficient < 64; ++coefficient) {
        scan(coefficient, coefficient, 0, 10);
        for (int bit = 10; bit > 0; --bit) scan(coefficient, coefficient, bit, bit - 1);
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // jpeg_set_defaults resets scan_info and num_scans, so the custom script must be set after it.
    jpeg_set_defaults(&info);
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(8);
    for (int y = 0; y < 8; ++y) {
        // Values run from 0 to 7 × 30 + 7 = 217, inside a byte.
        for (int x = 0; x < 8; ++x) row[x] = static_cast<unsigned char>(x * 30 + y);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    // jpeg_mem_dest allocates the buffer with malloc, so it is released with free after being
    // copied.
    std::free(out);
    return bytes;
}

}  // namespace

TEST(ImageCodec, PicturesClaimingMorePixelsThanAPhotoAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decoded;
    };
    const Case cases[] = {
        {"PNG as it was made", pngClaiming(8, 8), true},
        {"PNG claiming 20000 x 20000", pngClaiming(20000, 20000), false},
        {"PNG claiming 1 x 2^31-1", pngClaiming(1, 0x7fffffff), false},
        {"PNG claiming 2^31-1 squared", pngClaiming(0x7fffffff, 0x7fffffff), false},
        {"PNG claiming 2^32-1 squared, past a 64-bit product", pngClaiming(0xffffffff, 0xffffffff), false},
        {"JPEG as it was made", jpegClaiming(8, 8), true},
        {"JPEG claiming 20000 x 20000", jpegClaiming(20000, 20000), false},
        {"JPEG claiming 65500 x 65500", jpegClaiming(65500, 65500), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stderr is captured so refused cases can be checked for the "too large" message.
        testing::internal::CaptureStderr();
        Image image = Image::fromData(c.bytes);
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(image.isNull(), !c.decoded);
        if (!c.decoded) {
            EXPECT_NE(message.find("too large"), std::string::npos) << message;
        }
    }
    // A picture at the limit's edge is still read: 8000 x 6000 is a 48-megapixel photo.
    EXPECT_LE(int64_t{8000} * 6000, gfx::kMaxPicturePixels);
}

TEST(ImageCodec, AJpegOfHundredsOfScansIsRefused) {
    testing::internal::CaptureStderr();
    Image image = Image::fromData(jpegOfManyScans());
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(image.isNull());
    EXPECT_NE(message.find("more than 500 scans"), std::string::npos) << message;
}

TEST(ImageCodec, FileNameGivesScale) {
    // The process id keeps parallel test runs from sharing a directory.
    auto dir = std::filesystem::temp_directory_path() / ("gfx_image_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Image original = quadrants(40);
    ASSERT_TRUE(original.writePng((dir / "pic@2x.png").string()));
    ASSERT_TRUE(original.writePng((dir / "pic.png").string()));
    // The @2x suffix reads the 40-pixel picture as 20 × 20 points; without it pixels and points
    // match.
    EXPECT_EQ(Image::fromFile((dir / "pic@2x.png").string()).size(), (gfx::Size{20, 20}));
    EXPECT_EQ(Image::fromFile((dir / "pic.png").string()).size(), (gfx::Size{40, 40}));
    std::filesystem::remove_all(dir);
}

TEST(ImageTransform, ScaleCropAndFill) {
    Image image = quadrants(40).withScale(2);  // 20 x 20 points
    EXPECT_EQ(image.size(), (gfx::Size{20, 20}));

    // The size is in points and the scale is kept, so 8 points become 16 pixels; the quadrants
    // stay distinct even when squeezed out of square.
    Image reduced = image.scaledTo({8, 4});  // what the photo upload's 0.4 reduction does
    EXPECT_EQ(reduced.size(), (gfx::Size{8, 4}));
    EXPECT_EQ(reduced.pixelWidth(), 16);
    EXPECT_EQ(reduced.scale(), 2);
    expectQuadrants(reduced, 1.0, 0.05);
    // A zero width gives a null image.
    EXPECT_TRUE(image.scaledTo({0, 10}).isNull());

    // The rectangle is in pixels: 20 to 40 across is the green top right quadrant of the 40-pixel
    // picture.
    Image topRight = image.cropped(gfx::Rect(20, 0, 20, 20));
    EXPECT_EQ(topRight.pixelWidth(), 20);
    EXPECT_TRUE(near(topRight.pixel(10, 10), Color::green(), 0));
    // Starting at 30 in a 40-pixel picture leaves 10 pixels.
    EXPECT_EQ(image.cropped(gfx::Rect(30, 30, 50, 50)).pixelWidth(), 10);  // cut to the picture
    EXPECT_TRUE(image.cropped(gfx::Rect(100, 100, 5, 5)).isNull());

    // 3 × 2 points give 6 pixels across, so the fill is made at scale 2.
    Image filled = Image::filled({3, 2}, Color::rgb255(10, 20, 30, 0.5));
    EXPECT_EQ(filled.pixelWidth(), 6);
    EXPECT_TRUE(near(filled.pixel(5, 3), Color::rgb255(10, 20, 30, 0.5), 0.01));
    // Pixel 6 is past the 6-pixel row and reads as clear.
    EXPECT_TRUE(filled.pixel(6, 0).isClear());
}

TEST(ImageTransform, StretchCapsAndCopiesSharePixels) {
    Image image = quadrants(50).withScale(2);  // 25 x 31 would be the bubble case; square here
    // 20 and 12 are the caps given; 4 and 12 equal 25 − 20 − 1 and 25 − 12 − 1 on the 25-point
    // side, leaving one point to stretch.
    Image stretch = image.stretchable(12, 20);
    EXPECT_TRUE(stretch.isResizable());
    EXPECT_EQ(stretch.capInsets(), (gfx::EdgeInsets{20, 12, 4, 12}));
    EXPECT_FALSE(image.isResizable());
    // A stretchable copy shares the original's pixels, while a new picture with equal content does
    // not count as the same.
    EXPECT_TRUE(stretch.sameAs(image));
    EXPECT_FALSE(stretch.sameAs(quadrants(50)));
}
