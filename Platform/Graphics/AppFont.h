#pragma once
// The fonts the app draws with, the fontconfig they are found through and how a text style
// becomes a Pango layout, in one place, so that a program drawing like the app without its
// platform layer (the start benchmark's floor, tools/bench/Start) sets up the same fonts and
// lays out texts the same way. Header only: it needs Cairo, Pango and fontconfig, nothing of
// the app.

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/Graphics/TextStyle.h"

namespace gfx {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/wqy";  // holds just the one font file
constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kFontFamily = "WenQuanYi Micro Hei";
// Emoji the text font lacks ("😊", "⏰") are drawn from the colour emoji font, found by
// fontconfig's fallback. Its folder may hold other Noto fonts: only this file is taken. The
// paths are spelt once, for the constants and the configuration below.
#define TOVIRA_EMOJI_FOLDER "/usr/share/fonts/truetype/noto"
#define TOVIRA_EMOJI_FILE TOVIRA_EMOJI_FOLDER "/NotoColorEmoji.ttf"
constexpr const char* kEmojiFolder = TOVIRA_EMOJI_FOLDER;
constexpr const char* kEmojiFile = TOVIRA_EMOJI_FILE;

// A fontconfig of our own: no system configuration, no other fonts. The text face has no bold
// style, so bold is synthesised (emboldened) as fontconfig's usual rule does. The emoji face
// holds pictures of one pixel size (no outlines): they are scaled to the size asked for, as
// fontconfig's usual bitmap rule does, and never emboldened. The font folders are read
// through the system's fontconfig cache, made when the fonts were installed (scanning the
// font files themselves costs a third of the app's start); without a valid cache they are
// scanned as before, and nothing is written.
constexpr const char* kFontConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <cachedir>/var/cache/fontconfig</cachedir>
  <selectfont>
    <acceptfont><glob>)" TOVIRA_EMOJI_FILE R"(</glob></acceptfont>
    <rejectfont><glob>)" TOVIRA_EMOJI_FOLDER R"(/*</glob></rejectfont>
  </selectfont>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign">
      <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix>
          <name>pixelsizefixupfactor</name><double>0</double>
          <double>0</double><name>pixelsizefixupfactor</name>
        </matrix>
      </times>
    </edit>
    <edit name="size" mode="assign"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>true</bool></test>
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";
#undef TOVIRA_EMOJI_FILE
#undef TOVIRA_EMOJI_FOLDER

// No hinting and unrounded positions: sizes are the same at every scale and on every machine.
inline void setTextOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

// A Pango font map of just the app's fonts (kFontConfig), at 72 dpi so that a point is one
// unit of the drawing. Its fontconfig becomes the process's: whatever initialises fontconfig
// (Pango does, on a thread of its own, and waits for it) then finds it made and never reads
// the system's configuration and fonts. A missing font is reported on stderr.
inline PangoFontMap* newFontMap() {
    auto fontCount = [](FcConfig* config) {
        FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
        return fonts ? fonts->nfont : 0;
    };
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontConfig), FcTrue))
        std::fprintf(stderr, "gfx: the font configuration could not be loaded\n");
    if (!FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(kFontFolder)) || fontCount(config) == 0)
        std::fprintf(stderr, "gfx: font %s is missing (install fonts-wqy-microhei)\n", kFontFile);
    const int textFonts = fontCount(config);
    if (!FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(kEmojiFolder)) ||
        fontCount(config) == textFonts)
        std::fprintf(stderr, "gfx: font %s is missing (install fonts-noto-color-emoji)\n", kEmojiFile);
    FcConfigSetCurrent(config);
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    FcConfigDestroy(config);  // the font map holds its own reference
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
    return map;
}

// Lays the layout's text out in the style (its font, alignment and line breaking; not its
// colour) `width` points wide; infinity: no wrapping.
inline void applyTextStyle(PangoLayout* layout, const TextStyle& style, double width) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, kFontFamily);
    pango_font_description_set_weight(description, style.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description, std::max(1.0, style.font.pointSize) * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);

    if (std::isfinite(width) && width >= 0) {
        pango_layout_set_width(layout, static_cast<int>(std::lround(width * PANGO_SCALE)));
        pango_layout_set_wrap(layout,
                              style.lineBreak == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
        switch (style.lineBreak) {
            case LineBreakMode::TruncateHead: ellipsize = PANGO_ELLIPSIZE_START; break;
            case LineBreakMode::TruncateMiddle: ellipsize = PANGO_ELLIPSIZE_MIDDLE; break;
            case LineBreakMode::TruncateTail: ellipsize = PANGO_ELLIPSIZE_END; break;
            default: break;
        }
        if (ellipsize != PANGO_ELLIPSIZE_NONE && style.maxLines > 0) {
            pango_layout_set_ellipsize(layout, ellipsize);
            pango_layout_set_height(layout, -style.maxLines);
        }
    }
    switch (style.alignment) {
        case TextAlignment::Left: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
        case TextAlignment::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
        case TextAlignment::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
    }
}

}  // namespace gfx
