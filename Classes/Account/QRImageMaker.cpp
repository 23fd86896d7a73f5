/*
 * Composes a QR picture. The kind decides the background, the sizes and the encoded text. picture
 * then draws the background and the code onto a fresh canvas, in that order.
 */
#include "Classes/Account/QRImageMaker.h"

#include "Platform/Graphics/DrawingContext.h"
#include "Platform/Graphics/QRCode.h"

std::string QRImageMaker::contents(Kind kind, const std::string& code) {
    // Uses the enumerator's numeric value, so changing the enum values changes every encoded text.
    return std::to_string(static_cast<int>(kind)) + ":" + code;
}

QRImageMaker::Layout QRImageMaker::layout(Kind kind, gfx::Size backgroundSize) {
    const double w = backgroundSize.width;
    const double h = backgroundSize.height;
    if (kind == Kind::Pupil) return {240, "sheep", {w, h}, {0, 0, 800, 800}, {205, 208, 380, 380}};
    // Class and Account share this layout. For a 400 by 300 background the canvas is 380 by 285,
    // and the background is drawn into 370 by 280.
    return {200, "user_zabar", {w * 0.95, h * 0.95}, {0, 0, w - 30, h - 20}, {93, 99, 170, 170}};
}

gfx::Image QRImageMaker::picture(Kind kind, const std::string& code) {
    // The name chosen here matches Layout::background for both kinds, and its size feeds layout.
    const std::string background = kind == Kind::Pupil ? "sheep" : "user_zabar";
    const gfx::Image backgroundImage = gfx::Image::named(background);
    const Layout place = layout(kind, backgroundImage.size());
    const gfx::Image codeImage = gfx::QRCode::image(contents(kind, code), place.codeSide);

    gfx::DrawingContext canvas(place.canvas, 1.0, false);
    // The background goes first so the code lands on top. A null image is skipped, leaving that
    // part of the canvas blank.
    if (!backgroundImage.isNull()) canvas.drawImage(backgroundImage, place.backgroundRect);
    if (!codeImage.isNull()) canvas.drawImage(codeImage, place.codeRect);
    return canvas.image();
}
