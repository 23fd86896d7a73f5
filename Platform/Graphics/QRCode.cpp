#include "Platform/Graphics/QRCode.h"

#include <cairo.h>
#include <qrencode.h>
#include <zbar.h>

#include <cmath>
#include <cstring>

namespace gfx {

using namespace zbar;

QRCode QRCode::encode(const std::string& text) {
    QRCode code;
    if (text.empty()) return code;
    QRcode* symbol = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (!symbol) return code;  // too long, or a zero byte inside
    code.width_ = symbol->width;
    code.version_ = symbol->version;
    code.modules_.resize(static_cast<size_t>(symbol->width) * symbol->width);
    for (size_t i = 0; i < code.modules_.size(); ++i) code.modules_[i] = symbol->data[i] & 1;
    QRcode_free(symbol);
    return code;
}

bool QRCode::isDark(int row, int column) const {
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
            std::memcpy(&argb, pixels + static_cast<size_t>(y) * stride + 4 * x, 4);
            unsigned a = argb >> 24, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
            unsigned luma = (299 * r + 587 * g + 114 * b) / 1000;
            grey[static_cast<size_t>(y) * w + x] = static_cast<unsigned char>(std::min(255u, luma + 255 - a));
        }
    }

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* frame = zbar_image_create();
    zbar_image_set_format(frame, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(frame, static_cast<unsigned>(w), static_cast<unsigned>(h));
    zbar_image_set_data(frame, grey.data(), grey.size(), nullptr);

    std::optional<std::string> text;
    if (zbar_scan_image(scanner, frame) > 0) {
        if (const zbar_symbol_t* symbol = zbar_image_first_symbol(frame))
            text = std::string(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
    }
    zbar_image_destroy(frame);
    zbar_image_scanner_destroy(scanner);
    return text;
}

}  // namespace gfx
