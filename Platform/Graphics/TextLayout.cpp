#include "Platform/Graphics/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>

#include "Platform/Graphics/DrawingCapture.h"

namespace gfx {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/wqy";  // holds just the one font file
constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kFontFamily = "WenQuanYi Micro Hei";

// A fontconfig of our own: no system configuration, no other fonts. The one face has no bold
// style, so bold is synthesised (emboldened) as fontconfig's usual rule does. The font's
// folder is read through the system's fontconfig cache, made when the font was installed
// (scanning the font file itself costs a third of the app's start); without a valid cache it
// is scanned as before, and nothing is written.
constexpr const char* kFontConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <cachedir>/var/cache/fontconfig</cachedir>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";

PangoFontMap* fontMap() {
    static PangoFontMap* map = [] {
        FcConfig* config = FcConfigCreate();
        if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontConfig), FcTrue))
            std::cerr << "gfx: the font configuration could not be loaded\n";
        if (!FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(kFontFolder)) ||
            !FcConfigGetFonts(config, FcSetApplication) || FcConfigGetFonts(config, FcSetApplication)->nfont == 0)
            std::cerr << "gfx: font " << kFontFile << " is missing (install fonts-wqy-microhei)\n";
        // Our configuration is the process's: whatever initialises fontconfig (Pango does, on
        // a thread of its own, and waits for it) then finds it made and never reads the
        // system's configuration and fonts.
        FcConfigSetCurrent(config);
        PangoFontMap* m = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m), config);
        FcConfigDestroy(config);  // the font map holds its own reference
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(m), 72);
        return m;
    }();
    return map;
}

// No hinting and unrounded positions: sizes are the same at every scale and on every machine.
void configureContext(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

PangoContext* measuringContext() {
    static PangoContext* context = [] {
        PangoContext* c = pango_font_map_create_context(fontMap());
        configureContext(c);
        return c;
    }();
    return context;
}

}  // namespace

std::recursive_mutex& textLock() {
    static std::recursive_mutex mutex;
    return mutex;
}

PangoContext* createTextContext(cairo_t* cr) {
    PangoContext* context = pango_font_map_create_context(fontMap());
    configureContext(context);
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
    if (cr && !drawingContext) g_object_unref(context);  // the layout keeps it

    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, kFontFamily);
    pango_font_description_set_weight(description, style.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description, std::max(1.0, style.font.pointSize) * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);

    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    if (std::isfinite(width) && width >= 0) {
        pango_layout_set_width(layout, static_cast<int>(std::lround(width * PANGO_SCALE)));
        pango_layout_set_wrap(layout, style.lineBreak == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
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
    return layout;
}

Size textLayoutSize(PangoLayout* layout, int maxLines) {
    if (pango_layout_get_character_count(layout) == 0) return {};
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int lines = 0;
    int left = INT32_MAX, right = INT32_MIN, bottom = 0;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        left = std::min(left, logical.x);
        right = std::max(right, logical.x + logical.width);
        bottom = logical.y + logical.height;
        ++lines;
    } while ((maxLines <= 0 || lines < maxLines) && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    if (right < left) return {};
    return {double(right - left) / PANGO_SCALE, double(bottom) / PANGO_SCALE};
}

}  // namespace gfx
