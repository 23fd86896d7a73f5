#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <limits>
#include <string>

#include "Platform/Graphics/DrawingContext.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/TextLayout.h"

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

namespace {

// The text laid out as one Pango layout, as the platform did before it laid out long texts in
// blocks of paragraphs: the reference the blocks must match.
gfx::Size oneLayoutSize(const std::string& text, const gfx::TextStyle& style, double width) {
    std::lock_guard lock(gfx::textLock());
    PangoLayout* layout = gfx::createTextLayout(text, style, width);
    gfx::Size size = gfx::textLayoutSize(layout, style.maxLines);
    g_object_unref(layout);
    return size;
}

std::string paragraphs(int count, const std::string& separator) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i % 7 == 3 ? std::string() : i % 5 == 0 ? "家长会的材料已经放在办公室了，请各位老师下午来取。" : "第" + std::to_string(i) + "段") +
                separator;
    return text;
}

}  // namespace

// Texts of many paragraphs are laid out in blocks (Pango's cost grows with the square of the
// paragraphs of one layout); they measure and draw exactly as one layout would, whatever
// separates the paragraphs, with and without a width and a line limit.
TEST(TextMeasure, ManyParagraphsMeasureAndDrawAsOneLayout) {
    struct Case {
        const char* what;
        std::string text;
        double width;
        int maxLines;
    };
    const double unbounded = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"line feeds, wrapped", paragraphs(200, "\n"), 120, 0},
        {"CR LF, wrapped", paragraphs(200, "\r\n"), 120, 0},
        {"carriage returns", paragraphs(150, "\r"), unbounded, 0},
        {"paragraph separators", paragraphs(150, "\u2029"), 200, 0},
        {"no separator at the end", paragraphs(130, "\n") + "末段", 120, 0},
        {"empty paragraphs only", std::string(300, '\n'), 120, 0},
        {"a line limit past the first block", paragraphs(300, "\n"), 120, 90},
        {"a line limit in the first block", paragraphs(300, "\n"), 120, 10},
    };
    const gfx::Font font = gfx::Font::system(15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::TextStyle style;
        style.font = font;
        style.maxLines = c.maxLines;
        style.lineBreak = c.maxLines > 0 ? gfx::LineBreakMode::TruncateTail : gfx::LineBreakMode::WordWrap;
        const gfx::Size expected = oneLayoutSize(c.text, style, c.width);
        const gfx::Size measured = measureText(c.text, font, c.width, c.maxLines);
        EXPECT_NEAR(measured.width, expected.width, 0.01);
        EXPECT_NEAR(measured.height, expected.height, 0.01);

        // Drawn: the same pixels as the one layout shown at the same place.
        const double width = std::isfinite(c.width) ? c.width : expected.width;
        const gfx::Size canvas{width + 4, std::min(expected.height, 3000.0) + 4};
        gfx::DrawingContext blocks(canvas, 1.0), whole(canvas, 1.0);
        blocks.drawText(c.text, gfx::Rect{{2, 2}, {c.width, 0}}, style);
        {
            std::lock_guard lock(gfx::textLock());
            PangoLayout* layout = gfx::createTextLayout(c.text, style, c.width, whole.cairo());
            cairo_t* cr = whole.cairo();
            cairo_save(cr);
            if (c.maxLines > 0) {
                cairo_rectangle(cr, -1e6, 2, 2e6, expected.height);
                cairo_clip(cr);
            }
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_move_to(cr, 2, 2);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
            g_object_unref(layout);
        }
        EXPECT_TRUE(blocks.image().pngData() == whole.image().pngData());
    }
}

// The largest texts the app is handed (a chat text of 20,000 short lines) measure in full.
TEST(TextMeasure, TwentyThousandLinesMeasureWhole) {
    std::string text;
    for (int i = 1; i <= 20000; ++i) text += "第" + std::to_string(i) + "行\n";
    const gfx::Font font = gfx::Font::system(15);
    EXPECT_NEAR(measureText(text, font, 245).height, 20001 * font.lineHeight(), 1) << "with the empty last line";
    EXPECT_NEAR(measureText(text, font, 245, 55).height, 55 * font.lineHeight(), 0.5);
}

// How many bytes the first lines of a text hold: a cut between characters, at the end of a
// line, or the whole text when it takes no more lines.
TEST(TextMeasure, TheBytesOfTheFirstLines) {
    const gfx::Font font = gfx::Font::system(15);
    const double line = font.lineHeight();
    std::string wrapped;
    for (int i = 0; i < 300; ++i) wrapped += "好";
    const std::string lines = paragraphs(200, "\n");
    for (const std::string& text : {wrapped, lines}) {
        for (int count : {1, 5, 40}) {
            SCOPED_TRACE(count);
            const size_t cut = gfx::measureTextLength(text, font, 100, count);
            ASSERT_LT(cut, text.size());
            EXPECT_NEAR(measureText(text.substr(0, cut), font, 100).height, count * line, 0.5);
            // One character more starts another line.
            size_t next = cut + 1;
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
            EXPECT_GT(measureText(text.substr(0, next), font, 100).height, count * line + 0.5);
        }
    }
    EXPECT_EQ(gfx::measureTextLength("两行\n文字", font, 100, 2), std::string("两行\n文字").size());
    EXPECT_EQ(gfx::measureTextLength("两行\n文字", font, 100, 1), std::string("两行").size());
    EXPECT_EQ(gfx::measureTextLength("", font, 100, 3), 0u);
}
