#pragma once
// A copy of what is drawn on canvases, to measure the drawing apart from the code that decides
// it (tools/bench/Frame). While a capture is alive on a thread, every DrawingContext made there
// on a canvas also draws onto the capture's recording surface (in pixels), and every text laid
// out for that drawing is noted with its style and width.

#include <string>
#include <vector>

#include "Platform/Graphics/TextStyle.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace gfx {

class DrawingCapture {
public:
    struct Text {
        std::string text;
        TextStyle style;
        double width;  // infinity: no wrapping
    };

    DrawingCapture();  // one capture at a time on a thread
    ~DrawingCapture();
    DrawingCapture(const DrawingCapture&) = delete;
    DrawingCapture& operator=(const DrawingCapture&) = delete;

    static DrawingCapture* current();  // the capture alive on this thread, if any

    // What was drawn, in pixels from the canvas's top-left corner.
    cairo_surface_t* recording() const { return recording_; }
    const std::vector<Text>& texts() const { return texts_; }

    // Used by the drawing itself: a context for drawing on `canvasSurface` and the recording
    // at once, and the note of a text laid out for drawing on `cr`.
    cairo_t* createTeeContext(cairo_surface_t* canvasSurface);
    void noteText(cairo_t* cr, const std::string& text, const TextStyle& style, double width);

private:
    cairo_surface_t* recording_;
    std::vector<Text> texts_;
};

}  // namespace gfx
