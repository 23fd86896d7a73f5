#include <gtest/gtest.h>

#include "Platform/Graphics/Font.h"

using gfx::Font;
using gfx::measureText;

TEST(TextMeasure, GrowsWithTextAndFont) {
    Font font = Font::system(15);
    gfx::Size one = measureText("你好", font);
    gfx::Size two = measureText("你好你好", font);
    EXPECT_GT(one.width, 0);
    EXPECT_NEAR(two.width, 2 * one.width, 0.5);  // ideographs have one advance
    EXPECT_DOUBLE_EQ(two.height, one.height);
    EXPECT_GT(measureText("你好", Font::system(20)).width, one.width);
    EXPECT_EQ(measureText("", font), (gfx::Size{0, 0}));
    // A line is about one em high plus the font's own leading.
    EXPECT_GT(one.height, 15);
    EXPECT_LT(one.height, 15 * 1.6);
    EXPECT_DOUBLE_EQ(font.lineHeight(), one.height);
}

TEST(TextMeasure, WrapsWithinWidthAndLimitsLines) {
    Font font = Font::system(15);
    std::string text = "今天下午三点在幼儿园操场举行亲子运动会，请各位家长准时参加。";
    gfx::Size line = measureText(text, font);
    gfx::Size wrapped = measureText(text, font, 100);
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GE(wrapped.height, 4 * line.height - 0.5);  // a 400+ point line in 100-point rows
    gfx::Size two = measureText(text, font, 100, 2);
    EXPECT_NEAR(two.height, 2 * line.height, 0.5);
    EXPECT_EQ(measureText("line one\nline two", font).height, 2 * line.height);
    // Latin words wrap at spaces, a word longer than the width is broken.
    gfx::Size words = measureText("hello world hello world", font, 60);
    EXPECT_LE(words.width, 60);
    EXPECT_GT(words.height, line.height);
    EXPECT_LE(measureText("abcdefghijklmnopqrstuvwxyz", font, 50).width, 50);
}

TEST(TextMeasure, FontNamesMapToOneFamilyWithWeight) {
    EXPECT_TRUE(Font::named("HelveticaNeue-Bold", 20).bold);
    EXPECT_FALSE(Font::named("Arial", 15).bold);
    EXPECT_EQ(measureText("Tovira 班级", Font::named("Arial", 15)), measureText("Tovira 班级", Font::system(15)));
    EXPECT_GE(measureText("Tovira 班级", Font::boldSystem(15)).width, measureText("Tovira 班级", Font::system(15)).width);
}
