// The PNG decoder gives, pixel for pixel, what Cairo's own PNG reader gives (premultiplied
// ARGB32), for every kind of PNG and for the app's pictures.

#include <gtest/gtest.h>

#include <cairo.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Platform/Graphics/PngCodec.h"

namespace {

// One PNG format to write: colour type and bit depth as libpng numbers, Adam7 or not, and whether
// a tRNS chunk is added.
struct PngKind {
    const char* name;
    int colorType;
    int depth;
    bool interlaced;
    bool transparentEntry;  // a tRNS chunk: palette alphas, or one transparent grey or colour
};

// libpng's write callback: the io pointer is the output vector, and each block is appended to its
// end.
void appendBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A picture of random samples (a few values repeated, so a transparent entry is hit).
std::vector<uint8_t> writePng(const PngKind& kind, int width, int height) {
    // The seed depends only on the kind, so each kind gets the same picture on every run, e.g. RGB
    // (type 2) at depth 8 seeds 208.
    std::mt19937 random(static_cast<unsigned>(kind.colorType * 100 + kind.depth));
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, kind.depth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Depth 4 gives 15; the transparent value maxSample / 3 is then 5, and 21845 at depth 16.
    const int maxSample = (1 << kind.depth) - 1;
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        // 2^depth entries, so every index a sample can hold has a colour, including the random
        // bytes written at depths under 8.
        std::vector<png_color> palette(1 << kind.depth);
        for (auto& c : palette) c = {uint8_t(random()), uint8_t(random()), uint8_t(random())};
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (kind.transparentEntry) {
            std::vector<png_byte> alphas(palette.size());
            // About a third of the entries become fully transparent and the rest partly
            // transparent.
            for (auto& a : alphas) a = random() % 3 == 0 ? 0 : uint8_t(random());
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        }
    } else if (kind.transparentEntry) {
        png_color_16 transparent{};
        transparent.gray = transparent.red = transparent.green = transparent.blue = png_uint_16(maxSample / 3);
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    }
    png_write_info(png, info);
    if (kind.depth == 16) png_set_swap(png);  // the samples below are native 16-bit words
    const int bytesPerSample = kind.depth == 16 ? 2 : 1;
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(rowBytes));
    for (auto& row : rows) {
        // Below 8 bits the pixels are packed, so whole random bytes are written, padding bits
        // included.
        if (kind.depth < 8) {
            for (auto& b : row) b = uint8_t(random());
            continue;
        }
        // Stops before a partial sample at the row's end.
        for (size_t i = 0; i + bytesPerSample <= rowBytes; i += bytesPerSample) {
            // Every fourth sample the transparent value, others random; alpha samples anywhere.
            uint16_t sample = random() % 4 == 0 ? uint16_t(maxSample / 3) : uint16_t(random() & maxSample);
            std::memcpy(row.data() + i, &sample, bytesPerSample);
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct ReadCursor {
    const std::vector<uint8_t>* bytes;
    size_t offset;
};

// Cairo's read callback must deliver exactly length bytes; a short read returns an error, which
// makes Cairo fail on truncated data.
cairo_status_t readFromVector(void* closure, unsigned char* out, unsigned int length) {
    auto* cursor = static_cast<ReadCursor*>(closure);
    if (cursor->offset + length > cursor->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, cursor->bytes->data() + cursor->offset, length);
    cursor->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Cairo's reader, its RGB24 pictures drawn into ARGB32.
cairo_surface_t* decodeWithCairo(const std::vector<uint8_t>& bytes) {
    ReadCursor cursor{&bytes, 0};
    cairo_surface_t* read = cairo_image_surface_create_from_png_stream(readFromVector, &cursor);
    // A failed read still returns an error surface, which must be destroyed.
    if (cairo_surface_status(read) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(read);
        return nullptr;
    }
    // Painting with the SOURCE operator copies pixels instead of blending them; an RGB24 picture
    // arrives opaque, so both decoders are compared as ARGB32.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(read),
                                                       cairo_image_surface_get_height(read));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, read, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(read);
    // Flushes pending drawing before the raw bytes are compared.
    cairo_surface_flush(argb);
    return argb;
}

// The index of the first pixel that differs, or -1.
long firstDifference(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    // A size mismatch reports pixel 0 as different, so it fails like any other difference.
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return 0;
    for (int y = 0; y < h; ++y) {
        const auto* rowA = cairo_image_surface_get_data(a) + static_cast<size_t>(y) * cairo_image_surface_get_stride(a);
        const auto* rowB = cairo_image_surface_get_data(b) + static_cast<size_t>(y) * cairo_image_surface_get_stride(b);
        for (int x = 0; x < w; ++x)
            if (std::memcmp(rowA + 4 * x, rowB + 4 * x, 4) != 0) return long(y) * w + x;
    }
    return -1;
}

void expectSameAsCairo(const std::vector<uint8_t>& bytes) {
    cairo_surface_t* expected = decodeWithCairo(bytes);
    ASSERT_NE(expected, nullptr);
    std::string error;
    // decodePng signals failure by nullptr and fills error with the reason.
    cairo_surface_t* decoded = gfx::decodePng(bytes, error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(cairo_image_surface_get_format(decoded), CAIRO_FORMAT_ARGB32);
    EXPECT_EQ(firstDifference(decoded, expected), -1);
    cairo_surface_destroy(decoded);
    cairo_surface_destroy(expected);
}

}  // namespace

TEST(PngCodec, EveryKindOfPngDecodesAsCairoReadsIt) {
    const PngKind kinds[] = {
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, false, false},
        {"grey 4-bit, interlaced", PNG_COLOR_TYPE_GRAY, 4, true, false},
        {"grey 8-bit, a transparent grey", PNG_COLOR_TYPE_GRAY, 8, false, true},
        {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16, false, false},
        {"grey and alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"grey and alpha 16-bit, interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, false},
        {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1, false, false},
        {"palette 4-bit with alphas", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        {"palette 8-bit with alphas, interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, true},
        {"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"RGB 8-bit, a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"RGB 8-bit, interlaced", PNG_COLOR_TYPE_RGB, 8, true, false},
        {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16, false, false},
        {"RGBA 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"RGBA 8-bit, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
    };
    for (const auto& kind : kinds) {
        // Odd sizes: rows that are not whole bytes or words, and interlace passes that are empty.
        for (auto [width, height] : {std::pair{1, 1}, std::pair{13, 7}, std::pair{64, 33}}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(width) + " x " + std::to_string(height));
            expectSameAsCairo(writePng(kind, width, height));
        }
    }
}

TEST(PngCodec, TheAppsPicturesDecodeAsCairoReadsThem) {
    int pictures = 0;
    // Reads every PNG in the source tree's Resources/Images directory, located from a build-time
    // define.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TOVIRA_SOURCE_DIR) + "/Resources/Images")) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        expectSameAsCairo(bytes);
        ++pictures;
    }
    // Fails if no picture was found, so an empty or moved directory cannot pass unnoticed.
    EXPECT_GT(pictures, 0);
}

TEST(PngCodec, DamagedDataIsRefused) {
    const auto good = writePng({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, 32, 32);
    // IEND is 12 bytes: a zero length, its type and its CRC.
    std::vector<uint8_t> withoutEnd(good.begin(), good.end() - 12);  // no IEND chunk
    std::vector<uint8_t> flipped = good;
    // XOR with 0x55 flips four bits of one byte.
    flipped[good.size() / 2] ^= 0x55;  // inside the pixel data: its chunk's checksum fails
    // Also half the file and the 8-byte signature alone.
    for (const auto& bytes : {std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), withoutEnd,
                              flipped, std::vector<uint8_t>(good.begin(), good.begin() + 8)}) {
        std::string error;
        cairo_surface_t* decoded = gfx::decodePng(bytes, error);
        EXPECT_EQ(decoded, nullptr);
        EXPECT_FALSE(error.empty());
        // Destroys a surface wrongly returned, so a failed expectation does not leak it.
        if (decoded) cairo_surface_destroy(decoded);
    }
}
