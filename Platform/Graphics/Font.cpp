#include "Platform/Graphics/Font.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>

#include "Platform/Graphics/TextLayout.h"

namespace gfx {

Font Font::named(const std::string& name, double size) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool bold = lower.find("bold") != std::string::npos;
    return {size, bold, name};
}

double Font::lineHeight() const { return measureText("Ag", *this).height; }

Size measureText(const std::string& text, const Font& font, double maxWidth, int maxLines) {
    if (text.empty()) return {};
    TextStyle style;
    style.font = font;
    style.maxLines = maxLines;
    style.lineBreak = maxLines > 0 ? LineBreakMode::TruncateTail : LineBreakMode::WordWrap;
    std::lock_guard lock(textLock());
    PangoLayout* layout = createTextLayout(text, style, maxWidth);
    Size size = textLayoutSize(layout, maxLines);
    g_object_unref(layout);
    return size;
}

}  // namespace gfx
