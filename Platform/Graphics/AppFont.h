#pragma once
// The fonts the app draws with and the fontconfig they are found through, in one place, so
// that a program drawing like the app without its platform layer (the start benchmark's
// floor, tools/bench/Start) sets up the same fonts the same way.

#include <pango/pangocairo.h>

namespace gfx {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/wqy";  // holds just the one font file
constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kFontFamily = "WenQuanYi Micro Hei";
// Emoji the text font lacks ("😊", "⏰") are drawn from the colour emoji font, found by
// fontconfig's fallback. Its folder may hold other Noto fonts: only this file is taken.
constexpr const char* kEmojiFolder = "/usr/share/fonts/truetype/noto";
constexpr const char* kEmojiFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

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
    <acceptfont><glob>/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf</glob></acceptfont>
    <rejectfont><glob>/usr/share/fonts/truetype/noto/*</glob></rejectfont>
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

}  // namespace gfx
