/*
 * Draws into a Cairo image surface that is either owned here (a new picture) or shared with a
 * Canvas, with Cairo's transform prescaled so callers work in points. Fill and stroke colours and
 * alpha live in state_ and reach Cairo only when setSource runs at fill or stroke time, while
 * transform, clip, line settings and operator live in Cairo's own state; save and restore push and
 * pop both together. Pictures go through paintImage, which either scales them straight onto the
 * canvas or, when canKeepScaled allows, reuses pixels held in a ScaledImageCache that scaleOnce
 * fills. While a DrawingCapture is current, fills, pictures and text are also reported to it, and
 * text is laid out with StackedTextLayout under textLock().
 */
#include "Platform/Graphics/DrawingContext.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/Graphics/DrawingCapture.h"
#include "Platform/Graphics/TextLayout.h"

namespace gfx {

namespace {

// Rounds to the nearest pixel and never returns less than 1, so Cairo never gets an empty surface:
// 10.3 points at scale 2 is 20.6, which gives 21; 0 points gives 1.
int pixels(double points, double scale) { return std::max(1, static_cast<int>(std::lround(points * scale))); }

void roundedRectPath(cairo_t* cr, const Rect& r, double radius) {
    // The radius can be at most half the shorter side. A 40×10 rect asked for radius 8 gets 5, so
    // its short ends are semicircles. A negative radius becomes 0, which gives a plain rectangle.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    // A new sub-path keeps the first arc from being joined by a line to any current point. The
    // corners then go clockwise on screen, starting with the top-right one at angle -π/2.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, const Rect& r) {
    // Zero or negative sizes add nothing, because a zero scale would make Cairo's matrix singular.
    if (r.width() <= 0 || r.height() <= 0) return;
    // The unit circle is built under a temporary scale, and Cairo stores path points in device
    // space. Restoring therefore keeps the ellipse shape but not the scale, so a later stroke's
    // line width is not stretched.
    cairo_save(cr);
    cairo_translate(cr, r.midX(), r.midY());
    cairo_scale(cr, r.width() / 2, r.height() / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

cairo_operator_t cairoOperator(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal: return CAIRO_OPERATOR_OVER;
        case BlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
        case BlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
        case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::SourceIn: return CAIRO_OPERATOR_IN;
        case BlendMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    }
    // Reached only for values outside the listed enumerators.
    return CAIRO_OPERATOR_OVER;
}

}  // namespace

// Aspect example: a 100×50 image in bounds (0,0,200,200) gives sx 2 and sy 4. Fit takes 2, giving
// 200×100 at y 50; fill takes 4, giving 400×200 at x -100. An empty image just returns the bounds.
Rect rectForContentMode(Size image, const Rect& b, ContentMode mode) {
    if (image.isEmpty()) return b;
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw: return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            double sx = b.width() / image.width, sy = b.height() / image.height;
            double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            double w = image.width * s, h = image.height * s;
            return {b.midX() - w / 2, b.midY() - h / 2, w, h};
        }
        default: break;
    }
    // The remaining modes keep the image's own size, centred, and then pin one or both edges. A
    // 20×10 image set Right in (0,0,100,100) lands at (80,45). Center and unknown modes stay
    // centred.
    double w = image.width, h = image.height;
    double x = b.midX() - w / 2, y = b.midY() - h / 2;
    switch (mode) {
        case ContentMode::Top: y = b.minY(); break;
        case ContentMode::Bottom: y = b.maxY() - h; break;
        case ContentMode::Left: x = b.minX(); break;
        case ContentMode::Right: x = b.maxX() - w; break;
        case ContentMode::TopLeft: x = b.minX(); y = b.minY(); break;
        case ContentMode::TopRight: x = b.maxX() - w; y = b.minY(); break;
        case ContentMode::BottomLeft: x = b.minX(); y = b.maxY() - h; break;
        case ContentMode::BottomRight: x = b.maxX() - w; y = b.maxY() - h; break;
        default: break;
    }
    return {x, y, w, h};
}

// A scale of zero or less falls back to 1. The surface is sized in pixels, and the context is
// scaled so every later coordinate is in points. When opaque, the surface is painted white;
// otherwise it starts transparent.
DrawingContext::DrawingContext(Size pointSize, double scale, bool opaque)
    : size_(pointSize), scale_(scale > 0 ? scale : 1) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(size_.width, scale_), pixels(size_.height, scale_));
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale_, scale_);
    if (opaque) {
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
    }
}

DrawingContext::DrawingContext(const Image& base)
    : DrawingContext(base.isNull() ? Size{1, 1} : base.size(), base.scale()) {
    if (!base.isNull()) drawImage(base, Point{0, 0});
}

DrawingContext::DrawingContext(Canvas& canvas) : size_(canvas.size()), scale_(canvas.scale()) {
    // An empty canvas is first sized to its own size, or to 1×1 when that size is empty too.
    if (canvas.isEmpty()) canvas.setSize(size_.isEmpty() ? Size{1, 1} : size_, scale_);
    // Takes a reference of its own, which the destructor's cairo_surface_destroy releases.
    surface_ = cairo_surface_reference(canvas.surface());
    auto* capture = DrawingCapture::current();
    // While a capture is current, drawing goes through the context the capture builds over the
    // surface.
    cr_ = capture ? capture->createTeeContext(surface_) : cairo_create(surface_);
    // A recorded drawing keeps every scaling as it was asked for.
    if (capture) imageCache_ = nullptr;
    // The points-to-pixels scale is applied only after cr_ exists, whichever way it was made.
    cairo_scale(cr_, scale_, scale_);
}

DrawingContext::~DrawingContext() {
    // The Pango context is a GObject created lazily, so it is released only if textContext() ever
    // made it.
    if (textContext_) g_object_unref(textContext_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Image DrawingContext::takeImage() {
    cairo_surface_flush(surface_);
    // The returned Image gets an extra surface reference, and the reference held here is dropped
    // just below. The Image therefore ends up the only owner of those pixels.
    Image taken = Image::fromSurface(cairo_surface_reference(surface_), scale_);
    // Whatever is drawn from now on lands on a pixel of its own, not on the picture handed over.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cr_ = cairo_create(surface_);
    // The old text context was made for the destroyed cr_, so it is dropped and rebuilt on next
    // use.
    if (textContext_) {
        g_object_unref(textContext_);
        textContext_ = nullptr;
    }
    return taken;
}

// x and y are device pixels, not points. Anything outside the surface reads as clear. The row
// address is the data start plus y × stride, and colorOfPixel picks the x-th pixel in that row.
Color DrawingContext::pixel(int x, int y) const {
    cairo_surface_flush(surface_);
    int width = cairo_image_surface_get_width(surface_), height = cairo_image_surface_get_height(surface_);
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    return colorOfPixel(cairo_image_surface_get_data(surface_) + static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_), x);
}

PangoContext* DrawingContext::textContext() {
    if (!textContext_) textContext_ = createTextContext(cr_);
    return textContext_;
}

Image DrawingContext::image() const {
    cairo_surface_flush(surface_);
    int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // A fresh context with the SOURCE operator copies every pixel exactly, alpha included,
    // unaffected by cr_'s transform, clip or blend mode.
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return Image::fromSurface(copy, scale_);
}

void DrawingContext::save() {
    // Cairo's stack and saved_ grow together, so restore can always pop both in step.
    cairo_save(cr_);
    saved_.push_back(state_);
}

void DrawingContext::restore() {
    // Without this check, Cairo's stack and saved_ would fall out of step.
    if (saved_.empty()) return;  // unbalanced restore: ignored, as the phone's context does
    cairo_restore(cr_);
    state_ = saved_.back();
    saved_.pop_back();
}

void DrawingContext::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }
void DrawingContext::rotate(double radians) { cairo_rotate(cr_, radians); }
void DrawingContext::scaleBy(double sx, double sy) {
    // A zero factor would make the matrix singular, so the call is ignored.
    if (sx != 0 && sy != 0) cairo_scale(cr_, sx, sy);
}
void DrawingContext::concat(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_status_t status = cairo_matrix_invert(&m);  // a singular transform would break the context
    if (status != CAIRO_STATUS_SUCCESS) return;
    // cairo_matrix_invert overwrote m with its inverse, so the original matrix is rebuilt before
    // it is applied.
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_, &m);
}

// Alpha is kept here rather than in Cairo. It is applied when colours are set in setSource and
// when pictures are painted in paintImage.
void DrawingContext::setAlpha(double alpha) { state_.alpha = std::clamp(alpha, 0.0, 1.0); }
// The operator is part of Cairo's state, so save and restore bring it back too.
void DrawingContext::setBlendMode(BlendMode mode) { cairo_set_operator(cr_, cairoOperator(mode)); }
void DrawingContext::setFillColor(Color color) { state_.fill = color; }
void DrawingContext::setStrokeColor(Color color) { state_.stroke = color; }
// A negative width becomes 0.
void DrawingContext::setLineWidth(double width) { cairo_set_line_width(cr_, std::max(0.0, width)); }

void DrawingContext::setLineCap(LineCap cap) {
    cairo_set_line_cap(cr_, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                            : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_BUTT);
}

void DrawingContext::setLineJoin(LineJoin join) {
    cairo_set_line_join(cr_, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                             : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_MITER);
}

void DrawingContext::setLineDash(const std::vector<double>& lengths, double phase) {
    // A pattern counts only if no length is negative and at least one is positive. {0,0} and
    // {4,-1} both fall back to a solid line.
    bool usable = std::all_of(lengths.begin(), lengths.end(), [](double l) { return l >= 0; }) &&
                  std::any_of(lengths.begin(), lengths.end(), [](double l) { return l > 0; });
    if (lengths.empty() || !usable) {
        cairo_set_dash(cr_, nullptr, 0, 0);
        return;
    }
    cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

// A colour with alpha 0.5 drawn after setAlpha(0.5) is painted at 0.25.
void DrawingContext::setSource(Color c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * state_.alpha); }

void DrawingContext::noteFill() {
    // Reports the fill colour with the same combined alpha that setSource paints it with.
    if (auto* capture = DrawingCapture::current()) capture->noteFill(cr_, state_.fill.withAlpha(state_.fill.a * state_.alpha));
}

// Any rotation or skew returns false. Otherwise each edge is mapped through the scale and offset
// and must land within 1e-6 of a whole pixel. At scale 2, edges at 0.5 and 1.5 map to 1 and 3,
// which is true; an edge at 0.25 maps to 0.5, which is false.
bool DrawingContext::coversWholePixels(const Rect& r) const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (m.xy != 0 || m.yx != 0) return false;
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    return whole(m.xx * r.minX() + m.x0) && whole(m.xx * r.maxX() + m.x0) && whole(m.yy * r.minY() + m.y0) &&
           whole(m.yy * r.maxY() + m.y0);
}

void DrawingContext::fillRect(const Rect& r) {
    // Each shape helper starts a fresh path, so any path being built is discarded first.
    beginPath();
    addRect(r);
    fillPath();
}

void DrawingContext::strokeRect(const Rect& r) {
    beginPath();
    addRect(r);
    strokePath();
}

void DrawingContext::clearRect(const Rect& r) {
    // The CLEAR operator lasts only until the restore, and this call ignores the fill colour and
    // alpha.
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void DrawingContext::fillRoundedRect(const Rect& r, double radius) {
    beginPath();
    addRoundedRect(r, radius);
    fillPath();
}

void DrawingContext::strokeRoundedRect(const Rect& r, double radius) {
    beginPath();
    addRoundedRect(r, radius);
    strokePath();
}

void DrawingContext::fillEllipse(const Rect& r) {
    beginPath();
    addEllipse(r);
    fillPath();
}

void DrawingContext::strokeEllipse(const Rect& r) {
    beginPath();
    addEllipse(r);
    strokePath();
}

void DrawingContext::drawLine(Point from, Point to) {
    beginPath();
    moveTo(from);
    lineTo(to);
    strokePath();
}

void DrawingContext::beginPath() { cairo_new_path(cr_); }
void DrawingContext::moveTo(Point p) { cairo_move_to(cr_, p.x, p.y); }
void DrawingContext::lineTo(Point p) {
    // With no current point, lineTo starts the path at p instead of failing.
    if (cairo_has_current_point(cr_))
        cairo_line_to(cr_, p.x, p.y);
    else
        cairo_move_to(cr_, p.x, p.y);
}

void DrawingContext::addCurveTo(Point c1, Point c2, Point end) {
    // With no current point, the curve starts at its first control point.
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, c1.x, c1.y);
    cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}

void DrawingContext::addQuadCurveTo(Point c, Point end) {
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, c.x, c.y);
    double x0, y0;
    cairo_get_current_point(cr_, &x0, &y0);
    // Converts the quadratic curve to a cubic: each cubic control point lies two thirds of the way
    // from an end toward c. From (0,0) with c (3,3) and end (6,0), the controls are (2,2) and
    // (4,2).
    cairo_curve_to(cr_, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0), end.x + 2.0 / 3 * (c.x - end.x),
                   end.y + 2.0 / 3 * (c.y - end.y), end.x, end.y);
}

void DrawingContext::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    // A negative radius adds nothing. cairo_arc runs with increasing angles, which is clockwise on
    // screen because y grows downwards; cairo_arc_negative runs the other way.
    if (radius < 0) return;
    if (clockwise)
        cairo_arc(cr_, center.x, center.y, radius, startAngle, endAngle);
    else
        cairo_arc_negative(cr_, center.x, center.y, radius, startAngle, endAngle);
}

void DrawingContext::addRect(const Rect& r) { cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height()); }
void DrawingContext::addRoundedRect(const Rect& r, double radius) { roundedRectPath(cr_, r, radius); }
void DrawingContext::addEllipse(const Rect& r) { ellipsePath(cr_, r); }
void DrawingContext::closePath() {
    // Without a current point there is nothing to close, so nothing is done.
    if (cairo_has_current_point(cr_)) cairo_close_path(cr_);
}

void DrawingContext::fillPath() {
    setSource(state_.fill);
    noteFill();
    // The fill uses up the path, so the next shape starts empty.
    cairo_fill(cr_);
}

void DrawingContext::strokePath() {
    setSource(state_.stroke);
    cairo_stroke(cr_);
}

void DrawingContext::fillAndStrokePath() {
    setSource(state_.fill);
    noteFill();
    // cairo_fill_preserve keeps the path, so the same outline is then stroked on top of the fill.
    cairo_fill_preserve(cr_);
    setSource(state_.stroke);
    cairo_stroke(cr_);
}

void DrawingContext::clipToRect(const Rect& r) {
    beginPath();
    addRect(r);
    clipToPath();
}

void DrawingContext::clipToRoundedRect(const Rect& r, double radius) {
    beginPath();
    addRoundedRect(r, radius);
    clipToPath();
}

void DrawingContext::clipToEllipse(const Rect& r) {
    beginPath();
    addEllipse(r);
    clipToPath();
}

// The clip intersects the current clip and uses up the path. Only restore widens the clip again.
void DrawingContext::clipToPath() { cairo_clip(cr_); }

// Draws the part `sourceRect` (in points of the source) of a picture into `dest`.
void DrawingContext::paintImage(cairo_surface_t* source, double sourceScale, const Rect& sourceRect, const Rect& dest,
                                double alpha) {
    // An empty source or destination paints nothing. The picture's alpha is multiplied by the
    // context alpha, so 0.5 under setAlpha(0.5) paints at 0.25.
    if (sourceRect.isEmpty() || dest.isEmpty()) return;
    alpha = std::clamp(alpha * state_.alpha, 0.0, 1.0);
    ImagePlacement placement;
    placement.picture = source;
    // The slice is in source pixels: sourceRect (0,0,10,10) at source scale 3 becomes (0,0,30,30).
    placement.slice = {sourceRect.x() * sourceScale, sourceRect.y() * sourceScale, sourceRect.width() * sourceScale,
                       sourceRect.height() * sourceScale};
    placement.alpha = alpha;
    cairo_matrix_t outer;
    cairo_get_matrix(cr_, &outer);
    // The picture's pixels to canvas pixels: what paintScaled below sets up.
    cairo_matrix_t m = outer;
    cairo_matrix_translate(&m, dest.x(), dest.y());
    // m maps slice pixels to device pixels. A slice 30 pixels wide drawn 20 points wide at canvas
    // scale 2 gives m.xx = 2 × 20 / 30 ≈ 1.33.
    cairo_matrix_scale(&m, dest.width() / placement.slice[2], dest.height() / placement.slice[3]);
    placement.matrix = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    // When kept pixels could differ from a direct scaling, the picture is scaled onto the canvas
    // every time.
    if (!canKeepScaled(m)) {
        paintScaled(cr_, placement, dest);
        return;
    }
    bool seenBefore = false;
    KeptImage kept = imageCache_->find(placement, seenBefore);
    // The first time a placement is asked for, it is painted directly. Only a later request with
    // nothing kept scales it once and keeps the result.
    if (!kept.pixels && seenBefore) kept = scaleOnce(placement, outer, dest);
    // scaleOnce returns no pixels when the placement falls off the canvas or a surface could not
    // be made, so painting falls back to direct scaling.
    if (!kept.pixels) {
        paintScaled(cr_, placement, dest);
        return;
    }
    // What paintScaled would draw, already scaled and cut to `dest`: copied onto the canvas.
    cairo_save(cr_);
    // kept.x and kept.y are device pixel positions, so the transform is cleared. The canvas clip
    // still applies, which is why canKeepScaled demands clips on whole pixels.
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, kept.pixels, kept.x, kept.y);
    cairo_paint(cr_);
    cairo_restore(cr_);
    // Releases the surface reference that kept holds.
    cairo_surface_destroy(kept.pixels);
}

void DrawingContext::paintScaled(cairo_t* cr, const ImagePlacement& p, const Rect& dest) {
    // A sub-surface pads with its own edge pixels, so a stretched slice never bleeds its neighbours.
    cairo_surface_t* slice = cairo_surface_create_for_rectangle(p.picture, p.slice[0], p.slice[1], p.slice[2], p.slice[3]);
    cairo_save(cr);
    // Clipping to dest stops the padded edges of the slice from spreading past the destination.
    cairo_rectangle(cr, dest.x(), dest.y(), dest.width(), dest.height());
    cairo_clip(cr);
    cairo_translate(cr, dest.x(), dest.y());
    // The same translate and scale as m in paintImage, so both painting paths place pixels alike.
    cairo_scale(cr, dest.width() / p.slice[2], dest.height() / p.slice[3]);
    cairo_set_source_surface(cr, slice, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, p.alpha);
    cairo_restore(cr);
    cairo_surface_destroy(slice);
}

// Whether drawing kept pixels gives exactly what scaling now would: the picture is scaled
// (an unscaled one on whole pixels is a copy already), it is laid over what is there, and
// whatever clips it from outside cuts along whole pixels only.
bool DrawingContext::canKeepScaled(const cairo_matrix_t& m) const {
    // Requires a cache, and the OVER operator so that pasting kept pixels composites as scaling
    // would.
    if (!imageCache_ || cairo_get_operator(cr_) != CAIRO_OPERATOR_OVER) return false;
    auto whole = [](double v) { return v == std::round(v); };
    // This test uses exact equality, unlike the tolerance in coversWholePixels.
    if (m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && whole(m.x0) && whole(m.y0)) return false;
    cairo_surface_t* target = cairo_get_target(cr_);
    // scaleOnce reads the target's pixel size as an image surface, so other targets are painted
    // directly.
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(cr_);
    // The list comes back with an error status when the clip cannot be written as rectangles, for
    // example after clipping to an ellipse. In that case nothing is kept.
    bool wholePixels = clips->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; wholePixels && i < clips->num_rectangles; ++i) {
        const auto& r = clips->rectangles[i];
        wholePixels = coversWholePixels(Rect(r.x, r.y, r.width, r.height));
    }
    cairo_rectangle_list_destroy(clips);
    return wholePixels;
}

// Scales the picture as paintScaled does, onto a clear surface laid out like the canvas (the
// scaling Cairo does depends on where on its target it lands), and keeps the pixels it covered.
KeptImage DrawingContext::scaleOnce(const ImagePlacement& p, const cairo_matrix_t& outer, const Rect& dest) {
    cairo_surface_t* target = cairo_get_target(cr_);
    int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    // The destination's four corners are mapped to device pixels, and their bounding box is
    // widened to whole pixels and cut to the target. A dest x range of 10.25 to 15.25 at scale 2
    // maps to 20.5 to 30.5, which gives left 20 and right 31.
    double x1 = dest.minX(), y1 = dest.minY(), x2 = dest.maxX(), y2 = dest.maxY();
    cairo_matrix_t m = outer;
    double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
        minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
    }
    int left = std::max(0, int(std::floor(minX))), top = std::max(0, int(std::floor(minY)));
    int right = std::min(width, int(std::ceil(maxX))), bottom = std::min(height, int(std::ceil(maxY)));
    if (left >= right || top >= bottom) return {};

    // The scratch surface starts at the canvas origin and reaches right×bottom, so every pixel
    // lands at the same device position as it would on the canvas.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right, bottom);
    cairo_t* cr = cairo_create(scratch);
    // Only the outer transform is applied and there is no clip, so the whole destination is
    // scaled. The canvas clip applies later, when the kept pixels are pasted.
    cairo_set_matrix(cr, &outer);
    paintScaled(cr, p, dest);
    cairo_destroy(cr);
    cairo_surface_flush(scratch);

    cairo_surface_t* kept = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top);
    // A surface that could not be made reports an error status. Both surfaces are then released
    // and the empty result makes the caller paint directly.
    if (cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS || cairo_surface_status(kept) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(scratch);
        cairo_surface_destroy(kept);
        return {};
    }
    const unsigned char* from = cairo_image_surface_get_data(scratch);
    unsigned char* to = cairo_image_surface_get_data(kept);
    int fromStride = cairo_image_surface_get_stride(scratch), toStride = cairo_image_surface_get_stride(kept);
    // Copies the rows from top to bottom and the columns from left to right, at 4 bytes per ARGB32
    // pixel.
    for (int y = top; y < bottom; ++y)
        std::memcpy(to + size_t(y - top) * toStride, from + size_t(y) * fromStride + size_t(left) * 4, size_t(right - left) * 4);
    // The data was written directly, so Cairo must be told that the surface changed.
    cairo_surface_mark_dirty(kept);
    cairo_surface_destroy(scratch);
    // The cache receives a reference of its own. The returned kept carries the other reference,
    // which paintImage releases.
    imageCache_->keep(p, cairo_surface_reference(kept), left, top);
    return {kept, left, top};
}

void DrawingContext::drawImage(const Image& image, const Rect& rect, double alpha) {
    if (image.isNull() || rect.isEmpty()) return;
    // The capture is told of the picture with the combined alpha before anything is painted.
    if (auto* capture = DrawingCapture::current()) capture->notePicture(cr_, image, rect, alpha * state_.alpha);
    if (image.isResizable()) {
        drawResizable(image, rect, alpha);
        return;
    }
    Size s = image.size();
    // Non-resizable pictures are drawn whole, from their full point size, into rect.
    paintImage(image.surface(), image.scale(), Rect(0, 0, s.width, s.height), rect, alpha);
}

void DrawingContext::drawImage(const Image& image, const Rect& bounds, ContentMode mode, double alpha) {
    if (image.isNull()) return;
    // Stretching modes keep the caps; every other mode goes through rectForContentMode, with a
    // resizable picture passed as image.resizable({}).
    if (image.isResizable() && (mode == ContentMode::ScaleToFill || mode == ContentMode::Redraw)) {
        drawImage(image, bounds, alpha);  // stretched by its caps
        return;
    }
    drawImage(image.isResizable() ? image.resizable({}) : image, rectForContentMode(image.size(), bounds, mode), alpha);
}

void DrawingContext::drawImage(const Image& image, Point origin, double alpha) {
    if (image.isNull()) return;
    // The picture keeps its own size in points, with origin as its top-left corner.
    drawImage(image, Rect(origin, image.size()), alpha);
}

// Where two slices of a resizable picture meet between pixels (a scale such as 1.25), each
// covers the pixel in part and what lies under it shows through as a seam: the edges inside
// the picture are moved to the nearest pixel boundary, when the picture is not turned, so
// every pixel is painted by one slice. The outer edges stay where they are.
void DrawingContext::snapInnerEdgesToPixels(double xs[4], double ys[4]) const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Rotated, skewed or degenerate transforms leave every edge as it is.
    if (m.xy != 0 || m.yx != 0 || m.xx == 0 || m.yy == 0) return;
    auto snap = [](double edges[4], double scale, double offset) {
        for (int i = 1; i <= 2; ++i) {
            // Only edges 1 and 2 move: each is mapped to device space, rounded, mapped back, and
            // held between the outer edges. At scale 1.25 with no offset, edge 10 maps to 12.5,
            // rounds to 13 and comes back as 10.4.
            double snapped = (std::round(edges[i] * scale + offset) - offset) / scale;
            edges[i] = std::clamp(snapped, std::min(edges[0], edges[3]), std::max(edges[0], edges[3]));
        }
    };
    snap(xs, m.xx, m.x0);
    snap(ys, m.yy, m.y0);
}

// Nine slices: corners at their own size, edges stretched along one axis, the middle along both.
// When the target is smaller than the caps, the caps shrink in proportion.
void DrawingContext::drawResizable(const Image& image, const Rect& rect, double alpha) {
    Size s = image.size();
    EdgeInsets caps = image.capInsets();
    // Each cap is held to the picture's size, and the second cap to what the first leaves. With
    // width 20, left 15 and right 10, right becomes 5.
    auto clampCaps = [](double& a, double& b, double limit) {
        a = std::clamp(a, 0.0, limit);
        b = std::clamp(b, 0.0, limit - a);
    };
    clampCaps(caps.left, caps.right, s.width);
    clampCaps(caps.top, caps.bottom, s.height);

    double destLeft = caps.left, destRight = caps.right, destTop = caps.top, destBottom = caps.bottom;
    // Caps wider than the target shrink by the same factor. Caps of 10 and 10 drawn 15 wide both
    // become 7.5, leaving the middle column zero wide.
    if (destLeft + destRight > rect.width()) {
        double k = rect.width() / (destLeft + destRight);
        destLeft *= k;
        destRight *= k;
    }
    if (destTop + destBottom > rect.height()) {
        double k = rect.height() / (destTop + destBottom);
        destTop *= k;
        destBottom *= k;
    }
    const double srcX[4] = {0, caps.left, s.width - caps.right, s.width};
    const double srcY[4] = {0, caps.top, s.height - caps.bottom, s.height};
    double dstX[4] = {rect.minX(), rect.minX() + destLeft, rect.maxX() - destRight, rect.maxX()};
    double dstY[4] = {rect.minY(), rect.minY() + destTop, rect.maxY() - destBottom, rect.maxY()};
    snapInnerEdgesToPixels(dstX, dstY);
    // Slices of zero width or height, such as from zero caps, are skipped by paintImage's empty
    // check.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect src(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
            Rect dst(dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]);
            paintImage(image.surface(), image.scale(), src, dst, alpha);
        }
    }
}

// Empty text draws nothing and returns a zero size. textLock() is held through layout, capture and
// painting.
Size DrawingContext::drawText(const std::string& text, const Rect& rect, const TextStyle& style) {
    if (text.empty()) return {};
    std::lock_guard lock(textLock());
    StackedTextLayout layout(text, style, rect.width(), cr_, textContext());
    Size used = layout.size();
    double y = rect.y();
    // Centring example: a rect 40 high holding text 16 high moves the top down by 12.
    if (style.verticallyCentered) y += (rect.height() - used.height) / 2;
    if (auto* capture = DrawingCapture::current()) {
        TextStyle drawn = style;
        drawn.color.a *= state_.alpha;  // as setSource paints it
        capture->noteDrawnText(cr_, {text, drawn, rect.width()}, {rect.x(), y});
    }

    // Save and restore keep the clip and the text colour from outlasting this call.
    cairo_save(cr_);
    if (style.maxLines > 0) {
        // Lines past the limit (Pango counts its limit per paragraph) are cut off.
        cairo_rectangle(cr_, -1e6, y, 2e6, used.height);
        cairo_clip(cr_);
    }
    setSource(style.color);
    layout.show(cr_, {rect.x(), y});
    cairo_restore(cr_);
    return used;
}

Size DrawingContext::drawText(const std::string& text, Point origin, const Font& font, Color color) {
    TextStyle style;
    style.font = font;
    style.color = color;
    // An infinite width means no wrapping. Every style field other than font and colour keeps its
    // default.
    return drawText(text, Rect(origin, Size{std::numeric_limits<double>::infinity(), 0}), style);
}

}  // namespace gfx
