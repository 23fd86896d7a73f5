#pragma once

#include <vector>

#include "Platform/Graphics/Image.h"
#include "Platform/UI/View.h"

namespace ui {

class ImageView : public View {
public:
    explicit ImageView(const gfx::Rect& frame = {});
    explicit ImageView(const gfx::Image& image);  // frame = the image's size
    static std::shared_ptr<ImageView> create(const gfx::Rect& frame = {});
    static std::shared_ptr<ImageView> create(const gfx::Image& image);
    std::string className() const override { return "ImageView"; }

    const gfx::Image& image() const { return image_; }
    void setImage(const gfx::Image& image) { image_ = image; }
    const gfx::Image& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(const gfx::Image& image) { highlightedImage_ = image; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }

    // Frame animation (the voice cells): while animating, the shown frame is
    // animationImages[frameIndex()], advancing over animationDuration on the main loop's clock.
    const std::vector<gfx::Image>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<gfx::Image> images) { animationImages_ = std::move(images); }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }
    int animationRepeatCount() const { return repeatCount_; }  // 0 = forever
    void setAnimationRepeatCount(int n) { repeatCount_ = n; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    size_t frameIndex() const;
    // What is drawn now: the animation frame, the highlighted image or the image.
    gfx::Image displayedImage() const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    std::vector<std::string> pictureNames() const override { return {image_.name(), highlightedImage_.name()}; }

private:
    gfx::Image image_;
    gfx::Image highlightedImage_;
    bool highlighted_ = false;
    std::vector<gfx::Image> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    double animationStart_ = 0;
};

}  // namespace ui
