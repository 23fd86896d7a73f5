/*
 * Shows the bound number from the "apMobile" default and unbinds it with an SMS code. doGetCode
 * greys the code button, and requestCode posts getMobileCheckCode for the stored number.
 * codeAnswered or the failure handler clears codeInFlight_ and turns the button green again when
 * no code was sent. doUnbundPhone posts mobileUnbind with the account id, the token and the typed
 * code. The static storeUnbinding acts on the reply even after the screen has gone; a live screen
 * then clears unbindInFlight_ and pops on success. The two in-flight flags keep a second tap from
 * sending a second request.
 */
#include "Classes/Account/BindPhoneViewController.h"

#include "Classes/Account/CodeButton.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {

void toast(const std::string& text) { Common::showHUDWithTitle(text, gfx::Image(), 0, 1); }

}  // namespace

void BindPhoneViewController::viewDidLoad() {
    // Every target and the field delegate need the screen's own shared_ptr, so the controller must
    // be owned by a shared_ptr before its view loads.
    auto self = std::static_pointer_cast<BindPhoneViewController>(shared_from_this());
    const double width = ui::Screen::size().width;
    view()->setBackgroundColor(gfx::Color::whiteColor());
    setTitle("绑定手机");
    navigationItem().setTitleView(Common::doMyNavigation("绑定手机"));
    dataManager = &DataManager::sharedManager();
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(self, &BindPhoneViewController::singleTap);
    view()->addGestureRecognizer(tap);

    auto caption = ui::Label::create({{(width - 180) / 2, 104}, {180, 25}});
    caption->setText("您已绑定的手机");
    caption->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(caption);

    // The number label is laid over the framed image. Both are centred, and the label starts 13
    // points below the image's top, so the 21-point label sits inside the 50-point frame.
    auto frame = ui::ImageView::create({{(width - 180) / 2, caption->frame().maxY() + 20}, {180, 50}});
    frame->setImage(gfx::Image::named("TCbg_imageV.png"));
    view()->addSubview(frame);
    auto number = ui::Label::create({{(width - 120) / 2, frame->frame().minY() + 13}, {120, 21}});
    number->setText(fnd::UserDefaults::standard().stringForKey("apMobile"));
    number->setTextAlignment(ui::TextAlignment::Center);
    number->setTextColor(gfx::Color::rgb255(0, 160, 75));
    view()->addSubview(number);

    auto strip = ui::View::create({{5, frame->frame().maxY() + 30}, {width - 10, 40}});
    strip->setBackgroundColor(gfx::Color::rgb255(240, 240, 240));
    view()->addSubview(strip);
    auto codeLabel = ui::Label::create({{0, 0}, {45, 40}});
    codeLabel->setText("验证码:");
    codeLabel->setFont(gfx::Font::system(13));
    strip->addSubview(codeLabel);
    // The code button sits 80 points in from the strip's right edge. The field fills the room
    // between the 45-point caption and the button, less a 5-point gap. For example, a 365-point
    // strip puts the button at 285 and makes the field 235 wide.
    codeBtn = CodeButton::make({strip->frame().width() - 80, 8}, CodeButton::kGreen);
    codeBtn->addTarget(self, &BindPhoneViewController::doGetCode, ui::ControlEvent::TouchUpInside);
    phoneTF = ui::TextField::create({{45, 0}, {codeBtn->frame().minX() - 45 - 5, 40}});
    phoneTF->setPlaceholder("请输入短信收到的验证码");
    phoneTF->setFont(gfx::Font::system(13));
    phoneTF->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    strip->addSubview(phoneTF);
    strip->addSubview(codeBtn);

    auto unbind = ui::Button::create({{0, 0}, {60, 20}});
    unbind->setTitle("解绑手机");
    unbind->setTitleColor(gfx::Color::whiteColor());
    unbind->titleLabel()->setFont(gfx::Font::system(14));
    unbind->addTarget(self, &BindPhoneViewController::doUnbundPhone, ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(unbind));
}

void BindPhoneViewController::singleTap() { phoneTF->resignFirstResponder(); }

void BindPhoneViewController::doGetCode() {
    codeBtn->setBackgroundColor(CodeButton::kGrey);
    requestCode();
}

void BindPhoneViewController::requestCode() {
    // While a code request is pending, further requests are dropped.
    if (codeInFlight_) return;
    if (!Common::GetNetWorkStateShowHUDWithTitle()) return;
    codeInFlight_ = true;
    TCHttpTool::POST(
        dataManager->hostURL + "getMobileCheckCode",
        net::FormFields{{"mobile", fnd::UserDefaults::standard().stringForKey("apMobile")}},
        [weak = weakSelf<BindPhoneViewController>()](const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->codeAnswered(reply);
        },
        [weak = weakSelf<BindPhoneViewController>()](const net::Error&) {
            // The HUD is dismissed even when the screen has gone. Only a live screen clears its
            // flag and turns the button green again.
            Common::dismissGlobalHUD();
            if (auto self = weak.lock()) {
                self->codeInFlight_ = false;
                self->codeBtn->setBackgroundColor(CodeButton::kGreen);
            }
        });
    Common::showHUDWithTitle("加载中...");
}

void BindPhoneViewController::codeAnswered(const nlohmann::json& reply) {
    // After a success the button stays grey; only a refusal turns it green so the user can ask
    // again.
    codeInFlight_ = false;
    if (TCHttpTool::succeeded(reply)) {
        toast("发送成功");
        return;
    }
    toast(fnd::json::text(reply, "msg"));
    codeBtn->setBackgroundColor(CodeButton::kGreen);
}

void BindPhoneViewController::doUnbundPhone() {
    if (unbindInFlight_) return;
    if (!Common::GetNetWorkStateShowHUDWithTitle()) return;
    auto& defaults = fnd::UserDefaults::standard();
    // The typed code goes out together with the account id and token read from the defaults.
    net::FormFields form{{"accountId", defaults.stringForKey("aId")},
                         {"accountToken", defaults.stringForKey("aToken")},
                         {"code", phoneTF->text()},
                         {"clientType", "2"}};
    unbindInFlight_ = true;
    TCHttpTool::POST(
        dataManager->hostURL + "mobileUnbind", form,
        [weak = weakSelf<BindPhoneViewController>()](const nlohmann::json& reply) {
            Common::dismissGlobalHUD();
            // The server has dropped the phone: the device forgets it even when the user has
            // already gone back.
            const bool unbound = storeUnbinding(reply);
            toast(unbound ? "解绑成功" : fnd::json::text(reply, "msg"));
            // The toast above is shown either way. Only a live screen needs its flag cleared and
            // can be popped.
            auto self = weak.lock();
            if (!self) return;
            self->unbindInFlight_ = false;
            if (!unbound) return;
            if (auto nav = self->navigationController()) nav->popViewController(true);
        },
        [weak = weakSelf<BindPhoneViewController>()](const net::Error&) {
            // A transport failure only shows a toast; the stored phone is kept.
            if (auto self = weak.lock()) self->unbindInFlight_ = false;
            toast("解绑失败");
        });
    Common::showHUDWithTitle("加载中...");
}

bool BindPhoneViewController::storeUnbinding(const nlohmann::json& reply) {
    // A refusal changes nothing on the device, and the caller shows the server's msg instead.
    if (!TCHttpTool::succeeded(reply)) return false;
    auto& defaults = fnd::UserDefaults::standard();
    defaults.removeObjectForKey("apMobile");
    defaults.synchronize();
    // The flag is raised together with the removal, so it is set only when the phone was really
    // forgotten.
    DataManager::sharedManager().userChangeReload = true;
    return true;
}
