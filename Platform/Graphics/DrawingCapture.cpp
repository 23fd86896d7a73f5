/*
 * Tracks one DrawingCapture per thread through a thread-local pointer. A capture hands out tee
 * contexts that draw onto a canvas and an unbounded recording surface at once. The note methods
 * keep only calls whose context targets such a tee, turning user-space geometry into pixels
 * through the context's matrix.
 */
#include "Platform/Graphics/DrawingCapture.h"

#include <cairo-tee.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {
thread_local DrawingCapture* currentCapture = nullptr;
}

// A null extents rectangle makes the recording unbounded. A newer capture on the same thread
// replaces the current pointer.
DrawingCapture::DrawingCapture() : recording_(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr)) {
    currentCapture = this;
}

DrawingCapture::~DrawingCapture() {
    // Clears the pointer only if no later capture has taken it.
    if (currentCapture == this) currentCapture = nullptr;
    cairo_surface_destroy(recording_);
}

DrawingCapture* DrawingCapture::current() { return currentCapture; }

cairo_t* DrawingCapture::createTeeContext(cairo_surface_t* canvasSurface) {
    // The canvas surface is the tee's primary target, and the recording receives copies of every
    // operation. The caller owns the returned context.
    cairo_surface_t* tee = cairo_tee_surface_create(canvasSurface);
    cairo_tee_surface_add(tee, recording_);
    cairo_t* cr = cairo_create(tee);
    cairo_surface_destroy(tee);  // the context keeps it
    return cr;
}

namespace {

// Only what is drawn on a captured canvas counts; pictures drawn apart reach it as pixels.
bool onCapturedCanvas(cairo_t* cr) {
    return cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_TEE;
}

// Only two corners are transformed, so under rotation this gives the box those corners span. At
// scale 2, (10,5)-(20,15) becomes (20,10) with size 20×20.
Rect inPixels(cairo_t* cr, double x1, double y1, double x2, double y2) {
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    return Rect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

}  // namespace

void DrawingCapture::noteText(cairo_t* cr, const std::string& text, const TextStyle& style, double width) {
    if (!onCapturedCanvas(cr)) return;
    texts_.push_back({text, style, width});
}

void DrawingCapture::noteDrawnText(cairo_t* cr, const Text& text, Point origin) {
    if (!onCapturedCanvas(cr)) return;
    cairo_user_to_device(cr, &origin.x, &origin.y);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // hypot(xx, yx) is the length of the transformed x unit vector, so scale 2 gives 2 whether or
    // not the drawing is rotated.
    Step step{Step::Kind::Text, Rect(origin, Size{0, 0}), text.style.color, {}, 1, text, std::hypot(m.xx, m.yx)};
    steps_.push_back(step);
}

void DrawingCapture::notePicture(cairo_t* cr, const Image& picture, const Rect& rect, double alpha) {
    if (!onCapturedCanvas(cr)) return;
    steps_.push_back({Step::Kind::Picture, inPixels(cr, rect.minX(), rect.minY(), rect.maxX(), rect.maxY()), {},
                      picture, alpha, {}, 1});
}

void DrawingCapture::noteFill(cairo_t* cr, Color color) {
    if (!onCapturedCanvas(cr)) return;
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    // Paths with empty extents draw nothing and leave no step.
    if (x2 <= x1 || y2 <= y1) return;
    steps_.push_back({Step::Kind::Fill, inPixels(cr, x1, y1, x2, y2), color, {}, 1, {}, 1});
}

}  // namespace gfx
