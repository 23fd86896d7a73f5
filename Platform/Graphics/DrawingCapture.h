#pragma once
// A copy of what is drawn on canvases, to measure the drawing apart from the code that decides
// it (tools/bench/Frame, tools/bench/Start). While a capture is alive on a thread, every
// DrawingContext made there on a canvas also draws onto the capture's recording surface (in
// pixels), every text laid out for that drawing is noted with its style and width, and the
// drawing is noted as steps a program can repeat without the app: filled areas, pictures and
// texts, in pixels, in the order they were drawn.

#include <string>
#include <vector>

#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"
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
    // One step of the drawing: a filled area (its bounding box), a picture or a text.
    struct Step {
        enum class Kind { Fill, Picture, Text } kind;
        Rect pixels;       // where a fill or a picture lands; a text's top-left corner
        Color color;       // a fill's colour, with the drawing's alpha
        Image picture;
        double alpha = 1;  // a picture's
        Text text;         // a text's, laid out with its font scaled by `scale`
        double scale = 1;  // pixels per point where the text was drawn
    };

    DrawingCapture();  // one capture at a time on a thread
    ~DrawingCapture();
    DrawingCapture(const DrawingCapture&) = delete;
    DrawingCapture& operator=(const DrawingCapture&) = delete;

    static DrawingCapture* current();  // the capture alive on this thread, if any

    // What was drawn, in pixels from the canvas's top-left corner.
    cairo_surface_t* recording() const { return recording_; }
    const std::vector<Text>& texts() const { return texts_; }
    const std::vector<Step>& steps() const { return steps_; }

    // Used by the drawing itself: a context for drawing on `canvasSurface` and the recording
    // at once, the note of a text laid out for drawing on `cr`, and the steps drawn on `cr`:
    // a text from its top-left corner, a picture in a rectangle, the current path filled.
    cairo_t* createTeeContext(cairo_surface_t* canvasSurface);
    void noteText(cairo_t* cr, const std::string& text, const TextStyle& style, double width);
    void noteDrawnText(cairo_t* cr, const Text& text, Point origin);
    void notePicture(cairo_t* cr, const Image& picture, const Rect& rect, double alpha);
    void noteFill(cairo_t* cr, Color color);

private:
    cairo_surface_t* recording_;
    std::vector<Text> texts_;
    std::vector<Step> steps_;
};

}  // namespace gfx
