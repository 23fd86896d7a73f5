#pragma once
// Pull-to-refresh above a table, a collection or any scroll view: pulling the content down
// past the header's height and letting go starts refreshing (the header stays in view and
// the action runs) until the owner ends it.

#include <functional>

#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/RefreshState.h"
#include "Platform/UI/ScrollView.h"

namespace ui {

class RefreshHeader : public View, public ScrollViewObserver {
public:
    RefreshHeader();
    // A header added to the scroll view (which keeps it), replacing an earlier one.
    static std::shared_ptr<RefreshHeader> attach(const std::shared_ptr<ScrollView>& scrollView,
                                                 std::function<void()> action);
    std::string className() const override { return "RefreshHeader"; }
    static constexpr double kHeight = 54;

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    // Shows the header and runs the action (nothing when already refreshing).
    void beginRefreshing();
    void endRefreshing();
    std::function<void()> action;

    std::shared_ptr<Label> stateLabel() const { return label_; }

    void scrollViewDidScroll(ScrollView&) override;
    void scrollViewDidEndDragging(ScrollView&, bool) override;
    void layoutSubviews() override;

private:
    void setState(RefreshState s);
    std::shared_ptr<ScrollView> scrollView() const;
    RefreshState state_ = RefreshState::Idle;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
};

}  // namespace ui
