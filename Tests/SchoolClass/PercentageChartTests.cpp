// The percentage gauge: where the needle points, what the label reads, how the needle moves
// on the main loop's clock, and where its pixels land when it is drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Classes/SchoolClass/PercentageChart.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Renderer.h"

namespace {

const gfx::Color kMain = gfx::Color::rgb255(34, 189, 107);
const gfx::Color kSecondary = gfx::Color::rgb255(66, 212, 135);
const gfx::Color kLine = gfx::Color::rgb255(0, 172, 81);

bool near(const gfx::Color& c, const gfx::Color& want) {
    constexpr double tolerance = 0.03;
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance && c.a > 0.9;
}

class Gauge : public ::testing::Test {
protected:
    void SetUp() override {
        loop.reset();
        loop.useManualClock(true);
    }
    void TearDown() override {
        loop.reset();
        loop.useManualClock(false);
    }
    std::shared_ptr<PercentageChart> makeChart(gfx::Size size) {
        auto chart = PercentageChart::create({{0, 0}, size});
        chart->setMainColor(kMain);
        chart->setSecondaryColor(kSecondary);
        chart->setLineColor(kLine);
        chart->setFontName("Helvetica-Bold");
        chart->setFontSize(15);
        return chart;
    }
    fnd::RunLoop& loop = fnd::RunLoop::main();
};

}  // namespace

TEST_F(Gauge, NeedlePointsLeftUpAndRightForZeroFiftyAndHundred) {
    auto chart = makeChart({240, 160});
    const auto g = chart->mainLayer()->geometry({240, 160});
    struct Case {
        double percentage;
        double degrees;
        gfx::Point end;
    };
    const Case cases[] = {
        {0, 180, {g.center.x - g.radius, g.center.y}},
        {50, 270, {g.center.x, g.center.y - g.radius}},
        {100, 360, {g.center.x + g.radius, g.center.y}},
    };
    for (const auto& c : cases) {
        const double angle = PercentageChartLayer::needleAngle(c.percentage);
        EXPECT_NEAR(angle, c.degrees * std::numbers::pi / 180, 1e-12) << c.percentage;
        const auto end = PercentageChartLayer::pointAtAngle(g, angle);
        EXPECT_NEAR(end.x, c.end.x, 1e-9) << c.percentage;
        EXPECT_NEAR(end.y, c.end.y, 1e-9) << c.percentage;
    }
}

TEST_F(Gauge, RadiusFollowsTheNarrowerSide) {
    auto layer = PercentageChartLayer::create();
    layer->fontName = "Helvetica-Bold";
    layer->fontSize = 15;
    // Tall enough: the half disc spans the width less a point on each side.
    const auto wide = layer->geometry({200, 400});
    EXPECT_DOUBLE_EQ(wide.radius, 99);
    // Too low: the height less the label and 11 points.
    const auto low = layer->geometry({400, 100});
    EXPECT_DOUBLE_EQ(low.radius, 100 - low.textHeight - 11);
}

TEST_F(Gauge, LabelShowsOneDecimalAndTheText) {
    EXPECT_EQ(PercentageChartLayer::labelText(42.5, "10:25"), "42.5% 10:25");
    EXPECT_EQ(PercentageChartLayer::labelText(99.99f, ""), "100.0% ");
    EXPECT_EQ(PercentageChartLayer::labelText(0, ""), "0.0% ");
}

TEST_F(Gauge, NeedleEasesOutOverHalfASecondAndRestartsFromWhereItIs) {
    auto chart = makeChart({240, 160});
    auto layer = chart->mainLayer();
    chart->setPercentage(50);
    EXPECT_DOUBLE_EQ(layer->presentationPercentage(), 0);
    loop.advance(0.25);
    const double halfway = layer->presentationPercentage();
    EXPECT_GT(halfway, 25);  // ease-out: more than half the way in half the time
    EXPECT_LT(halfway, 50);
    EXPECT_TRUE(layer->isAnimating());

    // A new value mid-way starts from the value on screen.
    chart->setPercentage(10);
    EXPECT_DOUBLE_EQ(layer->presentationPercentage(), halfway);
    loop.advance(0.49);
    EXPECT_TRUE(layer->isAnimating());
    loop.advance(0.01);
    EXPECT_FALSE(layer->isAnimating());
    EXPECT_DOUBLE_EQ(layer->presentationPercentage(), 10);
}

TEST_F(Gauge, GoneGaugeIsNotReachedByItsAnimation) {
    {
        auto chart = makeChart({240, 160});
        chart->setPercentage(80);
    }
    loop.advance(1.0);  // the end of the animation finds no layer: nothing happens
    SUCCEED();
}

TEST_F(Gauge, DrawnNeedleAndPartsSitWhereExpected) {
    const gfx::Size size{240, 160};
    auto chart = makeChart(size);
    const auto g = chart->mainLayer()->geometry(size);
    auto pixelAt = [](const gfx::Image& image, gfx::Point p) {
        return image.pixel(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    };
    auto along = [&](double percentage, double fraction) {
        return gfx::Point{g.center.x + g.radius * fraction * std::cos(PercentageChartLayer::needleAngle(percentage)),
                          g.center.y + g.radius * fraction * std::sin(PercentageChartLayer::needleAngle(percentage))};
    };
    struct Case {
        double percentage;
        double filledAt;  // a point of the filled part (a value under the needle's)
        double restAt;    // a point of the rest
    };
    const Case cases[] = {{0, -1, 50}, {50, 25, 75}, {100, 50, -1}};
    for (const auto& c : cases) {
        chart->setPercentage(c.percentage);
        loop.advance(PercentageChartLayer::kAnimationDuration);
        const gfx::Image image = ui::Renderer::render(chart, 1.0);
        const std::string name = "gauge_" + std::to_string(static_cast<int>(c.percentage));
        image.writePng("/tmp/classes2-shots/" + name + ".png");
        for (double f : {0.3, 0.6, 0.9})
            EXPECT_TRUE(near(pixelAt(image, along(c.percentage, f)), kLine)) << c.percentage << " needle at " << f;
        EXPECT_TRUE(near(pixelAt(image, g.center), kLine)) << c.percentage << " hub";
        if (c.filledAt >= 0) {
            EXPECT_TRUE(near(pixelAt(image, along(c.filledAt, 0.6)), kMain)) << c.percentage << " filled part";
        }
        if (c.restAt >= 0) {
            EXPECT_TRUE(near(pixelAt(image, along(c.restAt, 0.6)), kSecondary)) << c.percentage << " rest";
        }
        // Below the centre's line, beside the label, nothing of the half disc is drawn.
        EXPECT_LT(pixelAt(image, {5, g.center.y + 6}).a, 0.1) << c.percentage;
    }
}
