#pragma once
// How a text is laid out in a rectangle: font, colour, alignment, line breaking.

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"

namespace gfx {

enum class TextAlignment { Left, Center, Right };

// Wrapping happens whenever more than one line is allowed; the truncating modes put "…"
// where the text no longer fits in its last allowed line, Clip and the wrap modes cut it off.
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct TextStyle {
    Font font = Font::system(17);
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Left;
    LineBreakMode lineBreak = LineBreakMode::WordWrap;
    int maxLines = 0;  // 0 = as many as the text needs
    bool verticallyCentered = false;  // as labels place their text; else from the top
};

}  // namespace gfx
