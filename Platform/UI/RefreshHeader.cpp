/*
 * Pull-to-refresh header placed just above a scroll view's content (y = -kHeight), watching the
 * scroll view as its observer. While the user drags, scrollViewDidScroll switches between Idle and
 * Pulling depending on how far the content is pulled past its top inset. On release, a pull of at
 * least kHeight starts refreshing. beginRefreshing adds kHeight to the top inset so the header
 * stays visible while action runs, and endRefreshing takes it back. The two calls must pair, since
 * each changes the inset once.
 */
#include "Platform/UI/RefreshHeader.h"

namespace ui {

RefreshHeader::RefreshHeader() : View({0, -kHeight, 320, kHeight}) {
    label_ = Label::create();
    label_->setFont(gfx::Font::system(14));
    label_->setTextColor(gfx::Color::rgb255(90, 90, 90));
    label_->setTextAlignment(TextAlignment::Center);
    spinner_ = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
    addSubview(label_);
    addSubview(spinner_);
    setState(RefreshState::Idle);
}

std::shared_ptr<RefreshHeader> RefreshHeader::attach(const std::shared_ptr<ScrollView>& scrollView,
                                                     std::function<void()> action) {
    // Earlier headers are ended while still attached, so scrollView() can find the scroll view and
    // remove any top inset they added.
    for (auto& sub : std::vector(scrollView->subviews()))
        if (auto old = std::dynamic_pointer_cast<RefreshHeader>(sub)) {
            old->endRefreshing();
            scrollView->removeObserver(old.get());
            old->removeFromSuperview();
        }
    auto header = std::make_shared<RefreshHeader>();
    header->action = std::move(action);
    header->setFrame({0, -kHeight, scrollView->bounds().width(), kHeight});
    // Index 0 makes it the first subview drawn, below the others.
    scrollView->insertSubview(header, 0);
    scrollView->addObserver(header);
    return header;
}

// Null once detached; inset changes are then skipped.
std::shared_ptr<ScrollView> RefreshHeader::scrollView() const {
    auto s = superview();
    return std::dynamic_pointer_cast<ScrollView>(s);
}

void RefreshHeader::setState(RefreshState s) {
    state_ = s;
    switch (s) {
    case RefreshState::Idle: label_->setText("下拉可以刷新"); break;
    case RefreshState::Pulling: label_->setText("松开立即刷新"); break;
    case RefreshState::Refreshing: label_->setText("正在刷新..."); break;
    // The header doesn't show this state; the text stays as it was.
    case RefreshState::NoMoreData: break;
    }
    if (s == RefreshState::Refreshing) spinner_->startAnimating();
    else spinner_->stopAnimating();
    setNeedsLayout();
}

void RefreshHeader::layoutSubviews() {
    double w = bounds().width(), h = bounds().height();
    gfx::Size t = label_->sizeThatFits({});
    label_->setFrame({(w - t.width) / 2, 0, t.width, h});
    spinner_->setFrame({(w - t.width) / 2 - 30, (h - 20) / 2, 20, 20});
}

void RefreshHeader::scrollViewDidScroll(ScrollView& scroll) {
    // Re-fits the width whenever the scroll view's width differs.
    if (frame().width() != scroll.bounds().width()) setFrame({0, -kHeight, scroll.bounds().width(), kHeight});
    if (isRefreshing() || !scroll.isDragging()) return;
    // Pull beyond the resting top: inset 64 and offset -130 give 66, at least 54, so Pulling.
    double pulled = -(scroll.contentOffset().y + scroll.contentInset().top);
    setState(pulled >= kHeight ? RefreshState::Pulling : RefreshState::Idle);
}

void RefreshHeader::scrollViewDidEndDragging(ScrollView& scroll, bool) {
    if (isRefreshing()) return;
    double pulled = -(scroll.contentOffset().y + scroll.contentInset().top);
    if (pulled >= kHeight) beginRefreshing();
    else setState(RefreshState::Idle);
}

void RefreshHeader::beginRefreshing() {
    if (isRefreshing()) return;
    // Keeps the header alive while action runs, even if action detaches it.
    auto keep = sharedSelf();
    setState(RefreshState::Refreshing);
    if (auto scroll = scrollView()) {
        gfx::EdgeInsets in = scroll->contentInset();
        in.top += kHeight;
        scroll->setContentInset(in);
        // Snaps to the new rest point unless the user is dragging past it: top inset 0 becomes 54,
        // so offset -20 moves to -54 but a dragged -80 stays.
        if (scroll->contentOffset().y > -in.top || !scroll->isDragging())
            scroll->setContentOffset({scroll->contentOffset().x, -in.top});
    }
    if (action) action();
}

void RefreshHeader::endRefreshing() {
    if (!isRefreshing()) return;
    setState(RefreshState::Idle);
    if (auto scroll = scrollView()) {
        gfx::EdgeInsets in = scroll->contentInset();
        in.top -= kHeight;
        scroll->setContentInset(in);
        // Pulls the content back only if a gap would show: inset back to 0 and offset -54 becomes
        // 0.
        if (scroll->contentOffset().y < -in.top) scroll->setContentOffset({scroll->contentOffset().x, -in.top});
    }
}

}  // namespace ui
