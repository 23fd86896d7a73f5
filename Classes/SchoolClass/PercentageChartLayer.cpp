/*
 * Draws the gauge and works out its animated value on demand. setPercentage records the value on
 * screen, the target and the start time. presentationPercentage computes the value for any moment
 * from the eased fraction of elapsed time. A one-shot main-loop timer clears the animation after
 * 0.5 seconds.
 */
#include "Classes/SchoolClass/PercentageChartLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "Platform/Graphics/Font.h"

// The copy takes neither animation_ nor endTimer_, so it shows the target at once and owns no
// timer to cancel.
PercentageChartLayer::PercentageChartLayer(const PercentageChartLayer& other)
    : std::enable_shared_from_this<PercentageChartLayer>(),
      frame(other.frame),
      text(other.text),
      mainColor(other.mainColor),
      secondaryColor(other.secondaryColor),
      lineColor(other.lineColor),
      fontName(other.fontName),
      fontSize(other.fontSize),
      percentage_(other.percentage_) {}

PercentageChartLayer::~PercentageChartLayer() {
    if (endTimer_) fnd::RunLoop::main().cancel(endTimer_);
}

double PercentageChartLayer::easeOut(double x) {
    // The ease-out timing curve: a cubic Bezier through (0, 0), (0, 0), (0.58, 1), (1, 1);
    // find the curve parameter whose x is the time fraction, answer its y.
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // x(t) for the control points above; its derivative t(3.48 - 2.22t) is positive on (0, 1], so
    // x rises steadily, which the bisection relies on.
    auto curveX = [](double t) { return 3 * (1 - t) * t * t * 0.58 + t * t * t; };
    double lo = 0, hi = 1;
    // 40 halvings narrow the bracket to about 1e-12.
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (curveX(mid) < x ? lo : hi) = mid;
    }
    const double t = (lo + hi) / 2;
    // y(t) of the curve. E.g. x = 0.5 gives t ≈ 0.63 and a progress of about 0.68, so halfway
    // through the time the needle has covered about two thirds of its way.
    return 3 * (1 - t) * t * t + t * t * t;
}

double PercentageChartLayer::presentationPercentage() const {
    if (!animation_) return percentage_;
    // easeOut clamps fractions past 1, so the value holds at the target between the end of the
    // sweep and the end timer firing.
    const double elapsed = fnd::RunLoop::main().now() - animation_->start;
    const double progress = easeOut(elapsed / kAnimationDuration);
    return animation_->from + (animation_->to - animation_->from) * progress;
}

void PercentageChartLayer::setPercentage(double value) {
    // Read before any field changes, so a new value set mid-sweep starts from the needle's current
    // place instead of jumping.
    const double onScreen = presentationPercentage();
    auto& loop = fnd::RunLoop::main();
    // A left-over timer would otherwise clear the new animation early.
    if (endTimer_) loop.cancel(endTimer_);
    percentage_ = value;
    animation_ = Animation{onScreen, value, loop.now()};
    endTimer_ = loop.after(kAnimationDuration, [weak = weak_from_this()] {
        if (auto layer = weak.lock()) layer->finishAnimation();
    });
}

void PercentageChartLayer::finishAnimation() {
    endTimer_ = 0;
    animation_.reset();
}

PercentageChartLayer::Geometry PercentageChartLayer::geometry(gfx::Size size) const {
    Geometry g;
    g.textHeight = gfx::measureText("sample", gfx::Font::named(fontName, fontSize), size.width).height;
    // The centre sits at the bottom middle, above one text line plus 10 points; e.g. a 200 x 120
    // frame with a 36-point text height gives a centre of (100, 74) and a radius of 73.
    g.center = {size.width / 2, size.height - g.textHeight - 10};
    g.radius = std::min(g.center.x, g.center.y) - 1;
    return g;
}

double PercentageChartLayer::needleAngle(double percentage) {
    // E.g. 25 gives 225 degrees, about 3.93 radians, halfway between left and up.
    return (percentage * 180 / 100 + 180) * std::numbers::pi / 180;
}

gfx::Point PercentageChartLayer::pointAtAngle(const Geometry& g, double radians) {
    return {g.center.x + g.radius * std::cos(radians), g.center.y + g.radius * std::sin(radians)};
}

std::string PercentageChartLayer::labelText(double percentage, const std::string& text) {
    char value[32];
    // Rounds to one decimal; e.g. 42.46 becomes "42.5".
    std::snprintf(value, sizeof value, "%.1f", percentage);
    return std::string(value) + "% " + text;
}

void PercentageChartLayer::drawInContext(gfx::DrawingContext& context) const {
    const gfx::Size size = frame.size;
    const Geometry g = geometry(size);
    if (g.radius <= 0) return;
    const double value = presentationPercentage();
    const double angle = needleAngle(value);
    const gfx::Point needleEnd = pointAtAngle(g, angle);
    constexpr double kLeft = std::numbers::pi, kRight = 2 * std::numbers::pi;
    // An unset colour draws nothing of its part.
    context.save();
    context.setLineWidth(1);
    if (mainColor) {
        context.setFillColor(*mainColor);
        context.setStrokeColor(*mainColor);
        context.beginPath();
        context.moveTo(g.center);
        context.lineTo({g.center.x - g.radius, g.center.y});
        // Clamping the end at 180 degrees keeps a value below 0 from sweeping the arc backwards.
        context.addArc(g.center, g.radius, kLeft, std::max(angle, kLeft), true);
        context.closePath();
        context.fillAndStrokePath();
    }
    if (secondaryColor) {
        context.setFillColor(*secondaryColor);
        context.setStrokeColor(*secondaryColor);
        context.beginPath();
        context.moveTo(g.center);
        context.lineTo(needleEnd);
        // Likewise, above 100 the end equals the start, so this part adds no arc.
        context.addArc(g.center, g.radius, angle, std::max(angle, kRight), true);
        context.closePath();
        context.fillAndStrokePath();
    }
    if (lineColor) {
        context.setFillColor(*lineColor);
        context.setStrokeColor(*lineColor);
        context.setLineWidth(3);
        context.setLineCap(gfx::LineCap::Round);
        context.beginPath();
        context.addEllipse({{g.center.x - 4, g.center.y - 4}, {8, 8}});
        context.moveTo(g.center);
        context.lineTo(needleEnd);
        context.fillAndStrokePath();
    }
    if (mainColor) {
        const gfx::Font font = gfx::Font::named(fontName, fontSize);
        const std::string label = labelText(value, text);
        const gfx::Size labelSize = gfx::measureText(label, font, size.width);
        // The baseline stands at cy + h; the line's top lies about a fifth of it higher up
        // than the line's height below that.
        const double top = g.center.y + labelSize.height - labelSize.height * 0.8;
        context.drawText(label, {g.center.x - labelSize.width / 2, top}, font, *mainColor);
    }
    context.restore();
}
