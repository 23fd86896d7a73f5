#pragma once
// Text with runs of their own colour or font (byte ranges of the UTF-8 text), and inline
// pictures standing for a range of the text (emoji codes).

#include <optional>
#include <string>
#include <vector>

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Image.h"

namespace ui {

struct TextRun {
    size_t start = 0;   // byte offset into the text
    size_t length = 0;  // bytes
    std::optional<gfx::Color> color;
    std::optional<gfx::Font> font;
    std::optional<gfx::Image> attachment;  // a picture drawn in place of the range
};

struct AttributedText {
    std::string text;
    std::vector<TextRun> runs;

    bool empty() const { return text.empty(); }
    AttributedText& addColor(size_t start, size_t length, const gfx::Color& c) {
        runs.push_back({start, length, c, std::nullopt, std::nullopt});
        return *this;
    }
    AttributedText& addFont(size_t start, size_t length, const gfx::Font& f) {
        runs.push_back({start, length, std::nullopt, f, std::nullopt});
        return *this;
    }
    AttributedText& addAttachment(size_t start, size_t length, const gfx::Image& image) {
        runs.push_back({start, length, std::nullopt, std::nullopt, image});
        return *this;
    }
    // The colour a byte is drawn in: the last run covering it, else `base`.
    gfx::Color colorAt(size_t byte, const gfx::Color& base) const {
        gfx::Color c = base;
        for (auto& r : runs)
            if (r.color && byte >= r.start && byte < r.start + r.length) c = *r.color;
        return c;
    }
};

}  // namespace ui
