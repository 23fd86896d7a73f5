#pragma once
// Load-more below the last row: pushing the content up until the footer shows (or tapping
// it) starts refreshing and runs the action, until the owner ends it; with no more data
// the footer says so and asks for nothing more.

#include <functional>

#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/RefreshState.h"
#include "Platform/UI/ScrollView.h"

namespace ui {

class RefreshFooter : public View, public ScrollViewObserver {
public:
    RefreshFooter();
    // A footer added under the scroll view's content (which keeps it), replacing an earlier one.
    static std::shared_ptr<RefreshFooter> attach(const std::shared_ptr<ScrollView>& scrollView,
                                                 std::function<void()> action);
    std::string className() const override { return "RefreshFooter"; }
    static constexpr double kHeight = 44;

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    void beginRefreshing();  // nothing when refreshing or out of data
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    std::function<void()> action;

    std::shared_ptr<Label> stateLabel() const { return label_; }

    void scrollViewWillBeginDragging(ScrollView&) override;
    void scrollViewDidEndDragging(ScrollView&, bool) override;
    void scrollViewDidChangeContentSize(ScrollView&) override;
    bool handleTap(gfx::Point) override;
    void layoutSubviews() override;

private:
    void setState(RefreshState s);
    void follow(ScrollView& scroll);
    RefreshState state_ = RefreshState::Idle;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    double dragStart_ = 0;
};

}  // namespace ui
