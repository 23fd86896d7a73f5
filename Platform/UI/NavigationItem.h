/*
 * Holds a screen's bar content: title or title view, left and right item lists, a back item and
 * whether the back button hides. Every setter calls onChange afterwards, so the bar listening on
 * the item can refresh. The single-item accessors are views over the lists.
 */
#pragma once
// What a screen shows in the navigation bar while it is on top.

#include <functional>
#include <vector>

#include "Platform/UI/BarButtonItem.h"

namespace ui {

class NavigationItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(const std::string& t) { title_ = t; changed(); }
    std::shared_ptr<View> titleView() const { return titleView_; }
    void setTitleView(const std::shared_ptr<View>& v) { titleView_ = v; changed(); }

    // The single left item is the list's first, or null when the list is empty.
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    // A null item clears the list rather than storing null. Setting one item drops any others.
    void setLeftBarButtonItem(const std::shared_ptr<BarButtonItem>& item) { setLeftBarButtonItems(item ? std::vector{item} : std::vector<std::shared_ptr<BarButtonItem>>{}); }
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    // A nonempty left list also stops NavigationController's edge swipe from popping this screen.
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) { left_ = std::move(items); changed(); }

    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    // This works like the left setter: null clears the list and one item replaces all.
    void setRightBarButtonItem(const std::shared_ptr<BarButtonItem>& item) { setRightBarButtonItems(item ? std::vector{item} : std::vector<std::shared_ptr<BarButtonItem>>{}); }
    // First item at the right edge, the next to its left.
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) { right_ = std::move(items); changed(); }

    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool h) { hidesBack_ = h; changed(); }
    std::shared_ptr<BarButtonItem> backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(const std::shared_ptr<BarButtonItem>& item) { back_ = item; changed(); }

    // The navigation bar showing this item listens here.
    std::function<void()> onChange;

private:
    // The setters do not compare old and new values, so onChange fires even when nothing changed.
    // Nothing happens without a listener.
    void changed() {
        if (onChange) onChange();
    }
    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_, right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBack_ = false;
};

}  // namespace ui
