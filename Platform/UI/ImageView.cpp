/*
 * Shows a still image, a highlighted image or a frame sequence timed against the main run loop's
 * clock. Nothing is redrawn on a timer: the frame is worked out from the elapsed time whenever
 * displayedImage() is asked.
 */
#include "Platform/UI/ImageView.h"

#include <cmath>

#include "Platform/Foundation/RunLoop.h"

namespace ui {

// Both constructors turn user interaction off. The image constructor also sizes the frame to the
// image.
ImageView::ImageView(const gfx::Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(const gfx::Image& image) : View({{0, 0}, image.size()}), image_(image) {
    setUserInteractionEnabled(false);
}

std::shared_ptr<ImageView> ImageView::create(const gfx::Rect& frame) { return std::make_shared<ImageView>(frame); }

std::shared_ptr<ImageView> ImageView::create(const gfx::Image& image) { return std::make_shared<ImageView>(image); }

void ImageView::startAnimating() {
    if (animationImages_.empty()) return;
    animating_ = true;
    animationStart_ = fnd::RunLoop::main().now();
}

void ImageView::stopAnimating() { animating_ = false; }

bool ImageView::isAnimating() const {
    if (!animating_) return false;
    if (repeatCount_ <= 0) return true;
    // Without a set duration, frames run at 30 per second, so 15 frames last 0.5 s and a repeat
    // count of 2 stops after 1 s. A zero or negative repeat count runs forever.
    double duration = animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
    return fnd::RunLoop::main().now() - animationStart_ < duration * repeatCount_;
}

size_t ImageView::frameIndex() const {
    if (!isAnimating()) return 0;
    double duration = animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
    double elapsed = fnd::RunLoop::main().now() - animationStart_;
    double phase = std::fmod(elapsed, duration) / duration;
    // At 0.6 s into 15 frames lasting 0.5 s in all, the phase is 0.2, which gives frame 3. The min
    // keeps rounding from passing the last frame.
    return std::min(animationImages_.size() - 1, size_t(phase * animationImages_.size()));
}

gfx::Image ImageView::displayedImage() const {
    if (isAnimating()) return animationImages_[frameIndex()];
    if (highlighted_ && !highlightedImage_.isNull()) return highlightedImage_;
    return image_;
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const { return image_.isNull() ? gfx::Size{} : image_.size(); }

}  // namespace ui
