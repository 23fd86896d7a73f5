/*
 * Turns text into a QR module matrix and a Cairo picture, and reads the first QR code out of a
 * picture. Each helper library is opened through fnd::SharedLibrary on first use, and its
 * functions are resolved into a table of pointers. encode copies the symbol's bits into modules_,
 * image() paints from them through isDark, and decode converts the picture to 8-bit grey before
 * scanning it. Without its library, encode gives a null code and decode gives nothing.
 */
#include "Platform/Graphics/QRCode.h"

#include <cairo.h>
#include <qrencode.h>
#include <zbar.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "Platform/Foundation/SharedLibrary.h"

namespace gfx {

using namespace zbar;

namespace {

// The scanner library (and the camera and display libraries it brings) is loaded the first
// time a picture is decoded: a start of the app, which decodes nothing, does not pay for it.
struct Zbar {
    // Typed from the library header's own declarations, so calls through these pointers are
    // checked like direct calls; loaded is true only when all twelve resolved.
    decltype(&zbar_image_scanner_create) scannerCreate = nullptr;
    decltype(&zbar_image_scanner_set_config) scannerSetConfig = nullptr;
    decltype(&zbar_image_scanner_destroy) scannerDestroy = nullptr;
    decltype(&zbar_image_create) imageCreate = nullptr;
    decltype(&zbar_image_set_format) imageSetFormat = nullptr;
    decltype(&zbar_image_set_size) imageSetSize = nullptr;
    decltype(&zbar_image_set_data) imageSetData = nullptr;
    decltype(&zbar_scan_image) scanImage = nullptr;
    decltype(&zbar_image_first_symbol) imageFirstSymbol = nullptr;
    decltype(&zbar_symbol_get_data) symbolGetData = nullptr;
    decltype(&zbar_symbol_get_data_length) symbolGetDataLength = nullptr;
    decltype(&zbar_image_destroy) imageDestroy = nullptr;
    bool loaded = false;
};

const Zbar& zbarLibrary() {
    // A function-local static is initialised once, even when the first calls come at the same
    // time, so the library is opened and any failure printed at most once.
    static const Zbar library = [] {
        Zbar z;
        // Static so the library stays open and the resolved pointers stay valid after the lambda
        // returns.
        static fnd::SharedLibrary library("libzbar.so.0");
        if (!library.loaded()) {
            std::fprintf(stderr, "gfx: the QR scanner library is missing (install libzbar0): %s\n", library.error().c_str());
            return z;
        }
        // The chain stops at the first name that fails, and loaded then stays false for the life
        // of the process.
        z.loaded = library.resolve("zbar_image_scanner_create", z.scannerCreate) &&
                   library.resolve("zbar_image_scanner_set_config", z.scannerSetConfig) &&
                   library.resolve("zbar_image_scanner_destroy", z.scannerDestroy) &&
                   library.resolve("zbar_image_create", z.imageCreate) &&
                   library.resolve("zbar_image_set_format", z.imageSetFormat) &&
                   library.resolve("zbar_image_set_size", z.imageSetSize) &&
                   library.resolve("zbar_image_set_data", z.imageSetData) &&
                   library.resolve("zbar_scan_image", z.scanImage) &&
                   library.resolve("zbar_image_first_symbol", z.imageFirstSymbol) &&
                   library.resolve("zbar_symbol_get_data", z.symbolGetData) &&
                   library.resolve("zbar_symbol_get_data_length", z.symbolGetDataLength) &&
                   library.resolve("zbar_image_destroy", z.imageDestroy);
        if (!z.loaded) std::fprintf(stderr, "gfx: the QR scanner library lacks a function it should have\n");
        return z;
    }();
    return library;
}

// The encoder is loaded the first time a code is drawn, for the same reason.
struct Qrencode {
    decltype(&QRcode_encodeString) encodeString = nullptr;
    decltype(&QRcode_free) free = nullptr;
    bool loaded = false;
};

const Qrencode& qrencodeLibrary() {
    static const Qrencode library = [] {
        Qrencode q;
        static fnd::SharedLibrary library("libqrencode.so.4");
        q.loaded = library.loaded() && library.resolve("QRcode_encodeString", q.encodeString) &&
                   library.resolve("QRcode_free", q.free);
        if (!q.loaded) std::fprintf(stderr, "gfx: the QR code library is missing (install libqrencode4): %s\n", library.error().c_str());
        return q;
    }();
    return library;
}

}  // namespace

QRCode QRCode::encode(const std::string& text) {
    QRCode code;
    if (text.empty()) return code;
    const Qrencode& qrencode = qrencodeLibrary();
    if (!qrencode.loaded) return code;
    // Version 0 lets the library pick the smallest version that fits; the trailing 1 makes the
    // encoding case-sensitive.
    QRcode* symbol = qrencode.encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (!symbol) return code;  // too long, or a zero byte inside
    code.width_ = symbol->width;
    code.version_ = symbol->version;
    code.modules_.resize(static_cast<size_t>(symbol->width) * symbol->width);
    // Each byte of the library's matrix carries several flags; only its lowest bit marks a dark
    // module.
    for (size_t i = 0; i < code.modules_.size(); ++i) code.modules_[i] = symbol->data[i] & 1;
    qrencode.free(symbol);
    return code;
}

bool QRCode::isDark(int row, int column) const {
    // A null code has width 0, so every query on it is false.
    if (row < 0 || column < 0 || row >= width_ || column >= width_) return false;
    return modules_[static_cast<size_t>(row) * width_ + column];
}

Image QRCode::image(double side, int marginModules, Color dark) const {
    int pixels = static_cast<int>(side);
    if (isNull() || pixels < 1 || marginModules < 0) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    // The module side in single precision, as the QR pictures have always been laid out.
    const float module = static_cast<float>(pixels) / static_cast<float>(width_ + 2 * marginModules);
    cairo_set_source_rgba(cr, dark.r, dark.g, dark.b, dark.a);
    // Example: 100 pixels, width 21 and margin 3 give 100 / 27 ≈ 3.70 pixels per module, so module
    // (0, 0) starts about 11.1 pixels in. All dark modules go into one path, which is filled once
    // below.
    for (int row = 0; row < width_; ++row) {
        for (int column = 0; column < width_; ++column) {
            if (!isDark(row, column)) continue;
            cairo_rectangle(cr, (column + marginModules) * module, (row + marginModules) * module, module, module);
        }
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    return Image::fromSurface(surface, 1);
}

Image QRCode::image(const std::string& text, double side) { return encode(text).image(side, 3); }

std::optional<std::string> QRCode::decode(const Image& image) {
    if (image.isNull()) return std::nullopt;
    const int w = image.pixelWidth(), h = image.pixelHeight();
    // Computed in 64 bits so that width times height cannot overflow before the limit is checked.
    if (int64_t(w) * h > kMaxPicturePixels) return std::nullopt;
    cairo_surface_t* surface = image.surface();
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);

    // Grey levels over a white ground: premultiplied colour plus the white showing through.
    std::vector<unsigned char> grey(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t argb;
            // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte; memcpy
            // reads one without assuming alignment.
            std::memcpy(&argb, pixels + static_cast<size_t>(y) * stride + 4 * x, 4);
            unsigned a = argb >> 24, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
            // Colours are premultiplied, so adding 255 - a adds the white behind the pixel: a
            // transparent pixel gives 255, and a half-transparent black one (a = 128) gives 127.
            unsigned luma = (299 * r + 587 * g + 114 * b) / 1000;
            grey[static_cast<size_t>(y) * w + x] = static_cast<unsigned char>(std::min(255u, luma + 255 - a));
        }
    }

    const Zbar& z = zbarLibrary();
    if (!z.loaded) return std::nullopt;
    zbar_image_scanner_t* scanner = z.scannerCreate();
    // Every symbology is switched off first, so only QR codes are reported.
    z.scannerSetConfig(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    z.scannerSetConfig(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* frame = z.imageCreate();
    // Y800 is one grey byte per pixel with no row padding, which matches the grey buffer.
    z.imageSetFormat(frame, zbar_fourcc('Y', '8', '0', '0'));
    z.imageSetSize(frame, static_cast<unsigned>(w), static_cast<unsigned>(h));
    // There is no cleanup handler: grey keeps the buffer and outlives frame, which is destroyed
    // below.
    z.imageSetData(frame, grey.data(), grey.size(), nullptr);

    std::optional<std::string> text;
    // A symbol count above zero is required; the explicit length keeps data that contains zero
    // bytes whole.
    if (z.scanImage(scanner, frame) > 0) {
        if (const zbar_symbol_t* symbol = z.imageFirstSymbol(frame))
            text = std::string(z.symbolGetData(symbol), z.symbolGetDataLength(symbol));
    }
    z.imageDestroy(frame);
    z.scannerDestroy(scanner);
    return text;
}

}  // namespace gfx
