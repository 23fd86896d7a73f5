#pragma once
// The drawing and the animation of the percentage gauge: a copy of the gauge's settings, the
// value on screen while the needle moves, and the half circle drawn into a context. Setting
// the percentage moves the value on screen from where it is now to the new value in 0.5
// seconds, easing out, on the main loop's clock.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/DrawingContext.h"
#include "Platform/Graphics/Geometry.h"

class PercentageChartLayer : public std::enable_shared_from_this<PercentageChartLayer> {
public:
    static constexpr double kAnimationDuration = 0.5;

    static std::shared_ptr<PercentageChartLayer> create() { return std::make_shared<PercentageChartLayer>(); }
    PercentageChartLayer() = default;
    // A copy of another layer's settings (the value it is heading for, not its animation).
    explicit PercentageChartLayer(const PercentageChartLayer& other);
    PercentageChartLayer& operator=(const PercentageChartLayer&) = delete;
    ~PercentageChartLayer();

    gfx::Rect frame;

    // The value the layer is heading for; setting it starts the animation.
    double percentage() const { return percentage_; }
    void setPercentage(double value);
    // The value on screen now (between the old and the new value while the needle moves).
    double presentationPercentage() const;
    bool isAnimating() const { return animation_.has_value(); }

    std::string text;
    std::optional<gfx::Color> mainColor;
    std::optional<gfx::Color> secondaryColor;
    std::optional<gfx::Color> lineColor;
    std::string fontName = "Helvetica";
    double fontSize = 30;

    // Geometry of the gauge in a layer of `size`: the centre, the radius and the needle's end
    // for a value.
    struct Geometry {
        gfx::Point center;
        double radius = 0;
        double textHeight = 0;  // of "sample" in the label's font
    };
    Geometry geometry(gfx::Size size) const;
    // The needle's angle for a value: 180 degrees at 0 (left), 270 at 50 (up), 360 at 100.
    static double needleAngle(double percentage);
    static gfx::Point pointAtAngle(const Geometry& g, double radians);
    // "42.5% 10:25": the value with one decimal, "%", a blank and the text.
    static std::string labelText(double percentage, const std::string& text);

    // Draws the gauge with the value on screen, in the layer's own coordinates.
    void drawInContext(gfx::DrawingContext& context) const;

    // The ease-out curve of the animation: progress of the value for a fraction of the time.
    static double easeOut(double timeFraction);

private:
    struct Animation {
        double from = 0;
        double to = 0;
        double start = 0;  // on the main loop's clock
    };
    void finishAnimation();

    double percentage_ = 0;
    std::optional<Animation> animation_;
    fnd::RunLoop::TimerId endTimer_ = 0;
};
