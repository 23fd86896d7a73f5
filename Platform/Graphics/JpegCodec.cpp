/*
 * Converts between JPEG bytes and Cairo ARGB32 surfaces with libjpeg, turning its error exits into
 * a longjmp back to a setjmp in each entry point. ErrorManager and ScanCounter each extend a
 * libjpeg struct placed first, so callbacks can cast the library's pointer back and reach the jump
 * buffer and the message buffer, which both share. Decoding reads the header, refuses pictures
 * over kMaxPicturePixels before allocating, decodes each row into the surface, and fails
 * afterwards if the data ended early. Encoding feeds the surface rows to a memory destination that
 * libjpeg allocates with malloc, then copies the result into a vector.
 */
#include "Platform/Graphics/JpegCodec.h"

#include "Platform/Graphics/Image.h"

#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gfx {

namespace {

// base must stay the first member, because libjpeg hands callbacks only info->err, which they cast
// back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {0};
    bool truncated = false;
};

// libjpeg does not expect error_exit to return, so this handler formats the message into the
// buffer and jumps to the caller's setjmp.
void onError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// A progressive picture of thousands of tiny scans takes ages to decode; no camera or
// encoder writes more than a few dozen.
constexpr int kMaxScans = 500;

struct ScanCounter {
    jpeg_progress_mgr base;
    std::jmp_buf* abort;
    char* message;
};

void countScans(j_common_ptr info) {
    auto* counter = reinterpret_cast<ScanCounter*>(info->progress);
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    // input_scan_number counts the scans read so far, so the 501st scan aborts through the same
    // jump as a library error. The message goes into the buffer that the setjmp branch reports.
    if (info->is_decompressor && decompress->input_scan_number > kMaxScans) {
        std::snprintf(counter->message, JMSG_LENGTH_MAX, "the picture has more than %d scans", kMaxScans);
        std::longjmp(*counter->abort, 1);
    }
}

// Warnings stay quiet; a premature end of data marks the picture as truncated.
void onMessage(j_common_ptr info, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    // A negative level marks a warning, and replacing the default handler keeps warnings off
    // stderr. On a premature end, libjpeg fills in the missing data and carries on, so this flag
    // is the only sign of it.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

}  // namespace

cairo_surface_t* decodeJpeg(const std::vector<uint8_t>& bytes, std::string& error) {
    jpeg_decompress_struct info;
    ErrorManager err;
    // The handlers are installed before setjmp and before jpeg_create_decompress, so every library
    // error from then on lands in the branch below.
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onMessage;
    // Set after setjmp and read after a jump: volatile, or the jump may see a stale nullptr and
    // leak the picture.
    cairo_surface_t* volatile surface = nullptr;
    std::vector<unsigned char> cmykRow;  // declared before setjmp: nothing to unwind on a jump

    if (setjmp(err.jump)) {
        error = err.message;
        jpeg_destroy_decompress(&info);
        if (surface) cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    ScanCounter scans{{}, &err.jump, err.message};
    scans.base.progress_monitor = countScans;
    info.progress = &scans.base;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Checked against the header's dimensions, before jpeg_start_decompress or the surface
    // allocates anything. The int64_t cast keeps the product of two large dimensions from
    // overflowing.
    if (int64_t(info.image_width) * info.image_height > kMaxPicturePixels) {
        error = "a picture of " + std::to_string(info.image_width) + " x " + std::to_string(info.image_height) +
                " pixels is too large";
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    info.out_color_space = JCS_EXT_BGRA;  // matches Cairo's ARGB32 in little-endian memory
    // libjpeg-turbo cannot turn CMYK or YCCK into RGB, so these pictures are read as raw CMYK and
    // converted row by row below.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);

    const int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = "the picture is too large";
        jpeg_destroy_decompress(&info);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (info.out_color_space == JCS_CMYK) cmykRow.resize(static_cast<size_t>(w) * 4);

    // jpeg_read_scanlines advances output_scanline, so each pass fills the next surface row, found
    // at output_scanline times the stride.
    while (info.output_scanline < info.output_height) {
        unsigned char* row = pixels + static_cast<size_t>(info.output_scanline) * stride;
        if (info.out_color_space == JCS_CMYK) {
            JSAMPROW rows[1] = {cmykRow.data()};
            jpeg_read_scanlines(&info, rows, 1);
            for (int x = 0; x < w; ++x) {
                // Adobe CMYK JPEGs are stored inverted.
                unsigned c = cmykRow[4 * x], m = cmykRow[4 * x + 1], y = cmykRow[4 * x + 2], k = cmykRow[4 * x + 3];
                // Each channel is scaled by K: c 200 with k 128 gives red 200 * 128 / 255 = 100.
                // The alpha byte is always 0xff, so the pixel is opaque.
                uint32_t argb = 0xff000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
                std::memcpy(row + 4 * x, &argb, 4);
            }
        } else {
            // With BGRA output, libjpeg-turbo writes straight into the surface row and fills the
            // alpha byte as opaque.
            JSAMPROW rows[1] = {row};
            jpeg_read_scanlines(&info, rows, 1);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Checked only after finishing, since truncation surfaces as a warning and decoding still
    // completes.
    if (err.truncated) {
        error = "the data ends before the picture";
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // The pixels were written straight to memory, so Cairo has to be told they changed.
    cairo_surface_mark_dirty(surface);
    return surface;
}

std::vector<uint8_t> encodeJpeg(cairo_surface_t* surface, double quality) {
    // Flushes pending drawing before reading the memory. A surface with no data or no area gives
    // empty bytes.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (!pixels || w <= 0 || h <= 0) return {};

    jpeg_compress_struct info;
    ErrorManager err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onMessage;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // libjpeg's memory destination allocates out with malloc, so the error path releases it with
    // std::free.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;  // premultiplied pixels: transparency becomes black
    // jpeg_set_defaults depends on in_color_space, so the color space has to be set first.
    jpeg_set_defaults(&info);
    // For example, 0.85 gives 85, and anything up to 0.005 gives 0, which is raised to the lowest
    // quality, 1. TRUE keeps the quantization tables baseline-compatible.
    int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    jpeg_set_quality(&info, std::max(q, 1), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {const_cast<unsigned char*>(pixels + static_cast<size_t>(info.next_scanline) * stride)};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied into the vector before the libjpeg buffer is freed.
    std::vector<uint8_t> result(out, out + outSize);
    std::free(out);
    return result;
}

}  // namespace gfx
