#include "Platform/Graphics/DrawingCapture.h"

#include <cairo-tee.h>
#include <cairo.h>

namespace gfx {

namespace {
thread_local DrawingCapture* currentCapture = nullptr;
}

DrawingCapture::DrawingCapture() : recording_(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr)) {
    currentCapture = this;
}

DrawingCapture::~DrawingCapture() {
    if (currentCapture == this) currentCapture = nullptr;
    cairo_surface_destroy(recording_);
}

DrawingCapture* DrawingCapture::current() { return currentCapture; }

cairo_t* DrawingCapture::createTeeContext(cairo_surface_t* canvasSurface) {
    cairo_surface_t* tee = cairo_tee_surface_create(canvasSurface);
    cairo_tee_surface_add(tee, recording_);
    cairo_t* cr = cairo_create(tee);
    cairo_surface_destroy(tee);  // the context keeps it
    return cr;
}

void DrawingCapture::noteText(cairo_t* cr, const std::string& text, const TextStyle& style, double width) {
    // Only text drawn on a captured canvas; pictures drawn apart reach the recording as pixels.
    if (cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_TEE) return;
    texts_.push_back({text, style, width});
}

}  // namespace gfx
