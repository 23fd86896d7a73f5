/*
 * Builds Pango layouts on one shared font map and can stack a text as several layouts of at most
 * kParagraphsPerBlock paragraphs each. createTextLayout chooses the Pango context: the caller's
 * drawing context, a new one for the given Cairo context, or a shared measuring context.
 * StackedTextLayout places blocks top to bottom and answers caret, hit and line queries by finding
 * the block and converting between whole-text and block-local byte indexes. The free caret
 * functions build a temporary StackedTextLayout while holding textLock.
 */
#include "Platform/Graphics/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "Platform/Graphics/AppFont.h"
#include "Platform/Graphics/DrawingCapture.h"

namespace gfx {

namespace {

PangoFontMap* fontMap() {
    // Created on the first call and never released, so every context shares it for the life of the
    // process.
    static PangoFontMap* map = newFontMap();
    return map;
}

PangoContext* measuringContext() {
    static PangoContext* context = [] {
        PangoContext* c = pango_font_map_create_context(fontMap());
        setTextOptions(c);
        return c;
    }();
    return context;
}

}  // namespace

std::recursive_mutex& textLock() {
    // Recursive, so code that already holds the lock can call the functions below, which take it
    // again.
    static std::recursive_mutex mutex;
    return mutex;
}

PangoContext* createTextContext(cairo_t* cr) {
    PangoContext* context = pango_font_map_create_context(fontMap());
    setTextOptions(context);
    pango_cairo_update_context(cr, context);
    return context;
}

PangoLayout* createTextLayout(const std::string& text, const TextStyle& style, double width, cairo_t* cr,
                              PangoContext* drawingContext) {
    PangoContext* context;
    if (cr && drawingContext) {
        context = drawingContext;
        pango_cairo_update_context(cr, context);  // the transform may have changed since
    } else if (cr) {
        context = createTextContext(cr);
    } else {
        context = measuringContext();
    }
    PangoLayout* layout = pango_layout_new(context);
    if (auto* capture = DrawingCapture::current(); capture && cr) capture->noteText(cr, text, style, width);
    // pango_layout_new takes its own reference, so releasing the fresh context here leaves the
    // layout as its only owner; a caller's drawingContext is not released.
    if (cr && !drawingContext) g_object_unref(context);  // the layout keeps it

    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    applyTextStyle(layout, style, width);
    return layout;
}

namespace {

// The extents of a layout's first `maxLines` lines (0 = all), in Pango units.
struct LineExtents {
    // The extreme starting values let the first line set left and right; bottom ends as the last
    // counted line's bottom.
    int left = INT32_MAX, right = INT32_MIN, bottom = 0;
    int lines = 0;
};

LineExtents lineExtents(PangoLayout* layout, int maxLines) {
    LineExtents extents;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        extents.left = std::min(extents.left, logical.x);
        extents.right = std::max(extents.right, logical.x + logical.width);
        extents.bottom = logical.y + logical.height;
        ++extents.lines;
    } while ((maxLines <= 0 || extents.lines < maxLines) && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return extents;
}

}  // namespace

Size textLayoutSize(PangoLayout* layout, int maxLines) {
    // An empty layout still has one line, but it is reported as zero size rather than that line's
    // height.
    if (pango_layout_get_character_count(layout) == 0) return {};
    const LineExtents extents = lineExtents(layout, maxLines);
    if (extents.right < extents.left) return {};
    return {double(extents.right - extents.left) / PANGO_SCALE, double(extents.bottom) / PANGO_SCALE};
}

std::vector<std::pair<size_t, size_t>> StackedTextLayout::blocks(std::string_view text, int paragraphs) {
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t start = 0;
    int count = 1;  // paragraphs in the block so far
    // Example with paragraphs 2 and "a\nb\nc": the first newline raises count to 2, the second
    // splits off (0, 3) and starts the next block at byte 4, and the end adds (4, 1).
    for (size_t i = 0; i < text.size();) {
        size_t separator = 0;  // bytes of a paragraph separator at i
        // A CR followed by LF is one two-byte separator; the three-byte compare finds no match
        // when fewer bytes remain.
        if (text[i] == '\n') separator = 1;
        else if (text[i] == '\r') separator = i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        else if (text.compare(i, 3, "\xE2\x80\xA9") == 0) separator = 3;
        if (separator == 0) {
            ++i;
            continue;
        }
        // A split needs bytes after the separator, so a separator that ends the text stays in the
        // last block and no empty block is added.
        if (count == paragraphs && i + separator < text.size()) {
            ranges.emplace_back(start, i - start);
            start = i + separator;
            count = 1;
        } else {
            ++count;
        }
        i += separator;
    }
    ranges.emplace_back(start, text.size() - start);
    return ranges;
}

StackedTextLayout::StackedTextLayout(const std::string& text, const TextStyle& style, double width, cairo_t* cr,
                                     PangoContext* drawingContext) {
    // An empty text has no blocks and a zero size, and the caret queries treat that as no text.
    if (text.empty()) return;
    int left = INT32_MAX, right = INT32_MIN;
    double top = 0;
    int linesLeft = style.maxLines;  // <= 0: no limit
    // Without a width, centred and right-aligned lines line up with the widest line of the
    // whole text: such a text stays one layout.
    const bool oneBlock = !(std::isfinite(width) && width >= 0) && style.alignment != TextAlignment::Left;
    // With INT_MAX paragraphs per block, count never reaches the limit and the whole text is one
    // block.
    for (const auto& [start, length] : blocks(text, oneBlock ? INT_MAX : kParagraphsPerBlock)) {
        PangoLayout* layout = createTextLayout(text.substr(start, length), style, width, cr, drawingContext);
        blocks_.push_back({layout, top, start, length});
        // The block's lines, as far as the limit reaches.
        const LineExtents extents = lineExtents(layout, linesLeft);
        left = std::min(left, extents.left);
        right = std::max(right, extents.right);
        size_.height = top + double(extents.bottom) / PANGO_SCALE;
        top = size_.height;
        // Example: maxLines 3 with a first block of 2 lines leaves 1; the second block is measured
        // for 1 line and the loop stops, so later blocks are not laid out.
        if (linesLeft > 0 && (linesLeft -= extents.lines) <= 0) break;
    }
    if (right >= left) size_.width = double(right - left) / PANGO_SCALE;
    else size_ = {};
}

StackedTextLayout::~StackedTextLayout() {
    for (const Block& block : blocks_) g_object_unref(block.layout);
}

void StackedTextLayout::show(cairo_t* cr, Point origin) const {
    for (const Block& block : blocks_) {
        cairo_move_to(cr, origin.x, origin.y + block.top);
        pango_cairo_show_layout(cr, block.layout);
    }
}

namespace {

Rect cursorRect(PangoLayout* layout, int index, double top) {
    PangoRectangle strong;
    // The strong cursor, in Pango units, is converted to points and moved down by the block's top;
    // its width is set to zero.
    pango_layout_get_cursor_pos(layout, index, &strong, nullptr);
    return {double(strong.x) / PANGO_SCALE, top + double(strong.y) / PANGO_SCALE, 0,
            double(strong.height) / PANGO_SCALE};
}

int lineOfIndex(PangoLayout* layout, int index) {
    int line = 0, x = 0;
    pango_layout_index_to_line_x(layout, index, false, &line, &x);
    return line;
}

// Whether the line `above` wraps at the byte `index`: it ends there and the next line goes on
// from there, with no line break of the text between them.
bool wrapsAt(PangoLayout* layout, int above, int index) {
    // There must be a next line. A line's length stops before a paragraph separator, so at a hard
    // break the line's end falls short of the next line's start.
    if (above < 0 || above + 1 >= pango_layout_get_line_count(layout)) return false;
    const PangoLayoutLine* line = pango_layout_get_line_readonly(layout, above);
    return line && line->start_index + line->length == index;
}

// The line that the caret before the byte `index` stands on.
int caretLine(PangoLayout* layout, int index, CaretAffinity affinity) {
    const int line = lineOfIndex(layout, index);
    return affinity == CaretAffinity::Upstream && wrapsAt(layout, line - 1, index) ? line - 1 : line;
}

// The far edge of the character before the byte `index`, in Pango units from the layout's left.
int endOfCharacterBefore(PangoLayout* layout, int index) {
    const char* text = pango_layout_get_text(layout);
    PangoRectangle character;
    // Steps back one UTF-8 character and takes the far edge of its logical rectangle.
    pango_layout_index_to_pos(layout, static_cast<int>(g_utf8_prev_char(text + index) - text), &character);
    return character.x + character.width;
}

}  // namespace

const StackedTextLayout::Block& StackedTextLayout::blockAt(size_t index) const {
    for (const Block& block : blocks_)
        if (index <= block.start + block.length) return block;
    return blocks_.back();
}

TextCaret StackedTextLayout::caretAt(size_t index, CaretAffinity affinity) const {
    if (blocks_.empty()) return {};
    const Block& block = blockAt(index);
    const int local = static_cast<int>(std::clamp(index, block.start, block.start + block.length) - block.start);
    const int own = lineOfIndex(block.layout, local);
    if (caretLine(block.layout, local, affinity) != own) {
        // At the end of the line above, right after its last character.
        const char* text = pango_layout_get_text(block.layout);
        // The previous character's cursor gives the upper line's top and height, and its x is then
        // moved to that character's far edge; such a caret never starts a line.
        Rect caret = cursorRect(block.layout, static_cast<int>(g_utf8_prev_char(text + local) - text), block.top);
        caret.origin.x = double(endOfCharacterBefore(block.layout, local)) / PANGO_SCALE;
        return {caret, false};
    }
    const PangoLayoutLine* line = pango_layout_get_line_readonly(block.layout, own);
    return {cursorRect(block.layout, local, block.top), line && line->length > 0 && line->start_index == local};
}

CaretPlace StackedTextLayout::placeAt(Point point) const {
    if (blocks_.empty()) return {};
    const Block* block = &blocks_.front();
    for (const Block& b : blocks_)
        if (b.top <= point.y) block = &b;
    PangoLayout* layout = block->layout;
    const int x = int(std::lround(point.x * PANGO_SCALE));
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout, x, int(std::lround((point.y - block->top) * PANGO_SCALE)), &index, &trailing);
    // `trailing` counts the characters of the grapheme when the point is past its middle.
    const char* text = pango_layout_get_text(layout);
    // index is the grapheme's start, so moving trailing characters past it gives the boundary
    // after it; the min keeps the result inside the block.
    int local = static_cast<int>(std::min(size_t(g_utf8_offset_to_pointer(text + index, trailing) - text), block->length));
    const int lineNumber = lineOfIndex(layout, index);
    const PangoLayoutLine* line = pango_layout_get_line_readonly(layout, lineNumber);
    const int lineEnd = line ? line->start_index + line->length : local;
    const bool wraps = wrapsAt(layout, lineNumber, lineEnd);
    if (wraps && trailing == 0 && local != lineEnd) {
        // Pango keeps a point past the middle of a wrapped line's last character before it, so
        // that a caret known by its index alone does not show on the next line. This one keeps
        // its line: it goes after that character, to the end of the line.
        PangoRectangle grapheme;
        pango_layout_index_to_pos(layout, index, &grapheme);
        // last is true when this grapheme reaches the far edge of the line's final character; only
        // then, with x past its middle, does the caret move to lineEnd.
        const bool last = grapheme.x + grapheme.width >= endOfCharacterBefore(layout, lineEnd);
        if (last && x >= grapheme.x + grapheme.width / 2) local = lineEnd;
    }
    // A caret at the end of a wrapping line is marked upstream so it stays on that line instead of
    // the next one's start.
    const bool upstream = wraps && local == lineEnd;
    return {block->start + size_t(local), upstream ? CaretAffinity::Upstream : CaretAffinity::Downstream};
}

std::pair<size_t, size_t> StackedTextLayout::lineAt(size_t index, CaretAffinity affinity) const {
    if (blocks_.empty()) return {0, 0};
    const Block& block = blockAt(index);
    const size_t local = std::clamp(index, block.start, block.start + block.length) - block.start;
    const int line = caretLine(block.layout, static_cast<int>(local), affinity);
    PangoLayoutLine* laidOut = pango_layout_get_line_readonly(block.layout, line);
    if (!laidOut) return {index, index};
    return {block.start + size_t(laidOut->start_index), block.start + size_t(laidOut->start_index + laidOut->length)};
}

Rect caretRect(const std::string& text, const TextStyle& style, double width) {
    return caretRect(text, style, width, text.size());
}

Rect caretRect(const std::string& text, const TextStyle& style, double width, size_t index) {
    return textCaret(text, style, width, index, CaretAffinity::Downstream).rect;
}

TextCaret textCaret(const std::string& text, const TextStyle& style, double width, size_t index,
                    CaretAffinity affinity) {
    std::lock_guard lock(textLock());
    // An empty text gives a StackedTextLayout with no blocks, so a single layout is made instead,
    // to get a line-high caret at the start.
    if (!text.empty()) return StackedTextLayout(text, style, width).caretAt(index, affinity);
    PangoLayout* layout = createTextLayout(text, style, width);
    const Rect caret = cursorRect(layout, 0, 0);
    g_object_unref(layout);
    return {caret, false};
}

size_t caretIndexAt(const std::string& text, const TextStyle& style, double width, Point point) {
    return caretPlaceAt(text, style, width, point).index;
}

CaretPlace caretPlaceAt(const std::string& text, const TextStyle& style, double width, Point point) {
    std::lock_guard lock(textLock());
    return StackedTextLayout(text, style, width).placeAt(point);
}

std::pair<size_t, size_t> caretLineAt(const std::string& text, const TextStyle& style, double width, size_t index,
                                      CaretAffinity affinity) {
    std::lock_guard lock(textLock());
    return StackedTextLayout(text, style, width).lineAt(index, affinity);
}

}  // namespace gfx
