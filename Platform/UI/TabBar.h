#pragma once
// The bar of tabs at the bottom: one button per screen's tab item.

#include <functional>

#include "Platform/UI/TabBarButton.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/View.h"

namespace ui {

class TabBar : public View {
public:
    explicit TabBar(const gfx::Rect& frame = {});
    std::string className() const override { return "TabBar"; }

    const gfx::Color& barTintColor() const { return barTint_; }
    void setBarTintColor(const gfx::Color& c) { barTint_ = c; setBackgroundColor(c); }
    const gfx::Image& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(const gfx::Image& i) { backgroundImage_ = i; }
    gfx::Font titleFont = gfx::Font::system(10);

    // The items (held by their screens) and the selected one; rebuilt on every change.
    void setItems(std::vector<const TabBarItem*> items, int selected);
    size_t itemCount() const { return buttons_.size(); }
    // The button of tab i: its title label shows the title in the state's colour, its image
    // view the image (the selected image on the selected tab).
    std::shared_ptr<TabBarButton> buttonAt(size_t i) const { return i < buttons_.size() ? buttons_[i] : nullptr; }
    std::function<void(size_t)> onSelect;

    void layoutSubviews() override;

private:
    gfx::Color barTint_ = gfx::Color::rgb255(247, 247, 247);
    gfx::Image backgroundImage_;
    std::vector<std::shared_ptr<TabBarButton>> buttons_;
};

}  // namespace ui
