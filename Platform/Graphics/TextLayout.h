#pragma once
// Pango layouts on the one configured font map, shared by text measurement and drawing.

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/TextStyle.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace gfx {

// Pango's font map is not thread-safe: every use of a layout holds this lock.
std::recursive_mutex& textLock();

// A layout of `text` in the style, `width` points wide (infinity: no wrapping). When `cr` is
// given the layout is made for drawing on it, else for measuring; `drawingContext` (from
// createTextContext for that `cr`) saves making a new Pango context for each layout. Free
// with g_object_unref.
PangoLayout* createTextLayout(const std::string& text, const TextStyle& style, double width, cairo_t* cr = nullptr,
                              PangoContext* drawingContext = nullptr);

// A Pango context for laying out text to draw on `cr`, on the app's font map. Free with
// g_object_unref.
PangoContext* createTextContext(cairo_t* cr);

// Bounding size of the first `maxLines` lines (0 = all) of a layout, in points.
Size textLayoutSize(PangoLayout* layout, int maxLines);

// Where a line wraps (a soft line break, not a line break of the text), the caret before the
// first character of the lower line can stand at either end of the break: at the start of the
// lower line (downstream) or at the end of the upper one (upstream), after the text before it.
enum class CaretAffinity { Downstream, Upstream };

// A caret's place in a text: before the byte `index`, on the line `affinity` chooses at a soft
// line break (elsewhere the affinity makes no difference).
struct CaretPlace {
    size_t index = 0;
    CaretAffinity affinity = CaretAffinity::Downstream;
};

// A caret as it is laid out: x, the top of its line and the line's height, in points, zero wide;
// and whether it stands before the first character of its line, with nothing of that line
// before it.
struct TextCaret {
    Rect rect;
    bool startsLine = false;
};

// A text laid out in blocks of paragraphs stacked from the top, as one layout would place
// them. Pango counts a layout's characters from its start again for each paragraph, so one
// layout of many paragraphs costs the square of their number (20,000 short lines: seconds);
// blocks of a bounded number of paragraphs keep the cost in proportion to the text. Only the
// blocks that the first style.maxLines lines reach are laid out. Hold textLock() while it
// lives.
class StackedTextLayout {
public:
    static constexpr int kParagraphsPerBlock = 64;

    // As createTextLayout, block by block.
    StackedTextLayout(const std::string& text, const TextStyle& style, double width, cairo_t* cr = nullptr,
                      PangoContext* drawingContext = nullptr);
    ~StackedTextLayout();
    StackedTextLayout(const StackedTextLayout&) = delete;
    StackedTextLayout& operator=(const StackedTextLayout&) = delete;

    // Bounding size of the first style.maxLines lines (all when 0), in points.
    Size size() const { return size_; }
    // Draws the blocks with the top left of the first at `origin`.
    void show(cairo_t* cr, Point origin) const;
    // The caret before the byte `index` of the text (clamped to the laid-out blocks), as
    // textCaret; nothing when no text.
    TextCaret caretAt(size_t index, CaretAffinity affinity = CaretAffinity::Downstream) const;
    // The character boundary nearest to `point` (points from the top-left of the first block),
    // on the line under the point: upstream when the point is past the end of a line that wraps.
    CaretPlace placeAt(Point point) const;
    // The bytes [start, end) of the laid-out line that holds the caret before byte `index`,
    // without the paragraph separator that ends it.
    std::pair<size_t, size_t> lineAt(size_t index, CaretAffinity affinity = CaretAffinity::Downstream) const;

    // The byte ranges of the blocks: at most `paragraphs` paragraphs each; the paragraph
    // separator ("\n", "\r\n", "\r" or U+2029) between two blocks belongs to neither, and a
    // separator that ends the text stays in the last block.
    static std::vector<std::pair<size_t, size_t>> blocks(std::string_view text, int paragraphs);

private:
    struct Block {
        PangoLayout* layout;
        double top;    // points below the first block's top
        size_t start;  // the block's first byte in the whole text
        size_t length;
    };
    // The block that holds the caret before byte `index` (the one before a separator between
    // blocks keeps the caret at its end).
    const Block& blockAt(size_t index) const;
    std::vector<Block> blocks_;
    Size size_;
};

// The caret after the last character of `text` as the text is laid out `width` points wide in
// the style (block by block, as it is drawn): x, the top of its line and the line's height, in
// points from the layout's top-left; zero wide. An empty text has the caret where its first
// character would go, a line of the font high.
Rect caretRect(const std::string& text, const TextStyle& style, double width);
// The same for the caret before the byte `index` of the text.
Rect caretRect(const std::string& text, const TextStyle& style, double width, size_t index);
// The same, on the line `affinity` chooses at a soft line break, and whether it starts its line.
TextCaret textCaret(const std::string& text, const TextStyle& style, double width, size_t index,
                    CaretAffinity affinity);
// Laid out as caretRect lays it out: the character boundary nearest to `point` (its byte index
// alone, or with the line it stands on), and the bytes [start, end) of the line holding the
// caret before byte `index`.
size_t caretIndexAt(const std::string& text, const TextStyle& style, double width, Point point);
CaretPlace caretPlaceAt(const std::string& text, const TextStyle& style, double width, Point point);
std::pair<size_t, size_t> caretLineAt(const std::string& text, const TextStyle& style, double width, size_t index,
                                      CaretAffinity affinity = CaretAffinity::Downstream);

}  // namespace gfx
