#pragma once
// The progress overlay: a dark rounded box in the middle of the view it covers, with a
// spinner, a custom view or nothing above a label and a details label. Toasts and busy
// messages are made of it.

#include <functional>

#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace ui {

enum class ProgressHUDMode { Indeterminate, CustomView, Text };

class ProgressHUD : public View {
public:
    explicit ProgressHUD(const gfx::Rect& frame = {});
    ~ProgressHUD() override;
    std::string className() const override { return "ProgressHUD"; }

    // A new overlay covering `view`, shown at once.
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<View>& view, bool animated);
    // The topmost overlay on `view` that is still shown.
    static std::shared_ptr<ProgressHUD> HUDForView(const std::shared_ptr<View>& view);
    static bool hideHUDForView(const std::shared_ptr<View>& view, bool animated);
    // Hides (and removes) every overlay shown on `view`; answers how many there were.
    static size_t hideAllHUDsForView(const std::shared_ptr<View>& view, bool animated);
    static std::vector<std::shared_ptr<ProgressHUD>> allHUDsForView(const std::shared_ptr<View>& view);

    ProgressHUDMode mode() const { return mode_; }
    void setMode(ProgressHUDMode m) { mode_ = m; setNeedsLayout(); }
    const std::string& labelText() const { return label_->text(); }
    void setLabelText(const std::string& t) { label_->setText(t); setNeedsLayout(); }
    gfx::Font labelFont() const { return label_->font(); }
    void setLabelFont(const gfx::Font& f) { label_->setFont(f); setNeedsLayout(); }
    const std::string& detailsLabelText() const { return details_->text(); }
    void setDetailsLabelText(const std::string& t) { details_->setText(t); setNeedsLayout(); }
    gfx::Font detailsLabelFont() const { return details_->font(); }
    void setDetailsLabelFont(const gfx::Font& f) { details_->setFont(f); setNeedsLayout(); }
    std::shared_ptr<View> customView() const { return customView_; }
    void setCustomView(const std::shared_ptr<View>& v);
    double margin() const { return margin_; }
    void setMargin(double m) { margin_ = m; setNeedsLayout(); }
    bool removeFromSuperViewOnHide = false;
    bool dimBackground = false;
    std::function<void()> completionBlock;

    std::shared_ptr<Label> label() const { return label_; }
    std::shared_ptr<Label> detailsLabel() const { return details_; }
    std::shared_ptr<ActivityIndicatorView> indicator() const { return indicator_; }
    std::shared_ptr<View> box() const { return box_; }

    void show(bool animated);
    bool isShowing() const { return showing_; }
    // Hides at once (removing it when asked to), or after `delay` seconds on the main loop.
    void hide(bool animated);
    void hide(bool animated, double delay);

    void layoutSubviews() override;

private:
    ProgressHUDMode mode_ = ProgressHUDMode::Indeterminate;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> label_, details_;
    std::shared_ptr<ActivityIndicatorView> indicator_;
    std::shared_ptr<View> customView_;
    double margin_ = 20;
    bool showing_ = false;
    uint64_t hideTimer_ = 0;
};

}  // namespace ui
