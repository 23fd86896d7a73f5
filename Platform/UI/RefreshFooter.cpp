/*
 * Keeps a load-more footer pinned just below a scroll view's content and runs the caller's action
 * when the user drags the content up far enough to show it, or taps it. attach installs the footer
 * as subview and observer and adds its height to the bottom inset so the content can scroll it
 * into view. follow places it at the content height on each drag end and size change. setState is
 * the one place state changes, and it updates the text, spinner and layout together. The owner
 * leaves Refreshing through endRefreshing or endRefreshingWithNoMoreData.
 */
#include "Platform/UI/RefreshFooter.h"

namespace ui {

RefreshFooter::RefreshFooter() : View({0, 0, 320, kHeight}) {
    label_ = Label::create();
    label_->setFont(gfx::Font::system(14));
    label_->setTextColor(gfx::Color::rgb255(90, 90, 90));
    label_->setTextAlignment(TextAlignment::Center);
    spinner_ = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
    addSubview(label_);
    addSubview(spinner_);
    setState(RefreshState::Idle);
}

std::shared_ptr<RefreshFooter> RefreshFooter::attach(const std::shared_ptr<ScrollView>& scrollView,
                                                     std::function<void()> action) {
    // Loops over a copy because removeFromSuperview changes the list; each earlier footer's inset
    // is taken back, so repeated attach calls don't keep growing the bottom inset.
    for (auto& sub : std::vector(scrollView->subviews()))
        if (auto old = std::dynamic_pointer_cast<RefreshFooter>(sub)) {
            scrollView->removeObserver(old.get());
            old->removeFromSuperview();
            gfx::EdgeInsets in = scrollView->contentInset();
            in.bottom -= kHeight;
            scrollView->setContentInset(in);
        }
    auto footer = std::make_shared<RefreshFooter>();
    footer->action = std::move(action);
    gfx::EdgeInsets in = scrollView->contentInset();
    in.bottom += kHeight;
    scrollView->setContentInset(in);
    scrollView->addSubview(footer);
    scrollView->addObserver(footer);
    // Placed now so it is in position before any scroll callback arrives.
    footer->follow(*scrollView);
    return footer;
}

void RefreshFooter::follow(ScrollView& scroll) {
    // Sits right after the content: content 800 tall gives y 800 to 844, inside the bottom inset
    // added by attach.
    setFrame({0, scroll.contentSize().height, scroll.bounds().width(), kHeight});
}

void RefreshFooter::setState(RefreshState s) {
    state_ = s;
    switch (s) {
    case RefreshState::Idle:
    case RefreshState::Pulling: label_->setText("上拉加载更多"); break;
    case RefreshState::Refreshing: label_->setText("正在加载..."); break;
    case RefreshState::NoMoreData: label_->setText("没有更多数据了"); break;
    }
    if (s == RefreshState::Refreshing) spinner_->startAnimating();
    else spinner_->stopAnimating();
    setNeedsLayout();
}

void RefreshFooter::layoutSubviews() {
    double w = bounds().width(), h = bounds().height();
    gfx::Size t = label_->sizeThatFits({});
    label_->setFrame({(w - t.width) / 2, 0, t.width, h});
    // Spinner 30 points left of the centred text: width 320 and text 100 wide give label x 110 and
    // spinner x 80.
    spinner_->setFrame({(w - t.width) / 2 - 30, (h - 20) / 2, 20, 20});
}

void RefreshFooter::scrollViewWillBeginDragging(ScrollView& scroll) { dragStart_ = scroll.contentOffset().y; }

void RefreshFooter::scrollViewDidEndDragging(ScrollView& scroll, bool) {
    follow(scroll);
    // Only an Idle footer reacts, and only to an upward drag, meaning the offset grew since the
    // drag began.
    if (state_ != RefreshState::Idle || scroll.contentOffset().y <= dragStart_) return;
    double shownBottom = scroll.contentOffset().y + scroll.bounds().height();
    // Fires when the visible bottom reaches the footer's bottom within a point: footer 800 to 844,
    // height 444, offset 400 gives 844.
    if (shownBottom >= frame().maxY() - 1) beginRefreshing();
}

void RefreshFooter::scrollViewDidChangeContentSize(ScrollView& scroll) { follow(scroll); }

bool RefreshFooter::handleTap(gfx::Point) {
    if (state_ == RefreshState::Idle) beginRefreshing();
    return true;
}

void RefreshFooter::beginRefreshing() {
    if (state_ == RefreshState::Refreshing || state_ == RefreshState::NoMoreData) return;
    // Keeps the footer alive while action runs, even if action detaches it.
    auto keep = sharedSelf();
    setState(RefreshState::Refreshing);
    if (action) action();
}

void RefreshFooter::endRefreshing() {
    // A footer in NoMoreData stays there until resetNoMoreData.
    if (state_ == RefreshState::Refreshing) setState(RefreshState::Idle);
}

void RefreshFooter::endRefreshingWithNoMoreData() { setState(RefreshState::NoMoreData); }

void RefreshFooter::resetNoMoreData() {
    if (state_ == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

}  // namespace ui
