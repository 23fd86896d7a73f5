/*
 * Forwards the gauge view's settings to its layer. Each setter stores its value and calls refresh,
 * which copies every setting and the bounds to the layer; draw hands the drawing to the layer.
 */
#include "Classes/SchoolClass/PercentageChart.h"

// The layer is created in the initializer list, before the body's setters run, because refresh
// dereferences it.
PercentageChart::PercentageChart(const gfx::Rect& frame) : ui::View(frame), mainLayer_(PercentageChartLayer::create()) {
    setText("");
    setFontName("Helvetica");
    setFontSize(30);
}

void PercentageChart::setPercentage(double value) {
    percentage_ = value;
    refresh();
}

void PercentageChart::setText(const std::string& text) {
    text_ = text;
    refresh();
}

void PercentageChart::setMainColor(const gfx::Color& color) {
    mainColor_ = color;
    refresh();
}

void PercentageChart::setSecondaryColor(const gfx::Color& color) {
    secondaryColor_ = color;
    refresh();
}

void PercentageChart::setLineColor(const gfx::Color& color) {
    lineColor_ = color;
    refresh();
}

void PercentageChart::setFontName(const std::string& name) {
    fontName_ = name;
    refresh();
}

void PercentageChart::setFontSize(double size) {
    fontSize_ = size;
    refresh();
}

void PercentageChart::refresh() {
    mainLayer_->frame = bounds();
    // This sets the layer's percentage again, so any refresh made while the needle moves restarts
    // the 0.5-second sweep from where the needle is.
    mainLayer_->setPercentage(percentage_);
    mainLayer_->text = text_;
    mainLayer_->mainColor = mainColor_;
    mainLayer_->secondaryColor = secondaryColor_;
    mainLayer_->lineColor = lineColor_;
    mainLayer_->fontName = fontName_;
    mainLayer_->fontSize = fontSize_;
}

void PercentageChart::setFrame(const gfx::Rect& frame) {
    ui::View::setFrame(frame);
    // Keeps the layer's drawing area matched to the view's new size.
    if (mainLayer_) mainLayer_->frame = bounds();
}

void PercentageChart::didMoveToSuperview() {
    // Put into a view (or taken out): the gauge starts empty.
    setPercentage(0.1);
    // Ends with the layer sweeping from its value on screen down to 0.
    setPercentage(0);
    refresh();
}

void PercentageChart::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    mainLayer_->drawInContext(context);
}

std::vector<std::string> PercentageChart::searchableTexts() const {
    return {PercentageChartLayer::labelText(mainLayer_->presentationPercentage(), text_)};
}
