/*
 * Buttons are recorded by addButton. Each showInWindow rebuilds the white box and one button per
 * title, lets the subclass fill the box, then adds the panel to the host. A tap goes through
 * dismissWithClickedButtonIndex, which removes the panel, runs the matching handler, then calls
 * the subclass's report.
 */
#include "Platform/UI/ModalPanel.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"

namespace ui {

ModalPanel::ModalPanel() : View(Screen::bounds()) { setBackgroundColor(gfx::Color::black().withAlpha(0.4)); }

size_t ModalPanel::addButton(const std::string& title, std::function<void()> handler) {
    buttonTitles_.push_back(title);
    handlers_.push_back(std::move(handler));
    return buttonTitles_.size() - 1;
}

void ModalPanel::showInWindow(const std::shared_ptr<View>& host) {
    // A null host falls back to the key window. With neither, nothing is shown.
    std::shared_ptr<View> target = host ? host : std::static_pointer_cast<View>(Application::shared().keyWindow());
    if (!target) return;
    // Iterates over a copy because removal changes the list. Clearing first keeps repeated shows
    // from stacking boxes and buttons.
    for (auto sub : std::vector(subviews())) sub->removeFromSuperview();
    buttons_.clear();
    setFrame(target->bounds());
    box_ = View::create();
    box_->setBackgroundColor(gfx::Color::whiteColor());
    box_->setCornerRadius(8);
    addSubview(box_);
    for (size_t i = 0; i < buttonTitles_.size(); ++i) {
        auto b = Button::create(ButtonType::System);
        b->setTitle(buttonTitles_[i]);
        b->setTag(int(i));
        // The capture is weak because the panel owns its buttons and their actions, and a strong
        // capture would keep the panel alive.
        std::weak_ptr<ModalPanel> weak = std::static_pointer_cast<ModalPanel>(shared_from_this());
        b->addAction([weak, i](Control&) {
            if (auto self = weak.lock()) self->dismissWithClickedButtonIndex(int(i));
        }, ControlEvent::TouchUpInside);
        buttons_.push_back(b);
    }
    buildContent(*box_);
    target->addSubview(shared_from_this());
}

void ModalPanel::dismissWithClickedButtonIndex(int index, bool) {
    // Holds the panel alive while it leaves its superview, so the handler and report still run on
    // a live object.
    auto keep = shared_from_this();
    removeFromSuperview();
    // An out-of-range index, such as the default cancel index of -1, runs no handler but is still
    // reported.
    if (index >= 0 && size_t(index) < handlers_.size() && handlers_[index]) handlers_[index]();
    report(index);
}

}  // namespace ui
