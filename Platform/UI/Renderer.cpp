/*
 * Turns a view tree into pixels with cairo through gfx::DrawingContext. drawView recurses
 * depth-first: each view moves to its frame, applies its transform about its centre, and paints
 * its background unless opaque subviews hide all of it. It then clips and draws the built-in
 * content of standard view classes, then its own draw, then any text-view text and its subviews in
 * order, with the border last on top. The render overloads and renderFrame wrap this for windows,
 * controllers and single views. Windows also get a status bar whose ink is chosen from pixels
 * already painted, so it is drawn after the window.
 */
#include "Platform/UI/Renderer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Platform/Graphics/DrawingCapture.h"
#include "Platform/Graphics/TextLayout.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {

const gfx::Color kHairline = gfx::Color::black().withAlpha(0.3);

// Casts through int, which depends on both enums listing their values in the same order.
gfx::LineBreakMode toGfx(LineBreakMode m) { return static_cast<gfx::LineBreakMode>(static_cast<int>(m)); }
gfx::ContentMode toGfx(ContentMode m) { return static_cast<gfx::ContentMode>(static_cast<int>(m)); }

void drawImageIn(gfx::DrawingContext& c, const gfx::Image& image, const gfx::Rect& r, ContentMode mode) {
    if (image.isNull() || r.isEmpty()) return;
    // Stretching modes and resizable images fill r; other modes let gfx fit or place the image.
    if (mode == ContentMode::ScaleToFill || mode == ContentMode::Redraw || image.isResizable())
        c.drawImage(image, r);
    else
        c.drawImage(image, r, toGfx(mode));
}

// Text with colour and font runs, laid out as DrawingContext::drawText lays out plain text.
void drawAttributed(gfx::DrawingContext& c, const AttributedText& text, const gfx::Rect& rect,
                    const gfx::TextStyle& style, double alpha) {
    // Held for the whole of layout building and painting.
    std::lock_guard lock(gfx::textLock());
    cairo_t* cr = c.cairo();
    PangoLayout* layout = gfx::createTextLayout(text.text, style, rect.width(), cr, c.textContext());
    PangoAttrList* attrs = pango_attr_list_new();
    for (auto& run : text.runs) {
        // Run bounds are byte offsets clamped to the text: text 10 bytes long with a run at 8 of
        // length 5 covers 8 to 10.
        auto start = guint(std::min(run.start, text.text.size()));
        auto end = guint(std::min(run.start + run.length, text.text.size()));
        if (run.color) {
            auto add = [&](PangoAttribute* a) {
                a->start_index = start;
                a->end_index = end;
                pango_attr_list_insert(attrs, a);
            };
            // Pango takes 16-bit channels, so 0.5 becomes 32767.
            add(pango_attr_foreground_new(guint16(run.color->r * 65535), guint16(run.color->g * 65535),
                                          guint16(run.color->b * 65535)));
            add(pango_attr_foreground_alpha_new(guint16(std::clamp(run.color->a, 0.0, 1.0) * 65535)));
        }
        if (run.font) {
            // Pango units: 14 points become 14 × PANGO_SCALE = 14336.
            PangoAttribute* a = pango_attr_size_new(int(run.font->pointSize * PANGO_SCALE));
            a->start_index = start;
            a->end_index = end;
            pango_attr_list_insert(attrs, a);
            if (run.font->bold) {
                PangoAttribute* b = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
                b->start_index = start;
                b->end_index = end;
                pango_attr_list_insert(attrs, b);
            }
        }
    }
    pango_layout_set_attributes(layout, attrs);
    // The layout keeps its own reference to the list, so ours is released here.
    pango_attr_list_unref(attrs);
    gfx::Size used = gfx::textLayoutSize(layout, style.maxLines);
    double y = rect.y();
    if (style.verticallyCentered) y += (rect.height() - used.height) / 2;
    cairo_save(cr);
    if (style.maxLines > 0) {
        // With a line limit, a band as tall as the measured lines and unbounded sideways hides any
        // lines beyond the limit.
        cairo_rectangle(cr, -1e6, y, 2e6, used.height);
        cairo_clip(cr);
    }
    cairo_move_to(cr, rect.x(), y);
    // A recording capture notes the text with the alpha it will really be shown at.
    if (auto* capture = gfx::DrawingCapture::current()) {
        gfx::TextStyle drawn = style;
        drawn.color.a *= alpha;  // as it is painted below
        capture->noteDrawnText(cr, {text.text, drawn, rect.width()}, {rect.x(), y});
    }
    // The view's alpha fades the whole text once, through the group: runs with a colour of their
    // own and the text without one alike.
    cairo_set_source_rgba(cr, style.color.r, style.color.g, style.color.b, style.color.a);
    if (alpha < 1) cairo_push_group(cr);
    pango_cairo_show_layout(cr, layout);
    if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
    // Layout created above, released after painting.
    g_object_unref(layout);
}

void drawLabel(gfx::DrawingContext& c, Label& label, const gfx::Rect& r, double alpha) {
    if (label.text().empty()) return;
    gfx::TextStyle style;
    style.font = label.font();
    style.color = label.isHighlighted() ? label.highlightedTextColor() : label.textColor();
    style.alignment = toGfx(label.textAlignment());
    style.lineBreak = toGfx(label.lineBreakMode());
    style.maxLines = label.numberOfLines();
    style.verticallyCentered = true;
    // Shrinks in half-point steps, never below 6, while the single line is wider than r: 17 tries
    // 16.5, then 16, and so on.
    if (label.adjustsFontSizeToFitWidth() && label.numberOfLines() == 1)
        while (style.font.pointSize > 6 && gfx::measureText(label.text(), style.font).width > r.width())
            style.font.pointSize -= 0.5;
    // Runs are used only while the attributed text still matches the plain text, so text set later
    // without runs draws plain.
    if (!label.attributedText().runs.empty() && label.attributedText().text == label.text())
        drawAttributed(c, label.attributedText(), r, style, alpha);
    else
        c.drawText(label.text(), r, style);
}

// The caret of the field or text view being edited, at its insertion point.
void drawCaret(gfx::DrawingContext& c, const gfx::Rect& caret, const gfx::Color& tint) {
    c.setFillColor(tint);
    c.fillRect(caret);
}

void drawTextField(gfx::DrawingContext& c, TextField& field, const gfx::Rect& r) {
    switch (field.borderStyle()) {
    case TextFieldBorderStyle::RoundedRect:
        c.setFillColor(gfx::Color::whiteColor());
        c.fillRoundedRect(r, 5);
        c.setStrokeColor(gfx::Color::rgb255(204, 204, 204));
        c.setLineWidth(0.5);
        c.strokeRoundedRect(r.insetBy(0.25, 0.25), 5);
        break;
    case TextFieldBorderStyle::Line:
    case TextFieldBorderStyle::Bezel:
        c.setStrokeColor(gfx::Color::darkGray());
        c.setLineWidth(1);
        c.strokeRect(r.insetBy(0.5, 0.5));
        break;
    case TextFieldBorderStyle::None:
        break;
    }
    const gfx::Rect textRect = field.textRect();
    const gfx::TextStyle style = field.textStyle();
    if (field.showsPlaceholder()) {
        c.drawText(field.placeholder(), textRect, style);
    } else if (field.isEditing()) {
        // While editing a text wider than the field stays on one line, scrolled to show the caret.
        c.save();
        c.clipToRect(textRect);
        // A rect layoutWidth wide, shifted left by textScroll and clipped to textRect, keeps the
        // caret's part of the line visible.
        c.drawText(field.displayedText(), {textRect.x() - field.textScroll(), textRect.y(), field.layoutWidth(), textRect.height()},
                   style);
        c.restore();
    } else {
        c.drawText(field.displayedText(), textRect, style);
    }
    if (field.isEditing()) drawCaret(c, field.caretRect(field.caretLocation()), field.tintColor());
}

void drawTextView(gfx::DrawingContext& c, TextView& view, double alpha) {
    const gfx::Rect r = view.textRect();
    const gfx::TextStyle style = view.textStyle();
    if (!view.attributedText().runs.empty() && view.attributedText().text == view.text())
        drawAttributed(c, view.attributedText(), r, style, alpha);
    else
        c.drawText(view.text(), r, style);
    if (view.isEditing()) drawCaret(c, view.caretRect(), view.tintColor());
}

void drawSwitch(gfx::DrawingContext& c, Switch& s, const gfx::Rect& r) {
    // A 51×31 track centred vertically; the 29-point thumb sits at x 1 when off and 21 when on, a
    // point from either end.
    gfx::Rect track{0, (r.height() - 31) / 2, 51, 31};
    if (s.isOn()) {
        c.setFillColor(s.onTintColor());
        c.fillRoundedRect(track, 15.5);
    } else {
        c.setFillColor(gfx::Color::whiteColor());
        c.fillRoundedRect(track, 15.5);
        c.setStrokeColor(gfx::Color::rgb255(229, 229, 229));
        c.setLineWidth(1.5);
        c.strokeRoundedRect(track.insetBy(0.75, 0.75), 14.75);
    }
    gfx::Rect thumb{s.isOn() ? 21.0 : 1.0, track.y() + 1, 29, 29};
    c.setFillColor(gfx::Color::black().withAlpha(0.12));
    // Soft shadow 1.5 points below the thumb.
    c.fillEllipse(thumb.offsetBy(0, 1.5));
    c.setFillColor(s.thumbTintColor());
    c.fillEllipse(thumb);
}

void drawSegments(gfx::DrawingContext& c, SegmentedControl& seg, const gfx::Rect& r) {
    gfx::Color tint = seg.tintColor();
    c.setFillColor(gfx::Color::whiteColor().withAlpha(0));
    for (size_t i = 0; i < seg.numberOfSegments(); ++i) {
        gfx::Rect f = seg.frameOfSegment(i);
        bool chosen = int(i) == seg.selectedSegmentIndex();
        if (chosen) {
            c.save();
            // The chosen fill is clipped to the rounded outline so the end segments keep their
            // corners.
            c.clipToRoundedRect(r.insetBy(0.5, 0.5), 4);
            c.setFillColor(tint);
            c.fillRect(f);
            c.restore();
        }
        if (i > 0) {
            c.setFillColor(tint);
            // 1-point divider centred on each inner segment boundary.
            c.fillRect({f.minX() - 0.5, 0, 1, r.height()});
        }
        gfx::TextStyle style{seg.titleFont, seg.titleColor(chosen ? ControlState::Selected : ControlState::Normal),
                             gfx::TextAlignment::Center, gfx::LineBreakMode::TruncateTail, 1, true};
        c.drawText(seg.titleForSegment(i), f, style);
    }
    c.setStrokeColor(tint);
    c.setLineWidth(1);
    c.strokeRoundedRect(r.insetBy(0.5, 0.5), 4);
}

void drawPageDots(gfx::DrawingContext& c, PageControl& pc, const gfx::Rect& r) {
    int n = pc.numberOfPages();
    if (n <= 0 || (n == 1 && pc.hidesForSinglePage)) return;
    double step = 16, d = 7;
    // Dots 16 apart centred on r: 3 pages across width 320 put them at 144, 160 and 176.
    double x = r.midX() - (step * (n - 1)) / 2;
    for (int i = 0; i < n; ++i) {
        c.setFillColor(i == pc.currentPage() ? pc.currentPageIndicatorTintColor : pc.pageIndicatorTintColor);
        c.fillEllipse({x + step * i - d / 2, r.midY() - d / 2, d, d});
    }
}

void drawSpinner(gfx::DrawingContext& c, ActivityIndicatorView& v, const gfx::Rect& r) {
    double radius = std::min(r.width(), r.height()) / 2;
    gfx::Point centre = r.center();
    c.save();
    c.setLineCap(gfx::LineCap::Round);
    c.setLineWidth(std::max(2.0, radius / 5));
    for (int i = 0; i < 12; ++i) {
        // Twelve spokes at 30° steps, clockwise from the top, alpha rising from a quarter to full,
        // each running from half to 95% of the radius.
        double angle = -M_PI / 2 + i * M_PI / 6;
        c.setStrokeColor(v.color().withAlpha(v.color().a * (0.25 + 0.75 * i / 11.0)));
        c.drawLine({centre.x + std::cos(angle) * radius * 0.5, centre.y + std::sin(angle) * radius * 0.5},
                   {centre.x + std::cos(angle) * radius * 0.95, centre.y + std::sin(angle) * radius * 0.95});
    }
    c.restore();
}

// Draws what the standard views show besides their subviews.
void drawBuiltIn(gfx::DrawingContext& c, View& v, const gfx::Rect& r, double alpha) {
    // The first matching cast draws and returns, so a view gets at most one built-in drawing.
    if (auto* label = dynamic_cast<Label*>(&v)) return drawLabel(c, *label, r, alpha);
    if (auto* image = dynamic_cast<ImageView*>(&v)) return drawImageIn(c, image->displayedImage(), r, v.contentMode());
    if (auto* button = dynamic_cast<Button*>(&v)) return drawImageIn(c, button->currentBackgroundImage(), r, ContentMode::ScaleToFill);
    if (auto* field = dynamic_cast<TextField*>(&v)) return drawTextField(c, *field, r);
    if (auto* sw = dynamic_cast<Switch*>(&v)) return drawSwitch(c, *sw, r);
    if (auto* seg = dynamic_cast<SegmentedControl*>(&v)) return drawSegments(c, *seg, r);
    if (auto* pc = dynamic_cast<PageControl*>(&v)) return drawPageDots(c, *pc, r);
    if (auto* spin = dynamic_cast<ActivityIndicatorView*>(&v)) return drawSpinner(c, *spin, r);
    if (auto* bar = dynamic_cast<NavigationBar*>(&v)) {
        // the bar's colour also runs under the status bar above it
        gfx::Point inRoot = v.convertPointTo({0, 0}, nullptr);
        // The strip above the bar, in the bar's coordinates, when the bar sits no lower than the
        // status bar height: a bar at root y 20 gives {0, -20, width, 20}.
        gfx::Rect under = inRoot.y > 0 && inRoot.y <= Screen::statusBarHeight ? gfx::Rect{0, -inRoot.y, r.width(), inRoot.y} : gfx::Rect{};
        if (!bar->backgroundImage().isNull()) {
            // The image is stretched over the strip and the bar together, starting at under.y.
            c.drawImage(bar->backgroundImage(), {0, under.y(), r.width(), r.height() - under.y()});
        } else if (!under.isEmpty()) {
            c.setFillColor(bar->backgroundColor());
            c.fillRect(under);
        }
        c.setFillColor(kHairline);
        // Half-point hairline along the bar's bottom edge; the tab bar gets one along its top.
        c.fillRect({0, r.height() - 0.5, r.width(), 0.5});
        return;
    }
    if (auto* tabs = dynamic_cast<TabBar*>(&v)) {
        if (!tabs->backgroundImage().isNull()) c.drawImage(tabs->backgroundImage(), r);
        c.setFillColor(kHairline);
        c.fillRect({0, 0, r.width(), 0.5});
        return;
    }
    if (auto* hud = dynamic_cast<ProgressHUD*>(&v)) {
        if (hud->dimBackground) {
            c.setFillColor(gfx::Color::black().withAlpha(0.3));
            c.fillRect(r);
        }
        return;
    }
}

}  // namespace

namespace {

// Whether the view, drawn at `alpha`, fills its whole frame with an opaque colour of its own:
// whatever was painted there before it is overwritten.
bool paintsOpaquely(const View& v, double alpha) {
    // Hidden, translucent, rounded or transformed views can leave what lies beneath visible, so
    // none of them counts.
    return !v.isHidden() && alpha * v.alpha() >= 1 && v.backgroundColor().a >= 1 && v.cornerRadius() <= 0 &&
           v.transform().isIdentity();
}

// The parts of `pieces` outside `cover`.
std::vector<gfx::Rect> outside(const std::vector<gfx::Rect>& pieces, const gfx::Rect& cover) {
    std::vector<gfx::Rect> left;
    auto keep = [&left](double x0, double y0, double x1, double y1) {
        // Slivers thinner than 1e-6 are dropped.
        if (x1 - x0 > 1e-6 && y1 - y0 > 1e-6) left.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    for (const auto& piece : pieces) {
        const gfx::Rect in = piece.intersection(cover);
        if (in.isEmpty()) {
            left.push_back(piece);
            continue;
        }
        // Full-width bands above and below, then side bands only across the covered rows, so the
        // pieces never overlap.
        keep(piece.minX(), piece.minY(), piece.maxX(), in.minY());  // above
        keep(piece.minX(), in.maxY(), piece.maxX(), piece.maxY());  // below
        keep(piece.minX(), in.minY(), in.minX(), in.maxY());        // left
        keep(in.maxX(), in.minY(), piece.maxX(), in.maxY());        // right
    }
    return left;
}

// Whether subviews painting opaquely cover every pixel of the view's own background (`local`,
// in the context's current coordinates), so painting it would be wasted. Only where each part
// falls on whole pixels: a pixel painted in part by a subview still shows what is under it.
bool backgroundIsCovered(gfx::DrawingContext& c, const View& v, const gfx::Rect& local, double alpha) {
    if (!c.coversWholePixels(local)) return false;
    const gfx::Point offset = v.bounds().origin;  // subviews are placed in bounds coordinates
    std::vector<gfx::Rect> uncovered{local};
    for (const auto& sub : v.subviews()) {
        if (!paintsOpaquely(*sub, alpha)) continue;
        // Frames are in bounds coordinates: bounds y 100 moves a subview at y 150 to 50 in local.
        const gfx::Rect part = sub->frame().offsetBy(-offset.x, -offset.y).intersection(local);
        if (part.isEmpty() || !c.coversWholePixels(part)) continue;
        uncovered = outside(uncovered, part);
        if (uncovered.empty()) return true;
        if (uncovered.size() > 32) return false;  // a mosaic not worth following
    }
    return false;
}

}  // namespace

void Renderer::drawView(gfx::DrawingContext& c, View& v, double alpha) {
    // A view below 0.01 alpha is skipped together with all its subviews.
    if (v.isHidden() || v.alpha() < 0.01) return;
    double a = alpha * v.alpha();
    const gfx::Rect& f = v.frame();
    gfx::Rect local{0, 0, f.width(), f.height()};
    c.save();
    c.translate(f.x(), f.y());
    if (!v.transform().isIdentity()) {
        // The transform turns about the frame's centre, not its origin.
        c.translate(f.width() / 2, f.height() / 2);
        c.concat(v.transform());
        c.translate(-f.width() / 2, -f.height() / 2);
    }
    c.setAlpha(a);
    // Radius capped at half the shorter side: 30 on a 40×100 view becomes 20.
    double radius = std::min(v.cornerRadius(), std::min(f.width(), f.height()) / 2);
    if (!v.backgroundColor().isClear() && !backgroundIsCovered(c, v, local, a)) {
        c.setFillColor(v.backgroundColor());
        if (radius > 0) c.fillRoundedRect(local, radius);
        else c.fillRect(local);
    }
    if (v.clipsToBounds()) {
        if (radius > 0) c.clipToRoundedRect(local, radius);
        else c.clipToRect(local);
    }
    // Built-in content uses frame coordinates, so it doesn't move with the bounds origin.
    drawBuiltIn(c, v, local, a);
    gfx::Rect bounds = v.bounds();
    c.save();
    // draw, text-view text and subviews use bounds coordinates, so bounds y 100 shifts them up
    // 100, as scrolling does.
    c.translate(-bounds.x(), -bounds.y());
    c.setAlpha(a);
    v.draw(c, bounds);
    c.restore();
    if (auto* tv = dynamic_cast<TextView*>(&v)) {
        c.save();
        c.translate(-bounds.x(), -bounds.y());
        drawTextView(c, *tv, a);
        c.restore();
    }
    c.save();
    c.translate(-bounds.x(), -bounds.y());
    // Loops over a copy of the list; each subview inherits the combined alpha a.
    for (auto& sub : std::vector(v.subviews())) drawView(c, *sub, a);
    c.restore();
    if (v.borderWidth() > 0 && !v.borderColor().isClear()) {
        c.setAlpha(a);
        double bw = v.borderWidth();
        c.setStrokeColor(v.borderColor());
        c.setLineWidth(bw);
        // Stroked on a rect inset by half the line width, so the whole line falls inside the
        // frame; the radius shrinks by the same half.
        gfx::Rect inner = local.insetBy(bw / 2, bw / 2);
        if (radius > 0) c.strokeRoundedRect(inner, std::max(0.0, radius - bw / 2));
        else c.strokeRect(inner);
    }
    c.restore();
}

namespace {
std::function<std::string()>& statusBarClock() {
    // Empty until setStatusBarClock sets it; drawStatusBar then shows a fixed time.
    static std::function<std::string()> clock;
    return clock;
}
}  // namespace

void Renderer::setStatusBarClock(std::function<std::string()> clock) { statusBarClock() = std::move(clock); }

void Renderer::drawStatusBar(gfx::DrawingContext& c, double width) {
    // the colour under the bar decides the text colour (read in place)
    double light = 0;
    int samples = 0;
    for (double x : {5.0, width / 2, width - 5}) {
        // Reads painted pixels 10 points down at left, middle and right, scaled to device pixels.
        gfx::Color p = c.pixel(int(x * c.scale()), int(10 * c.scale()));
        // Rec. 601 luma weights; an average under 0.55 counts as dark and gets white ink.
        light += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
        ++samples;
    }
    gfx::Color ink = light / samples < 0.55 ? gfx::Color::whiteColor() : gfx::Color::black();
    c.save();
    c.setAlpha(1);
    double h = Screen::statusBarHeight;
    c.setFillColor(ink);
    // Five dots from x 6, 6.5 apart.
    for (int i = 0; i < 5; ++i) c.fillEllipse({6 + i * 6.5, h / 2 - 2.75, 5.5, 5.5});
    c.drawText("中国移动", gfx::Rect{41, 0, 80, h},
               gfx::TextStyle{gfx::Font::system(12), ink, gfx::TextAlignment::Left, gfx::LineBreakMode::Clip, 1, true});
    const std::string time = statusBarClock() ? statusBarClock()() : "9:41";
    c.drawText(time, gfx::Rect{0, 0, width, h},
               gfx::TextStyle{gfx::Font::boldSystem(12), ink, gfx::TextAlignment::Center, gfx::LineBreakMode::Clip, 1, true});
    gfx::Rect battery{width - 33, h / 2 - 5.5, 24, 11};
    c.setStrokeColor(ink.withAlpha(0.5));
    c.setLineWidth(1);
    c.strokeRoundedRect(battery.insetBy(0.5, 0.5), 3);
    // Nub a point right of the outline; the inset fill shows a full battery, matching the fixed
    // text.
    c.fillRoundedRect({battery.maxX() + 1, h / 2 - 2, 1.5, 4}, 0.75);
    c.fillRoundedRect(battery.insetBy(2, 2), 1.5);
    c.drawText("100%", gfx::Rect{width - 75, 0, 40, h},
               gfx::TextStyle{gfx::Font::system(12), ink, gfx::TextAlignment::Right, gfx::LineBreakMode::Clip, 1, true});
    c.restore();
}

namespace {

void drawWindow(gfx::DrawingContext& c, Window& window) {
    window.layoutIfNeeded();
    // Cancels the window's origin, since drawView translates by the frame again, then restores it
    // so the status bar is drawn at the window's top.
    c.translate(-window.frame().x(), -window.frame().y());
    Renderer::drawView(c, window);
    c.translate(window.frame().x(), window.frame().y());
    Renderer::drawStatusBar(c, window.frame().width());
}

}  // namespace

gfx::Image Renderer::render(const std::shared_ptr<Window>& window, double scale) {
    if (!window) return {};
    gfx::DrawingContext c(window->frame().size, scale, true);
    drawWindow(c, *window);
    return c.takeImage();
}

const gfx::Canvas& Renderer::renderFrame(const std::shared_ptr<Window>& window, double scale) {
    gfx::Canvas& canvas = window->frameCanvas();
    canvas.setSize(window->frame().size, scale);
    gfx::DrawingContext c(canvas);
    const gfx::Rect whole{{0, 0}, window->frame().size};
    // The last frame's pixels are wiped, unless the window paints over them all itself.
    if (!c.coversWholePixels(whole) || !paintsOpaquely(*window, 1)) {
        c.setFillColor(gfx::Color::whiteColor());
        c.fillRect(whole);
    }
    drawWindow(c, *window);
    return canvas;
}

gfx::Image Renderer::render(const std::shared_ptr<ViewController>& controller, gfx::Size size, double scale) {
    if (!controller) return {};
    auto view = controller->view();
    // Only a view without a superview is resized to the requested size; a view inside a hierarchy
    // keeps its frame.
    if (!view->superviewPointer() && view->frame().size != size) view->setFrame({view->frame().origin, size});
    view->layoutIfNeeded();
    gfx::DrawingContext c(size, scale, true);
    c.translate(-view->frame().x(), -view->frame().y());
    drawView(c, *view);
    return c.takeImage();
}

gfx::Image Renderer::render(const std::shared_ptr<View>& view, double scale) {
    // An empty frame gives a null image.
    if (!view || view->frame().isEmpty()) return {};
    view->layoutIfNeeded();
    gfx::DrawingContext c(view->frame().size, scale, false);
    c.translate(-view->frame().x(), -view->frame().y());
    drawView(c, *view);
    return c.takeImage();
}

std::string Renderer::saveScreenshot(const std::string& name) {
    auto window = Application::shared().keyWindow();
    if (!window) return "";
    const char* env = std::getenv("TOVIRA_SCREENSHOT_DIR");
    // Uses TOVIRA_SCREENSHOT_DIR when set and non-empty, else a relative screenshots folder; a
    // creation error is left in ec, and a failed write returns an empty string.
    std::filesystem::path dir = env && *env ? env : "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string path = (dir / (name + ".png")).string();
    return render(window).writePng(path) ? path : "";
}

}  // namespace ui
