/*
 * Describes a navigation-bar item made by one of three factories, each returning a shared item
 * with only the given title, image or custom view set. Its action is kept in a target-action list
 * under the single event key 1u. setTarget and setAction replace whatever was there, and
 * sendAction fires it only while the item is enabled.
 */
#pragma once
// An item of a navigation bar: a title or an image with a target-action, or a custom view.

#include <memory>
#include <string>

#include "Platform/Graphics/Image.h"
#include "Platform/UI/TargetAction.h"
#include "Platform/UI/View.h"

namespace ui {

enum class BarButtonItemStyle { Plain, Bordered, Done };

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    BarButtonItem() = default;
    static std::shared_ptr<BarButtonItem> withCustomView(const std::shared_ptr<View>& view);
    static std::shared_ptr<BarButtonItem> withTitle(const std::string& title,
                                                    BarButtonItemStyle style = BarButtonItemStyle::Plain);
    static std::shared_ptr<BarButtonItem> withImage(const gfx::Image& image,
                                                    BarButtonItemStyle style = BarButtonItemStyle::Plain);

    std::string title;
    gfx::Image image;
    BarButtonItemStyle style = BarButtonItemStyle::Plain;
    bool enabled = true;
    int tag = 0;
    std::shared_ptr<View> customView;

    template <class T, class M>
    void setTarget(const std::shared_ptr<T>& target, M method) {
        // The list is emptied first, so a later setTarget or setAction replaces the earlier action
        // instead of adding to it.
        actions_ = {};
        actions_.add(target, method, 1u);
    }
    void setAction(std::function<void(BarButtonItem&)> fn) {
        actions_ = {};
        actions_.add(std::move(fn), 1u);
    }
    // Checks only key 1u, the key both setters register under.
    bool hasAction() const { return actions_.count(1u) > 0; }
    // The tap on the item's button (not sent for custom views, which handle their own taps).
    void sendAction() {
        // Keeps the item alive through the call, in case an action drops the last other owner.
        // shared_from_this needs the item to be owned by a shared_ptr, which the factories
        // provide.
        auto keep = shared_from_this();
        if (enabled) actions_.send(*this, 1u);
    }

private:
    TargetActionList<BarButtonItem> actions_;
};

// Only the custom view is set; title, image, style and tag keep their defaults.
inline std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(const std::shared_ptr<View>& view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView = view;
    return item;
}

inline std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const std::string& title, BarButtonItemStyle style) {
    auto item = std::make_shared<BarButtonItem>();
    item->title = title;
    item->style = style;
    return item;
}

inline std::shared_ptr<BarButtonItem> BarButtonItem::withImage(const gfx::Image& image, BarButtonItemStyle style) {
    auto item = std::make_shared<BarButtonItem>();
    item->image = image;
    item->style = style;
    return item;
}

}  // namespace ui
