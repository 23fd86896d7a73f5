/*
 * Builds a fixed 300 by 120 point panel: a background picture, the code field on the top row with
 * the send button beside it, and the release button centred below. The send button, the release
 * button and the field's Return key all call back into this object. It then runs the owner's
 * callbacks. create builds only after make_shared, so the panel is already shared when sharedSelf
 * hands it to the buttons and the field as target and delegate.
 */
#include "Classes/Account/PhoneCodeView.h"

#include "Classes/Account/AccountText.h"
#include "Classes/AppShell/Common.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"

namespace {

// Makes a button with a 14-point system font and Common's background image for the given name. The
// send and release buttons differ only in frame, title, background and title colour.
std::shared_ptr<ui::Button> panelButton(const gfx::Rect& frame, const std::string& title, const std::string& background,
                                        const gfx::Color& titleColor) {
    auto button = ui::Button::create(frame);
    button->setBackgroundImage(Common::doGetBackgroundImg(background));
    button->setTitle(title);
    button->setTitleColor(titleColor);
    button->titleLabel()->setFont(gfx::Font::system(14));
    return button;
}

}  // namespace

PhoneCodeView::PhoneCodeView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<PhoneCodeView> PhoneCodeView::create(const gfx::Rect& frame) {
    auto panel = std::make_shared<PhoneCodeView>(frame);
    panel->build();
    return panel;
}

void PhoneCodeView::build() {
    auto self = sharedSelf<PhoneCodeView>();
    setBackgroundColor(gfx::Color::clear());
    auto background = ui::ImageView::create({{0, 0}, {300, 120}});
    background->setImage(gfx::Image::named("bg_unbind"));
    addSubview(background);

    phoneCodeTextField = InsetsTextField::create({{30, 25}, {150, 35}});
    phoneCodeTextField->setPlaceholder("验证码");
    phoneCodeTextField->setFont(gfx::Font::system(14));
    phoneCodeTextField->setBackgroundColor(gfx::Color::whiteColor());
    phoneCodeTextField->setBorderWidth(1);
    phoneCodeTextField->setBorderColor(gfx::Color::rgb255(193, 193, 193));
    // With the panel as the field's delegate, Return only dismisses the keyboard through
    // textFieldShouldReturn.
    phoneCodeTextField->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    addSubview(phoneCodeTextField);

    auto send = panelButton({{200, 25}, {80, 34}}, "获取验证码", "but_w_140x34", gfx::Color::rgb255(27, 25, 24));
    send->addTarget(self, &PhoneCodeView::sendCodeClicked, ui::ControlEvent::TouchUpInside);
    addSubview(send);
    auto release = panelButton({{90, 75}, {120, 34}}, "解除绑定", "but_140x34", gfx::Color::whiteColor());
    release->addTarget(self, &PhoneCodeView::unbundPhoneClicked, ui::ControlEvent::TouchUpInside);
    addSubview(release);
}

void PhoneCodeView::sendCodeClicked() {
    // When the owner has set no callback, the tap does nothing.
    if (phoneCodeBlock) phoneCodeBlock();
}

void PhoneCodeView::unbundPhoneClicked() {
    // A code made only of blanks counts as empty. The message shows and the release callback is
    // not run.
    if (AccountText::trimBlanks(phoneCodeTextField->text()).empty()) {
        Common::showHUDWithTitle("验证码不能为空", gfx::Image(), 0, 1);
        return;
    }
    if (unBundPhoneBlock) unBundPhoneBlock();
}

bool PhoneCodeView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
