#pragma once
// Drawing onto a new picture, or in place onto a canvas, with Cairo and Pango. Coordinates
// are points, y grows downwards, angles are radians and run clockwise on the screen from the
// positive x axis. The picture has scale x size pixels; image() gives what has been drawn so
// far, takeImage() hands the picture over without copying it.

#include <string>
#include <vector>

#include "Platform/Graphics/Canvas.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/ContentMode.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/ScaledImageCache.h"
#include "Platform/Graphics/TextStyle.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

namespace gfx {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
// How new drawing combines with what is there (the blend modes the screens use).
enum class BlendMode { Normal, Copy, Clear, Multiply, Overlay, SourceIn, DestinationIn, DestinationOut };

class DrawingContext {
public:
    // A transparent canvas (opaque: white) of `pointSize` at `scale` pixels per point.
    explicit DrawingContext(Size pointSize, double scale = 2.0, bool opaque = false);
    // A canvas of the picture's size and scale that starts with the picture.
    explicit DrawingContext(const Image& base);
    // Draws onto the canvas's pixels as they are (the canvas must outlive the context).
    explicit DrawingContext(Canvas& canvas);
    ~DrawingContext();
    DrawingContext(const DrawingContext&) = delete;
    DrawingContext& operator=(const DrawingContext&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    Image image() const;  // a copy of the pixels drawn so far
    // The picture drawn, without a copy. The context draws nothing any more afterwards.
    Image takeImage();
    // One pixel of what has been drawn so far, read in place (pixel coordinates).
    Color pixel(int x, int y) const;
    // Whether the rectangle falls on whole pixels under the current transform: it is not
    // turned or skewed and its edges lie between pixels, so filling it touches no pixel in part.
    bool coversWholePixels(const Rect& rect) const;

    // Graphics state: transform, clip, colours, line settings, alpha and blend mode.
    void save();
    void restore();
    void translate(double dx, double dy);
    void rotate(double radians);
    void scaleBy(double sx, double sy);
    void concat(const AffineTransform& transform);
    void setAlpha(double alpha);  // multiplies every colour and picture drawn after it
    void setBlendMode(BlendMode mode);

    void setFillColor(Color color);
    void setStrokeColor(Color color);
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setLineDash(const std::vector<double>& lengths, double phase = 0);  // empty = solid

    // Shapes, in the current fill or stroke colour.
    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    void clearRect(const Rect& rect);  // back to transparent
    void fillRoundedRect(const Rect& rect, double radius);
    void strokeRoundedRect(const Rect& rect, double radius);
    void fillEllipse(const Rect& rect);
    void strokeEllipse(const Rect& rect);
    void drawLine(Point from, Point to);

    // Paths: build, then fill, stroke or clip (each of which ends the path).
    void beginPath();
    void moveTo(Point p);
    void lineTo(Point p);
    void addCurveTo(Point control1, Point control2, Point end);
    void addQuadCurveTo(Point control, Point end);
    // Adds a line from the current point (if any) to the arc's start, then the arc.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise = true);
    void addRect(const Rect& rect);
    void addRoundedRect(const Rect& rect, double radius);
    void addEllipse(const Rect& rect);
    void closePath();
    void fillPath();
    void strokePath();
    void fillAndStrokePath();

    // Clipping narrows the drawable area until the state is restored.
    void clipToRect(const Rect& rect);
    void clipToRoundedRect(const Rect& rect, double radius);
    void clipToEllipse(const Rect& rect);
    void clipToPath();

    // Pictures: scaled into `rect`; a resizable picture keeps its caps and stretches its middle.
    void drawImage(const Image& image, const Rect& rect, double alpha = 1.0);
    // Placed in `bounds` as a view's content mode says (aspect-fill may reach past the bounds).
    void drawImage(const Image& image, const Rect& bounds, ContentMode mode, double alpha = 1.0);
    void drawImage(const Image& image, Point origin, double alpha = 1.0);  // at its own size

    // Text laid out within rect's width from its top (style.verticallyCentered: centred in rect).
    // Returns the size of what was drawn.
    Size drawText(const std::string& text, const Rect& rect, const TextStyle& style);
    // One paragraph from `origin` (top-left), no wrapping.
    Size drawText(const std::string& text, Point origin, const Font& font, Color color);

    // Where pictures drawn scaled keep their scaled pixels (the shared cache unless set; null:
    // every picture is scaled each time it is drawn).
    void setImageCache(ScaledImageCache* cache) { imageCache_ = cache; }

    cairo_t* cairo() const { return cr_; }  // for drawing this class does not offer
    // The Pango context text is laid out in for this drawing (made on first use).
    PangoContext* textContext();

private:
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        double alpha = 1;
    };
    void setSource(Color color);
    void noteFill();  // for a DrawingCapture, when one is alive
    void drawResizable(const Image& image, const Rect& rect, double alpha);
    void snapInnerEdgesToPixels(double xs[4], double ys[4]) const;
    void paintImage(cairo_surface_t* source, double sourceScale, const Rect& sourceRect, const Rect& dest,
                    double alpha);
    static void paintScaled(cairo_t* cr, const ImagePlacement& placement, const Rect& dest);
    bool canKeepScaled(const cairo_matrix_t& pictureToCanvas) const;
    KeptImage scaleOnce(const ImagePlacement& placement, const cairo_matrix_t& outer, const Rect& dest);

    Size size_;
    double scale_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    PangoContext* textContext_ = nullptr;
    ScaledImageCache* imageCache_ = &ScaledImageCache::shared();
    State state_;
    std::vector<State> saved_;
};

}  // namespace gfx
