/*
 * Builds fonts from names and measures text outside any drawing context, with StackedTextLayout or
 * a Pango layout per block, always under textLock().
 */
#include "Platform/Graphics/Font.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>

#include "Platform/Graphics/TextLayout.h"

namespace gfx {

Font Font::named(const std::string& name, double size) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // A name is bold when it contains "bold" in any case, as "Helvetica-Bold" does.
    bool bold = lower.find("bold") != std::string::npos;
    return {size, bold, name};
}

// Measures one line holding both a tall letter and a descending letter.
double Font::lineHeight() const { return measureText("Ag", *this).height; }

Size measureText(const std::string& text, const Font& font, double maxWidth, int maxLines) {
    if (text.empty()) return {};
    TextStyle style;
    style.font = font;
    style.maxLines = maxLines;
    // A positive line limit truncates the tail; otherwise the text wraps freely.
    style.lineBreak = maxLines > 0 ? LineBreakMode::TruncateTail : LineBreakMode::WordWrap;
    std::lock_guard lock(textLock());
    return StackedTextLayout(text, style, maxWidth).size();
}

size_t measureTextLength(const std::string& text, const Font& font, double maxWidth, int lines) {
    // Returns the byte offset where the given number of lines ends; zero or fewer lines gives 0.
    if (lines <= 0) return 0;
    TextStyle style;
    style.font = font;
    std::lock_guard lock(textLock());
    // Block by block (see StackedTextLayout), as far as the lines reach.
    for (const auto& [start, length] : StackedTextLayout::blocks(text, StackedTextLayout::kParagraphsPerBlock)) {
        PangoLayout* layout = createTextLayout(text.substr(start, length), style, maxWidth);
        for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next) {
            // The counter runs on across blocks. With lines = 2, the first line brings it to 1 and
            // continues, and the second line ends the search.
            if (--lines > 0) continue;
            const auto* last = static_cast<PangoLayoutLine*>(line->data);
            const bool more = line->next || start + length < text.size();
            // When the line found is the last in the whole text, the full size is returned.
            const size_t end = more ? start + size_t(last->start_index + last->length) : text.size();
            g_object_unref(layout);
            return end;
        }
        g_object_unref(layout);
    }
    return text.size();
}

}  // namespace gfx
