/*
 * Builds the overlay's view tree once: a rounded box holding a spinner, two labels and an optional
 * custom view. layoutSubviews sizes the box to the pieces that have content and stacks them
 * centered. The static helpers look only at a view's direct subviews that are still showing, and
 * the last one is topmost. show lays out at once. hide cancels any pending timer, hides,
 * optionally removes the overlay and runs the completion block once. A delayed hide is scheduled
 * on the main run loop through a weak reference.
 */
#include "Platform/UI/ProgressHUD.h"

#include <algorithm>

#include "Platform/Foundation/RunLoop.h"

namespace ui {

ProgressHUD::ProgressHUD(const gfx::Rect& frame) : View(frame) {
    box_ = View::create();
    box_->setBackgroundColor(gfx::Color::black().withAlpha(0.8));
    box_->setCornerRadius(10);
    indicator_ = ActivityIndicatorView::create(ActivityIndicatorStyle::WhiteLarge);
    label_ = Label::create();
    label_->setFont(gfx::Font::boldSystem(16));
    label_->setTextColor(gfx::Color::whiteColor());
    label_->setTextAlignment(TextAlignment::Center);
    details_ = Label::create();
    details_->setFont(gfx::Font::boldSystem(12));
    details_->setTextColor(gfx::Color::whiteColor());
    details_->setTextAlignment(TextAlignment::Center);
    details_->setNumberOfLines(0);
    addSubview(box_);
    box_->addSubview(indicator_);
    box_->addSubview(label_);
    box_->addSubview(details_);
}

ProgressHUD::~ProgressHUD() {
    // A pending delayed hide is cancelled so that it is not left on the run loop.
    if (hideTimer_) fnd::RunLoop::main().cancel(hideTimer_);
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<View>& view, bool animated) {
    if (!view) return nullptr;
    // The overlay starts at the view's bounds, and layoutSubviews refits it to its superview on
    // each pass.
    auto hud = std::make_shared<ProgressHUD>(view->bounds());
    view->addSubview(hud);
    hud->show(animated);
    return hud;
}

std::vector<std::shared_ptr<ProgressHUD>> ProgressHUD::allHUDsForView(const std::shared_ptr<View>& view) {
    std::vector<std::shared_ptr<ProgressHUD>> out;
    if (!view) return out;
    for (auto& sub : view->subviews())
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(sub); hud && hud->isShowing()) out.push_back(hud);
    return out;
}

std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const std::shared_ptr<View>& view) {
    auto all = allHUDsForView(view);
    return all.empty() ? nullptr : all.back();
}

bool ProgressHUD::hideHUDForView(const std::shared_ptr<View>& view, bool animated) {
    auto hud = HUDForView(view);
    if (!hud) return false;
    // The helpers always set removal, so the hidden overlay leaves the view.
    hud->removeFromSuperViewOnHide = true;
    hud->hide(animated);
    return true;
}

size_t ProgressHUD::hideAllHUDsForView(const std::shared_ptr<View>& view, bool animated) {
    auto all = allHUDsForView(view);
    for (auto& hud : all) {
        hud->removeFromSuperViewOnHide = true;
        hud->hide(animated);
    }
    return all.size();
}

void ProgressHUD::setCustomView(const std::shared_ptr<View>& v) {
    if (customView_) customView_->removeFromSuperview();
    customView_ = v;
    if (v) box_->addSubview(v);
    setNeedsLayout();
}

void ProgressHUD::show(bool) {
    showing_ = true;
    setHidden(false);
    setAlpha(1);
    setNeedsLayout();
    layoutIfNeeded();
}

void ProgressHUD::hide(bool) {
    // A pending delayed hide is cancelled even when the overlay is already hidden.
    if (hideTimer_) {
        fnd::RunLoop::main().cancel(hideTimer_);
        hideTimer_ = 0;
    }
    // A second hide does nothing, so the completion block runs once per show.
    if (!showing_) return;
    // removeFromSuperview may drop the last reference, and keep holds this until the end.
    auto keep = shared_from_this();
    showing_ = false;
    setHidden(true);
    if (removeFromSuperViewOnHide) removeFromSuperview();
    if (completionBlock) {
        // The block is moved out and cleared before it runs, so a block that sets a new completion
        // keeps it.
        auto done = std::move(completionBlock);
        completionBlock = nullptr;
        done();
    }
}

void ProgressHUD::hide(bool animated, double delay) {
    // Rescheduling replaces any earlier delayed hide.
    if (hideTimer_) fnd::RunLoop::main().cancel(hideTimer_);
    std::weak_ptr<ProgressHUD> weak = std::static_pointer_cast<ProgressHUD>(shared_from_this());
    hideTimer_ = fnd::RunLoop::main().after(delay, [weak, animated] {
        if (auto self = weak.lock()) {
            // The id is zeroed first so that hide does not cancel the timer that is now running.
            self->hideTimer_ = 0;
            self->hide(animated);
        }
    });
}

void ProgressHUD::layoutSubviews() {
    if (auto parent = superview()) setFrame(parent->bounds());
    gfx::Rect b = bounds();
    // For example, a width of 320 with margin 20 allows content up to 240 wide.
    double maxWidth = b.width() - 4 * margin_;
    std::shared_ptr<View> top;
    // The spinner is stopped first and restarted only in Indeterminate mode.
    indicator_->stopAnimating();
    if (mode_ == ProgressHUDMode::Indeterminate) {
        indicator_->startAnimating();
        top = indicator_;
    }
    if (customView_) customView_->setHidden(mode_ != ProgressHUDMode::CustomView);
    // CustomView mode without a custom view leaves nothing above the labels.
    if (mode_ == ProgressHUDMode::CustomView && customView_) top = customView_;

    gfx::Size topSize = top ? top->frame().size : gfx::Size{};
    gfx::Size labelSize = label_->text().empty() ? gfx::Size{} : label_->sizeThatFits({maxWidth, 0});
    labelSize.width = std::min(labelSize.width, maxWidth);
    gfx::Size detailsSize = details_->text().empty() ? gfx::Size{} : details_->sizeThatFits({maxWidth, 0});
    double width = std::max({topSize.width, labelSize.width, detailsSize.width}) + 2 * margin_;
    double gap = 4;
    double height = 2 * margin_ + topSize.height + labelSize.height + detailsSize.height;
    // Gaps go only between pieces that are present.
    if (topSize.height > 0 && labelSize.height > 0) height += gap;
    if (detailsSize.height > 0) height += gap;
    // The box is at least as wide as it is tall, up to maxWidth. A 37×37 spinner alone with margin
    // 20 gives a 77×77 square, and a 100×20 label alone gives 140 wide by 60 tall.
    width = std::max(width, height > 0 ? std::min(height, maxWidth) : 0.0);
    box_->setFrame({(b.width() - width) / 2, (b.height() - height) / 2, width, height});

    double y = margin_;
    if (top) {
        top->setFrame({(width - topSize.width) / 2, y, topSize.width, topSize.height});
        y += topSize.height + (labelSize.height > 0 ? gap : 0);
    }
    // Empty labels are hidden but still get zero-size frames.
    label_->setHidden(label_->text().empty());
    label_->setFrame({(width - labelSize.width) / 2, y, labelSize.width, labelSize.height});
    y += labelSize.height + (detailsSize.height > 0 ? gap : 0);
    details_->setHidden(details_->text().empty());
    details_->setFrame({(width - detailsSize.width) / 2, y, detailsSize.width, detailsSize.height});
}

}  // namespace ui
