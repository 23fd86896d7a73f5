/*
 * Declares a text view with a font, colours, alignment, a line limit, a line-break mode and a
 * highlight state. Most setters only store their value, while the two text setters in Label.cpp
 * keep plain and attributed text in step.
 */
#pragma once

#include "Platform/Graphics/Font.h"
#include "Platform/UI/AttributedText.h"
#include "Platform/UI/TextAlignment.h"
#include "Platform/UI/View.h"

namespace ui {

class Label : public View {
public:
    explicit Label(const gfx::Rect& frame = {});
    static std::shared_ptr<Label> create(const gfx::Rect& frame = {});
    std::string className() const override { return "Label"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& f) { font_ = f; }
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    int numberOfLines() const { return lines_; }  // 0 = as many as needed
    void setNumberOfLines(int n) { lines_ = n; }
    LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(LineBreakMode m) { lineBreak_ = m; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFont_; }
    void setAdjustsFontSizeToFitWidth(bool a) { adjustsFont_ = a; }
    const gfx::Color& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(const gfx::Color& c) { highlightedTextColor_ = c; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }

    // Setting attributed text also sets the plain text; setting plain text drops the runs.
    const AttributedText& attributedText() const { return attributed_; }
    void setAttributedText(const AttributedText& t);

    gfx::Size sizeThatFits(gfx::Size size) const override;
    // Only the plain text is offered for search; it always equals the attributed text's string.
    std::vector<std::string> searchableTexts() const override { return {text_}; }

private:
    std::string text_;
    AttributedText attributed_;
    // The defaults are the 17-point system font, black text, left alignment, tail truncation and a
    // single line.
    gfx::Font font_ = gfx::Font::system(17);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::Color highlightedTextColor_ = gfx::Color::whiteColor();
    TextAlignment alignment_ = TextAlignment::Left;
    LineBreakMode lineBreak_ = LineBreakMode::TruncateTail;
    // sizeThatFits passes this limit on to the measurement. The default of 1 measures one line; 0
    // measures as many lines as the text needs.
    int lines_ = 1;
    bool adjustsFont_ = false;
    bool highlighted_ = false;
};

}  // namespace ui
