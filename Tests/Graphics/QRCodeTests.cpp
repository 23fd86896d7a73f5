/*
 * Checks that text is encoded into a QR code, drawn as an image and decoded back to the same text.
 * It also checks where the modules fall in the picture, which inputs are refused, and that a code
 * drawn over a background picture still decodes.
 */
#include <gtest/gtest.h>

#include "Platform/Graphics/DrawingContext.h"
#include "Platform/Graphics/QRCode.h"

using namespace gfx;

TEST(QRCode, EncodesTheSystemCodesAndReadsThemBack) {
    for (std::string text : {"1:CLA20150317A", "2:u8Fz3kQ", "3:stu-000123", "2:abcDEF"}) {
        QRCode code = QRCode::encode(text);
        ASSERT_FALSE(code.isNull()) << text;
        // The side in modules grows by four per version, so version 1 is 21 modules wide and
        // version 2 is 25.
        EXPECT_EQ(code.width(), 17 + 4 * code.version());
        Image image = code.image(200);
        ASSERT_EQ(image.pixelWidth(), 200);
        EXPECT_EQ(QRCode::decode(image), text);
    }
    // Case sensitive: upper and lower case give different symbols.
    QRCode lower = QRCode::encode("2:abc"), upper = QRCode::encode("2:ABC");
    bool differ = false;
    for (int r = 0; r < lower.width(); ++r)
        for (int c = 0; c < lower.width(); ++c) differ |= lower.isDark(r, c) != upper.isDark(r, c);
    EXPECT_TRUE(differ);
    // The static image(text, side) encodes and draws in one call; text outside ASCII must come
    // back unchanged.
    EXPECT_EQ(QRCode::decode(QRCode::image("3:班级二维码", 240)), "3:班级二维码");
}

TEST(QRCode, PictureLayoutAndRefusals) {
    QRCode code = QRCode::encode("2:u8Fz3kQ");
    Image image = code.image(200.7);
    EXPECT_EQ(image.pixelWidth(), 200);  // the side cut to a whole number
    EXPECT_EQ(image.scale(), 1);
    // The side holds the code plus three blank modules on each edge; a 21-module code at side 200
    // would give 200 / 27, about 7.4 pixels per module.
    float module = 200.0f / (code.width() + 6);
    // Three free modules around the code; the top-left finder's corner module is dark.
    EXPECT_TRUE(image.pixel(int(2.5 * module), int(2.5 * module)).isClear());
    Color corner = image.pixel(int(3.5 * module), int(3.5 * module));
    EXPECT_EQ(corner, Color::black());
    EXPECT_TRUE(image.pixel(199, 199).isClear());

    EXPECT_TRUE(QRCode::encode("").isNull());
    EXPECT_TRUE(QRCode::image("", 200).isNull());
    EXPECT_TRUE(QRCode::encode(std::string(8000, 'x')).isNull());
    // A side under one whole pixel leaves nothing to draw and yields a null image.
    EXPECT_TRUE(code.image(0.5).isNull());
    EXPECT_FALSE(QRCode::decode(Image::filled({50, 50}, Color::whiteColor(), 1)).has_value());
    EXPECT_FALSE(QRCode::decode(Image()).has_value());
}

// The QR screens compose the code onto a background picture; the scanner reads it back.
TEST(QRCode, ComposedOntoBackgroundStillReads) {
    struct Row { std::string text; double side; const char* background; bool shrinkCanvas; Rect bgRect; Rect qrRect; };
    Image card = Image::named("user_zabar"), sheep = Image::named("sheep");
    ASSERT_FALSE(card.isNull());
    ASSERT_FALSE(sheep.isNull());
    const Row rows[] = {
        {"2:u8Fz3kQ", 200, "user_zabar", true, Rect(0, 0, card.size().width - 30, card.size().height - 20), Rect(93, 99, 170, 170)},
        {"1:CLA20150317A", 200, "user_zabar", true, Rect(0, 0, card.size().width - 30, card.size().height - 20), Rect(93, 99, 170, 170)},
        {"3:stu-000123", 240, "sheep", false, Rect(0, 0, 800, 800), Rect(205, 208, 380, 380)},
    };
    for (const Row& row : rows) {
        Image background = Image::named(row.background);
        Size canvas = background.size();
        // The canvas is 95% of the background, and the code is drawn at 170 points from a
        // 200-point picture, so it must still read when scaled down over other pixels.
        if (row.shrinkCanvas) canvas = {canvas.width * 0.95, canvas.height * 0.95};
        DrawingContext dc(canvas, 1.0);
        dc.drawImage(background, row.bgRect);
        dc.drawImage(QRCode::image(row.text, row.side), row.qrRect);
        EXPECT_EQ(QRCode::decode(dc.image()), row.text) << row.background;
    }
}
