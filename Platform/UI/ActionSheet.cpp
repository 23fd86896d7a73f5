/*
 * Builds an action sheet by adding its buttons in a fixed order: the destructive button, then the
 * others, then cancel. It stacks them as a column at the bottom of its bounds and passes the index
 * of the chosen button to its delegate.
 */
#include "Platform/UI/ActionSheet.h"

#include "Platform/UI/Window.h"

namespace ui {

ActionSheet::ActionSheet(const std::string& title, const std::string& cancelButtonTitle,
                         const std::string& destructiveButtonTitle, const std::vector<std::string>& otherButtonTitles) {
    setTitle(title);
    // For example, destructive "Delete", others {"Share"} and cancel "Cancel" get indices 0, 1 and
    // 2. Without a destructive title, destructiveIndex_ stays -1.
    if (!destructiveButtonTitle.empty()) destructiveIndex_ = int(addButton(destructiveButtonTitle));
    for (auto& t : otherButtonTitles) addButton(t);
    if (!cancelButtonTitle.empty()) setCancelButtonIndex(int(addButton(cancelButtonTitle)));
}

std::shared_ptr<ActionSheet> ActionSheet::create(const std::string& title, const std::string& cancelButtonTitle,
                                                 const std::string& destructiveButtonTitle,
                                                 const std::vector<std::string>& otherButtonTitles) {
    return std::make_shared<ActionSheet>(title, cancelButtonTitle, destructiveButtonTitle, otherButtonTitles);
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    std::shared_ptr<View> host;
    // A null view leaves host null when it is passed to showInWindow.
    if (view) host = view->window();
    showInWindow(host);
}

void ActionSheet::buildContent(View& box) {
    gfx::Rect b = bounds();
    double y = 0;
    if (!title().empty()) {
        auto l = Label::create();
        l->setText(title());
        l->setFont(gfx::Font::system(13));
        l->setTextColor(gfx::Color::gray());
        l->setTextAlignment(TextAlignment::Center);
        l->setFrame({0, 0, b.width() - 16, 44});
        box.addSubview(l);
        y = 44;
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // Cancel, which is added last, is set 8 points apart from the buttons above it.
        if (int(i) == cancelButtonIndex()) y += 8;
        if (int(i) == destructiveIndex_) buttons_[i]->setTitleColor(gfx::Color::red());
        buttons_[i]->setFrame({0, y, b.width() - 16, 57});
        box.addSubview(buttons_[i]);
        y += 57;
    }
    // y is now the column's full height, and the box sits 8 points above the bottom. For example,
    // a title plus two buttons and cancel gives 44 + 8 + 3 × 57 = 223.
    box.setFrame({8, b.height() - y - 8, b.width() - 16, y});
}

void ActionSheet::report(int index) {
    // Holds the sheet alive while the delegate runs, even if the delegate drops its last reference
    // to it.
    auto keep = shared_from_this();
    if (auto d = delegate()) d->actionSheetClickedButtonAtIndex(*this, index);
}

}  // namespace ui
