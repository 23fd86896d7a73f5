#pragma once
// A view whose bounds origin is the content offset. Lists and pickers subclass it.

#include "Platform/UI/View.h"

namespace ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// Helpers attached to a scroll view besides its delegate (pull-to-refresh, load-more) hear the
// same calls, and also when the content size changes.
class ScrollViewObserver : public ScrollViewDelegate {
public:
    virtual void scrollViewDidChangeContentSize(ScrollView&) {}
};

class ScrollView : public View {
public:
    explicit ScrollView(const gfx::Rect& frame = {});
    static std::shared_ptr<ScrollView> create(const gfx::Rect& frame = {});
    std::string className() const override { return "ScrollView"; }

    gfx::Size contentSize() const { return contentSize_; }
    virtual void setContentSize(gfx::Size s);
    gfx::Point contentOffset() const { return bounds().origin; }
    // Moves the content and tells the delegate; animated: the scrolling-animation end is
    // reported on the main loop after 0.3 s.
    void setContentOffset(gfx::Point offset, bool animated = false);
    const gfx::EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const gfx::EdgeInsets& e) { contentInset_ = e; }
    // The offsets the content may rest at.
    gfx::Point minimumOffset() const;
    gfx::Point maximumOffset() const;
    void scrollRectToVisible(const gfx::Rect& rect, bool animated);

    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool p) { paging_ = p; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e) { scrollEnabled_ = e; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool scrollsToTop = true;

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ScrollViewDelegate>& d) { delegate_ = d; }
    // Held weakly; told after the delegate.
    void addObserver(const std::shared_ptr<ScrollViewObserver>& observer) { observers_.push_back(observer); }
    void removeObserver(const ScrollViewObserver* observer);

    // A finger on the content, step by step (the simulator's mouse): beginDragging tells
    // will-begin-dragging; dragTo moves the content offset by `delta` from where it was when
    // the finger went down (past the edges only when the view bounces) and tells did-scroll;
    // endDragging tells did-end-dragging, then the content settles (onto a page when paging)
    // with did-end-decelerating when it had to move.
    void beginDragging();
    void dragTo(gfx::Point delta);
    void endDragging();
    // The three at once: a drag by `delta` that lets go (test driver).
    void drag(gfx::Point delta);
    bool isDragging() const { return dragging_; }

protected:
    virtual void didScroll();

private:
    gfx::Point clamped(gfx::Point p) const;
    gfx::Point restingOffset(gfx::Point p) const;  // clamped, and onto a page when paging
    // Tells the delegate, then every observer still alive.
    template <class F>
    void tell(F call);
    gfx::Size contentSize_;
    gfx::EdgeInsets contentInset_;
    bool paging_ = false;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool dragging_ = false;
    gfx::Point dragStart_;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::vector<std::weak_ptr<ScrollViewObserver>> observers_;
};

}  // namespace ui
