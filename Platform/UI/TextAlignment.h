#pragma once

#include "Platform/Graphics/TextStyle.h"

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// How the drawing layer aligns it (justified text is drawn from the left).
inline gfx::TextAlignment toGfx(TextAlignment a) {
    switch (a) {
    case TextAlignment::Center: return gfx::TextAlignment::Center;
    case TextAlignment::Right: return gfx::TextAlignment::Right;
    default: return gfx::TextAlignment::Left;
    }
}

}  // namespace ui
