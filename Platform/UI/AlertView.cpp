/*
 * Builds a centred alert 270 points wide, holding the title, the message, any text fields the
 * style asks for, and then the buttons. Buttons sit side by side when there are exactly two and
 * are stacked otherwise. The chosen index goes to the delegate twice, first as clicked and then as
 * dismissed.
 */
#include "Platform/UI/AlertView.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"

namespace ui {

AlertView::AlertView(const std::string& title, const std::string& message, const std::string& cancelButtonTitle,
                     const std::vector<std::string>& otherButtonTitles)
    : message_(message) {
    setTitle(title);
    // Cancel is added first, so when it is given its index is 0 and the other buttons follow from
    // 1.
    if (!cancelButtonTitle.empty()) setCancelButtonIndex(int(addButton(cancelButtonTitle)));
    for (auto& t : otherButtonTitles) addButton(t);
}

std::shared_ptr<AlertView> AlertView::create(const std::string& title, const std::string& message,
                                             const std::string& cancelButtonTitle,
                                             const std::vector<std::string>& otherButtonTitles) {
    return std::make_shared<AlertView>(title, message, cancelButtonTitle, otherButtonTitles);
}

void AlertView::setAlertViewStyle(AlertViewStyle s) {
    style_ = s;
    // Old fields are dropped, so each style change replaces them. Default makes 0 fields,
    // LoginAndPasswordInput makes 2, and the other styles make 1.
    fields_.clear();
    int count = s == AlertViewStyle::Default ? 0 : s == AlertViewStyle::LoginAndPasswordInput ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        auto f = TextField::create();
        f->setBorderStyle(TextFieldBorderStyle::Line);
        f->setFont(gfx::Font::system(13));
        // The field is secure under SecureTextInput, or when it is the second (password) field of
        // LoginAndPasswordInput.
        bool secure = s == AlertViewStyle::SecureTextInput || (s == AlertViewStyle::LoginAndPasswordInput && i == 1);
        f->setSecureTextEntry(secure);
        fields_.push_back(f);
    }
}

void AlertView::show() { showInWindow(nullptr); }

void AlertView::buildContent(View& box) {
    const double width = 270;
    double y = 20;
    auto addLabel = [&](const std::string& text, const gfx::Font& font) {
        if (text.empty()) return;
        auto l = Label::create();
        l->setText(text);
        l->setFont(font);
        l->setNumberOfLines(0);
        l->setTextAlignment(TextAlignment::Center);
        // Labels wrap to 238 points (270 minus a 16-point inset on each side), and the fitted
        // height sets each label's frame.
        gfx::Size s = l->sizeThatFits({width - 32, 0});
        l->setFrame({16, y, width - 32, s.height});
        box.addSubview(l);
        y += s.height + 6;
    };
    addLabel(title(), gfx::Font::boldSystem(17));
    addLabel(message_, gfx::Font::system(13));
    for (auto& f : fields_) {
        f->setFrame({16, y, width - 32, 26});
        box.addSubview(f);
        y += 30;
    }
    y += 10;
    // two buttons side by side, otherwise one under the other
    bool sideBySide = buttons_.size() == 2;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // For example, two buttons sit at x 0 and 135, each 135 wide. Three buttons are stacked at
        // y, y + 44 and y + 88.
        gfx::Rect r = sideBySide ? gfx::Rect{width / 2 * i, y, width / 2, 44} : gfx::Rect{0, y + 44.0 * i, width, 44};
        buttons_[i]->setFrame(r);
        box.addSubview(buttons_[i]);
    }
    // For example, with y = 120 and three stacked buttons, the height is 120 + 132 = 252.
    double height = y + (sideBySide ? 44 : 44.0 * buttons_.size());
    gfx::Rect b = bounds();
    box.setFrame({(b.width() - width) / 2, (b.height() - height) / 2, width, height});
    // The first field takes focus so that typing can start at once.
    if (!fields_.empty()) fields_.front()->becomeFirstResponder();
}

void AlertView::report(int index) {
    // Holds the alert alive while the delegate runs, even if the delegate drops its last reference
    // to it.
    auto keep = shared_from_this();
    if (auto d = delegate()) d->alertViewClickedButtonAtIndex(*this, index);
    // delegate() is fetched again because the weak delegate may have gone during the first call.
    if (auto d = delegate()) d->alertViewDidDismissWithButtonIndex(*this, index);
}

// Scans the key window's direct subviews from the topmost down and returns the first AlertView, or
// null when there is none or no key window.
std::shared_ptr<AlertView> AlertView::visibleAlert() {
    auto w = Application::shared().keyWindow();
    if (!w) return nullptr;
    auto subs = w->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto a = std::dynamic_pointer_cast<AlertView>(*it)) return a;
    return nullptr;
}

}  // namespace ui
