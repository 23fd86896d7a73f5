#include "Platform/Graphics/PngCodec.h"

#include <cairo.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

namespace gfx {

namespace {

struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t offset = 0;
    std::string message;
};

void readBytes(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (length > reader->bytes->size() - reader->offset) png_error(png, "the data ends before the picture");
    std::memcpy(out, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
}

void onError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
    reader->message = message ? message : "bad PNG data";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// As Cairo premultiplies: c * a / 255, rounded.
inline uint32_t multiplyAlpha(uint32_t alpha, uint32_t color) {
    uint32_t t = alpha * color + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Turns a row read as R, G, B (3 bytes a pixel, at the row's start) or R, G, B, A into native
// ARGB32 words in place, premultiplied. Three-byte pixels are widened from the row's end, so
// no pixel is overwritten before it is read.
void toCairoRow(unsigned char* row, int width, int channels) {
    if (channels == 3) {
        for (int x = width - 1; x >= 0; --x) {
            const unsigned char* rgb = row + 3 * x;
            const uint32_t p = 0xff000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
            std::memcpy(row + 4 * x, &p, 4);
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        const unsigned char* rgba = row + 4 * x;
        const uint32_t a = rgba[3];
        uint32_t p = 0;
        if (a == 0xff) {
            p = 0xff000000u | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
        } else if (a != 0) {
            p = a << 24 | multiplyAlpha(a, rgba[0]) << 16 | multiplyAlpha(a, rgba[1]) << 8 | multiplyAlpha(a, rgba[2]);
        }
        std::memcpy(row + 4 * x, &p, 4);
    }
}

}  // namespace

cairo_surface_t* decodePng(const std::vector<uint8_t>& bytes, std::string& error) {
    Reader reader{&bytes, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return nullptr;
    }
    // Set after setjmp and read after a jump: volatile, or the jump may see stale values.
    cairo_surface_t* volatile surface = nullptr;
    std::vector<png_bytep> rows;  // declared before setjmp: nothing to unwind on a jump
    if (setjmp(png_jmpbuf(png))) {
        error = reader.message;
        png_destroy_read_struct(&png, &info, nullptr);
        if (surface) cairo_surface_destroy(surface);
        return nullptr;
    }
    png_set_read_fn(png, &reader, readBytes);
    // The chunks' checksums are checked; zlib's own sum over the decompressed pixels is not
    // (libpng still notices data that does not inflate).
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    // The transformations Cairo's reader asks for, so the pixels are the same.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (depth < 8) png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);  // 3 (RGB) or 4 (RGBA) after the above

    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        png_destroy_read_struct(&png, &info, nullptr);
        cairo_surface_destroy(surface);
        error = "the picture is too large";
        return nullptr;
    }
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + static_cast<size_t>(y) * stride;
    png_read_image(png, rows.data());
    png_read_end(png, info);
    png_destroy_read_struct(&png, &info, nullptr);

    for (png_uint_32 y = 0; y < height; ++y) toCairoRow(rows[y], static_cast<int>(width), channels);
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace gfx
