/*
 * Declares the spinner view with its style, colour, animating flag and hidesWhenStopped setting;
 * the start, stop and setter methods keep its hidden state consistent with these.
 */
#pragma once

#include "Platform/UI/View.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// The spinner.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    static std::shared_ptr<ActivityIndicatorView> create(ActivityIndicatorStyle style = ActivityIndicatorStyle::White) {
        return std::make_shared<ActivityIndicatorView>(style);
    }
    std::string className() const override { return "ActivityIndicatorView"; }

    ActivityIndicatorStyle style() const { return style_; }
    const gfx::Color& color() const { return color_; }
    // Changing the colour leaves style_ as it was.
    void setColor(const gfx::Color& c) { color_ = c; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool h);

private:
    // style_ is set only by the constructor, which also derives the size and the initial colour
    // from it.
    ActivityIndicatorStyle style_;
    gfx::Color color_;
    bool animating_ = false;
    // The default true matches the constructor hiding the view until startAnimating().
    bool hidesWhenStopped_ = true;
};

}  // namespace ui
