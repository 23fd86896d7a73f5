#pragma once
// The bar at the top of a navigation stack: the top screen's title (or title view) between
// its left and right items, or a back button.

#include <functional>

#include "Platform/Graphics/Font.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/View.h"

namespace ui {

enum class BarStyle { Default, Black };

class NavigationBar : public View {
public:
    explicit NavigationBar(const gfx::Rect& frame = {});
    ~NavigationBar() override;
    std::string className() const override { return "NavigationBar"; }

    const gfx::Color& barTintColor() const { return barTint_; }
    void setBarTintColor(const gfx::Color& c) { barTint_ = c; setBackgroundColor(c); }
    BarStyle barStyle() const { return barStyle_; }
    // The dark style draws the title white.
    void setBarStyle(BarStyle s);
    const gfx::Color& titleColor() const { return titleColor_; }
    void setTitleColor(const gfx::Color& c) { titleColor_ = c; setNeedsLayout(); }
    const gfx::Font& titleFont() const { return titleFont_; }
    void setTitleFont(const gfx::Font& f) { titleFont_ = f; setNeedsLayout(); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t) { translucent_ = t; }
    const gfx::Image& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(const gfx::Image& i) { backgroundImage_ = i; }

    // The items of the stack, bottom first; the bar shows the last.
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
    // The default back button (a screen below the top, no left item of its own).
    std::shared_ptr<View> backButton() const { return backButton_; }
    std::function<void()> onBack;

    void layoutSubviews() override;

private:
    std::shared_ptr<View> viewFor(const std::shared_ptr<BarButtonItem>& item);
    gfx::Color barTint_ = gfx::Color::rgb255(247, 247, 247);
    BarStyle barStyle_ = BarStyle::Default;
    gfx::Color titleColor_ = gfx::Color::black();
    gfx::Font titleFont_ = gfx::Font::boldSystem(17);
    bool translucent_ = true;
    gfx::Image backgroundImage_;
    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::shared_ptr<View> backButton_;
    std::vector<std::pair<std::weak_ptr<BarButtonItem>, std::shared_ptr<View>>> itemButtons_;
};

}  // namespace ui
