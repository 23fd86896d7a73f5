#pragma once
// A half-circle gauge: the half disc split at the needle into the filled part (0 up to the
// value) and the rest, the needle with its hub, and under the centre the value with one
// decimal and a free text. A new value sweeps the needle there in 0.5 seconds. The view keeps
// the settings; its layer draws and animates.

#include <memory>
#include <string>

#include "Classes/SchoolClass/PercentageChartLayer.h"
#include "Platform/UI/View.h"

class PercentageChart : public ui::View {
public:
    explicit PercentageChart(const gfx::Rect& frame = {});
    static std::shared_ptr<PercentageChart> create(const gfx::Rect& frame) {
        return std::make_shared<PercentageChart>(frame);
    }
    std::string className() const override { return "PercentageChart"; }

    double percentage() const { return percentage_; }
    void setPercentage(double value);
    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    void setMainColor(const gfx::Color& color);
    void setSecondaryColor(const gfx::Color& color);
    void setLineColor(const gfx::Color& color);
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& name);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);

    // Hands every setting to the layer, the value last but one as the layer expects.
    void refresh();
    std::shared_ptr<PercentageChartLayer> mainLayer() const { return mainLayer_; }

    void setFrame(const gfx::Rect& frame) override;
    void didMoveToSuperview() override;
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;
    std::vector<std::string> searchableTexts() const override;

private:
    double percentage_ = 0;
    std::string text_;
    std::optional<gfx::Color> mainColor_, secondaryColor_, lineColor_;
    std::string fontName_ = "Helvetica";
    double fontSize_ = 30;
    std::shared_ptr<PercentageChartLayer> mainLayer_;
};
