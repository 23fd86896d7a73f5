/*
 * Turns item names into rows of 44-point-high buttons, each tagged with its index, and passes a
 * tap to the weak delegate as that tag; with no delegate left a tap does nothing.
 */
#include "Classes/AppShell/SCPopView1.h"

#include "Platform/Graphics/Font.h"
#include "Platform/UI/Screen.h"

namespace {
constexpr double kStandardFontSize = 14;
}

void SCPopView1::setItemNames(const std::vector<std::string>& names) {
    itemNames_ = names;
    std::vector<double> widths;
    for (const auto& name : names)
        widths.push_back(gfx::measureText(name, gfx::Font::system(kStandardFontSize)).width + 40);

    const double screenWidth = ui::Screen::size().width;
    double x = 0, y = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        auto button = ui::Button::create({{x, y}, {widths[i], 44}});
        button->setTag(static_cast<int>(i));
        button->setTitle(names[i]);
        button->setTitleColor(gfx::Color::black());
        button->addTarget(sharedSelf<SCPopView1>(), &SCPopView1::itemPressed, ui::ControlEvent::TouchUpInside);
        addSubview(button);
        // The last button never starts a new row.
        if (i + 1 < names.size() && x + widths[i] + widths[i + 1] >= screenWidth) {
            x = 0;
            y += 44;
        } else {
            x += widths[i];
        }
    }
}

void SCPopView1::itemPressed(ui::Button& button) {
    if (auto d = delegate.lock()) d->itemPressedWithIndex(button.tag());
}
