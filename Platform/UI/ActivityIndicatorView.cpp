/*
 * Keeps the spinner's hidden state in step with its animating flag: it is hidden until started,
 * and hidden again on stop only while hidesWhenStopped is set.
 */
#include "Platform/UI/ActivityIndicatorView.h"

namespace ui {

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View({0, 0, style == ActivityIndicatorStyle::WhiteLarge ? 37.0 : 20.0,
            style == ActivityIndicatorStyle::WhiteLarge ? 37.0 : 20.0}),
      style_(style),
      color_(style == ActivityIndicatorStyle::Gray ? gfx::Color::gray() : gfx::Color::whiteColor()) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool h) {
    hidesWhenStopped_ = h;
    // Turning the flag on hides a stopped spinner at once, and turning it off shows it.
    setHidden(h && !animating_);
}

}  // namespace ui
