#pragma once
// QR codes: encoding with libqrencode (smallest version that fits, level L, 8-bit data,
// case-sensitive) into a module matrix and a picture; reading with zbar.

#include <optional>
#include <string>
#include <vector>

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"

namespace gfx {

class QRCode {
public:
    QRCode() = default;  // null

    // The symbol of `text` as UTF-8; null when the text is empty or too long for a QR code.
    static QRCode encode(const std::string& text);

    bool isNull() const { return width_ == 0; }
    int width() const { return width_; }   // modules per side
    int version() const { return version_; }
    bool isDark(int row, int column) const;  // row 0 at the top; false outside the symbol

    // A picture of side x side pixels (scale 1, the side cut to a whole number), transparent but
    // for the dark modules; each module is side / (width + 2 * margin) wide, so `margin` modules
    // stay free on every side. Null when the code is null or the side is under one pixel.
    Image image(double side, int marginModules = 3, Color dark = Color::black()) const;
    // encode(text).image(side, 3): the picture the QR screens compose onto their backgrounds.
    static Image image(const std::string& text, double side);

    // The text of the first QR code zbar finds in the picture (transparency counts as white).
    static std::optional<std::string> decode(const Image& image);

private:
    int width_ = 0;
    int version_ = 0;
    std::vector<bool> modules_;  // row by row
};

}  // namespace gfx
