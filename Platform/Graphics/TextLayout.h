#pragma once
// Pango layouts on the one configured font map, shared by text measurement and drawing.

#include <mutex>
#include <string>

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

// The caret before byte `index` of `text` (text.size(): after its last character) as the text
// is laid out `width` points wide in the style: x, the top of its line and the line's height,
// in points from the layout's top-left; zero wide. An empty text has the caret where its first
// character would go, a line of the font high.
Rect caretRect(const std::string& text, const TextStyle& style, double width, size_t index);

}  // namespace gfx
