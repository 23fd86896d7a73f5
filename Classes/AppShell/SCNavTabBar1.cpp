/*
 * Lays out the paging container's title bar. buildBar() makes the scroll strip and, when asked, a
 * 44-point arrow at the right end. updateData() turns `itemTitles` into a three-column button grid
 * and builds the grey line and underline once. setCurrentItemIndex() scrolls the strip to the
 * current item and moves the underline to `linlo`. Button taps and menu picks reach the delegate
 * as indices.
 */
#include "Classes/AppShell/SCNavTabBar1.h"

#include "Platform/Graphics/Font.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {
constexpr double kStandardFontSize = 14;
// The arrow is a 44 × 44 square, and its width is taken out of the strip.
constexpr double kArrowWidth = 44;
}  // namespace

// buildBar() runs only once the bar is owned by the shared pointer, because it passes sharedSelf()
// as the arrow tap's target.
std::shared_ptr<SCNavTabBar1> SCNavTabBar1::create(const gfx::Rect& frame, bool showArrowButton) {
    auto bar = std::make_shared<SCNavTabBar1>(frame, showArrowButton);
    bar->buildBar();
    return bar;
}

SCNavTabBar1::SCNavTabBar1(const gfx::Rect& frame, bool showArrowButton)
    : ui::View(frame), showArrowButton_(showArrowButton) {
    arrowImage = gfx::Image::named("SCNavTabBar.bundle/arrow.png");
}

void SCNavTabBar1::buildBar() {
    const double screenWidth = ui::Screen::size().width;
    // With the arrow on a 320-point screen the strip is 276 wide and the arrow sits at x 276.
    availableWidth_ = showArrowButton_ ? screenWidth - kArrowWidth : screenWidth;
    if (showArrowButton_) {
        arrowButton_ = ui::ImageView::create({{availableWidth_, 0}, {kArrowWidth, kArrowWidth}});
        arrowButton_->setImage(gfx::Image::named("SCNavTabBar.bundle/arrow.png"));
        arrowButton_->setUserInteractionEnabled(true);
        auto tap = ui::TapGestureRecognizer::create();
        tap->addTarget(sharedSelf<SCNavTabBar1>(), &SCNavTabBar1::functionButtonPressed);
        arrowButton_->addGestureRecognizer(tap);
        addSubview(arrowButton_);
    }
    navgationTabBar_ = ui::ScrollView::create({{0, 0}, {availableWidth_, 44}});
    navgationTabBar_->setBackgroundColor(gfx::Color::whiteColor());
    navgationTabBar_->showsHorizontalScrollIndicator = false;
    addSubview(navgationTabBar_);
}

// Titles are measured with 40 points of padding each. With no titles it returns before touching
// the old buttons, so they stay.
void SCNavTabBar1::updateData() {
    if (arrowButton_) arrowButton_->setBackgroundColor(backgroundColor());
    itemsWidth_.clear();
    for (const auto& title : itemTitles)
        itemsWidth_.push_back(gfx::measureText(title, gfx::Font::system(kStandardFontSize)).width + 40);
    if (itemTitles.empty()) return;

    for (auto& item : items_) item->removeFromSuperview();
    items_.clear();
    const double third = ui::Screen::size().width / 3;
    double contentWidth = 0;
    for (size_t i = 0; i < itemTitles.size(); ++i) {
        // Buttons take a third of the screen in rows 41 points apart. The fifth title (i = 4) goes
        // in column 1, row 1, at x = third and y = 42.
        auto button = ui::Button::create({{(i % 3) * third, (i / 3) * 41.0 + 1}, {third, 40}});
        button->setTitle(itemTitles[i]);
        button->setTitleColor(gfx::Color::black());
        button->addTarget(sharedSelf<SCNavTabBar1>(), &SCNavTabBar1::itemPressed, ui::ControlEvent::TouchUpInside);
        navgationTabBar_->addSubview(button);
        items_.push_back(button);
        // The strip's content width is the sum of the measured title widths, not the width of the
        // grid.
        contentWidth += itemsWidth_[i];
    }
    navgationTabBar_->setContentSize({contentWidth, 0});
    showLineWithButtonWidth(third);
}

void SCNavTabBar1::showLineWithButtonWidth(double width) {
    const double screenWidth = ui::Screen::size().width;
    // `built_` makes the grey line and underline once. Later calls only raise the underline above
    // the rebuilt buttons.
    if (!built_) {
        auto grey = ui::View::create({{0, 42}, {screenWidth, 2}});
        grey->setBackgroundColor(gfx::Color::rgb255(230, 230, 230));
        navgationTabBar_->addSubview(grey);
        line_ = ui::View::create({{0, 42}, {width, 2}});
        line_->setBackgroundColor(gfx::Color::rgb(0.156, 0.692, 0.84));
        navgationTabBar_->addSubview(line_);
        built_ = true;
    }
    navgationTabBar_->bringSubviewToFront(line_);
}

void SCNavTabBar1::setCurrentItemIndex(int index) {
    currentItemIndex_ = index;
    if (index >= 0 && static_cast<size_t>(index) < items_.size()) {
        const double edge = items_[index]->frame().maxX();
        // An item past the strip's edge is scrolled into view with 40 extra points unless it is
        // the last one. At 320 with the arrow, the third item ends at 320 and gives an offset of
        // 84, or 44 if it is last.
        if (edge > availableWidth_) {
            const bool last = static_cast<size_t>(index) + 1 == items_.size();
            navgationTabBar_->setContentOffset({edge - availableWidth_ + (last ? 0 : 40), 0}, true);
        } else {
            navgationTabBar_->setContentOffset({0, 0}, true);
        }
    }
    if (!line_) return;
    const double screenWidth = ui::Screen::size().width;
    auto line = line_;
    // The underline follows `linlo`, not `index`. A `linlo` of 2 puts it at 320 × 2 × 0.333 ≈
    // 213.1.
    const double x = screenWidth * linlo * 0.333;
    ui::View::animate(0.2, [line, x, screenWidth] { line->setFrame({{x, 42}, {screenWidth / 3, 2}}); });
}

// The index is found by comparing the tapped button with each stored one.
void SCNavTabBar1::itemPressed(ui::Button& button) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &button)
            if (auto d = delegate.lock()) d->itemDidSelectedWithIndex(static_cast<int>(i));
}

// Only toggles the menu flag; nothing opens here.
void SCNavTabBar1::functionButtonPressed() { popItemMenu_ = !popItemMenu_; }

void SCNavTabBar1::itemPressedWithIndex(int index) {
    popItemMenu_ = !popItemMenu_;
    if (auto d = delegate.lock()) d->itemDidSelectedWithIndex(index);
}
