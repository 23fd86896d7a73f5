/*
 * Binds a phone to the signed-in account. The code button asks the server to send an SMS code to
 * the typed number, and "完成" sends the account keys from user defaults with the number and code.
 * Each request has its own in-flight flag, so repeated taps are dropped while it runs. Replies
 * hold the screen weakly, and a successful bind is stored through the static storeBinding even
 * after the screen has closed.
 */
#include "Classes/Account/UnBindPhoneViewController.h"

#include "Classes/Account/AccountText.h"
#include "Classes/Account/CodeButton.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {

void toast(const std::string& text) { Common::showHUDWithTitle(text, gfx::Image(), 0, 1); }

}  // namespace

void UnBindPhoneViewController::viewDidLoad() {
    auto self = std::static_pointer_cast<UnBindPhoneViewController>(shared_from_this());
    const double width = ui::Screen::size().width;
    view()->setBackgroundColor(gfx::Color::whiteColor());
    setTitle("绑定手机");
    // The title view from Common takes the bar's title place, beside the plain title set just
    // above.
    navigationItem().setTitleView(Common::doMyNavigation("绑定手机"));
    _dataManager = &DataManager::sharedManager();

    auto done = ui::Button::create({{0, 0}, {40, 20}});
    done->setTitle("完成");
    done->setTitleColor(gfx::Color::whiteColor());
    done->titleLabel()->setFont(gfx::Font::system(15));
    done->addTarget(self, &UnBindPhoneViewController::rightButtonAction, ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(done));

    // The grey backdrop covers the whole screen, and a tap on it closes either keyboard through
    // singleTap.
    _bgView = ui::View::create({{0, 0}, ui::Screen::size()});
    _bgView->setBackgroundColor(gfx::Color::rgb255(240, 240, 240));
    view()->addSubview(_bgView);
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(self, &UnBindPhoneViewController::singleTap);
    _bgView->addGestureRecognizer(tap);

    _phoneTextField = addRow(104, "手机号");
    // The code button is placed in the phone row at width - 85, right of the field.
    codeBtn = CodeButton::make({width - 85, 8}, CodeButton::kGreen);
    codeBtn->addTarget(self, &UnBindPhoneViewController::doGetCode, ui::ControlEvent::TouchUpInside);
    _phoneTextField->superview()->addSubview(codeBtn);
    // The code row starts 20 points below the phone row's 40-point strip: 104 + 40 + 20 = 164.
    _codeTextField = addRow(104 + 40 + 20, "验证码");
}

std::shared_ptr<ui::TextField> UnBindPhoneViewController::addRow(double top, const std::string& name) {
    auto strip = ui::View::create({{0, top}, {ui::Screen::size().width, 40}});
    strip->setBackgroundColor(gfx::Color::whiteColor());
    _bgView->addSubview(strip);
    auto label = ui::Label::create({{5, 5}, {50, 30}});
    label->setText(name);
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setFont(gfx::Font::system(15));
    strip->addSubview(label);
    // The field starts 5 points right of the label. The label's maxX is 55, so the field spans x
    // 60 to 240.
    auto field = ui::TextField::create({{label->frame().maxX() + 5, 10}, {180, 21}});
    field->setPlaceholder(name);
    field->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    strip->addSubview(field);
    return field;
}

void UnBindPhoneViewController::singleTap() {
    _phoneTextField->resignFirstResponder();
    _codeTextField->resignFirstResponder();
}

bool UnBindPhoneViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void UnBindPhoneViewController::doGetCode() {
    // The button turns grey on every tap, even when a check below stops. Only a failed or refused
    // request turns it green again.
    codeBtn->setBackgroundColor(CodeButton::kGrey);
    if (AccountText::trimBlanks(_phoneTextField->text()).empty()) return toast("手机号不能为空");
    if (codeInFlight_) return;
    // Stops here when Common reports no network.
    if (!Common::GetNetWorkStateShowHUDWithTitle()) return;
    codeInFlight_ = true;
    TCHttpTool::POST(
        _dataManager->hostURL + "getMobileCheckCode", net::FormFields{{"mobile", _phoneTextField->text()}},
        [weak = weakSelf<UnBindPhoneViewController>()](const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->codeAnswered(reply);
        },
        [weak = weakSelf<UnBindPhoneViewController>()](const net::Error&) {
            // The message shows even when the screen has gone; the flag and colour are reset only
            // on a live screen.
            toast("发送失败");
            if (auto self = weak.lock()) {
                self->codeInFlight_ = false;
                self->codeBtn->setBackgroundColor(CodeButton::kGreen);
            }
        });
}

void UnBindPhoneViewController::codeAnswered(const nlohmann::json& reply) {
    codeInFlight_ = false;
    if (TCHttpTool::succeeded(reply)) {
        // A success leaves the button grey and starts no countdown.
        toast("发送成功");
        return;
    }
    toast(fnd::json::text(reply, "msg"));
    codeBtn->setBackgroundColor(CodeButton::kGreen);
}

void UnBindPhoneViewController::rightButtonAction() {
    if (AccountText::trimBlanks(_phoneTextField->text()).empty()) return toast("手机号不能为空");
    if (AccountText::trimBlanks(_codeTextField->text()).empty()) return toast("验证码不能为空");
    if (bindInFlight_) return;
    if (!Common::GetNetWorkStateShowHUDWithTitle()) return;
    auto& defaults = fnd::UserDefaults::standard();
    // The untrimmed number is captured by value for the reply, so storeBinding keeps exactly what
    // was sent.
    const std::string mobile = _phoneTextField->text();
    net::FormFields form{{"accountId", defaults.stringForKey("aId")},
                         {"accountToken", defaults.stringForKey("aToken")},
                         {"mobile", mobile},
                         {"code", _codeTextField->text()},
                         {"clientType", 2}};
    bindInFlight_ = true;
    TCHttpTool::POST(
        _dataManager->hostURL + "mobileBind", form,
        [weak = weakSelf<UnBindPhoneViewController>(), mobile](const nlohmann::json& reply) {
            // The server has bound the phone: the device keeps it even when the user has
            // already gone back.
            const bool bound = storeBinding(reply, mobile);
            // The message shows whether or not the screen is still alive.
            toast(bound ? "绑定成功" : fnd::json::text(reply, "msg"));
            auto self = weak.lock();
            if (!self) return;
            self->bindInFlight_ = false;
            // A refusal keeps the screen open with the typed values.
            if (!bound) return;
            if (auto nav = self->navigationController()) nav->popViewController(true);
        },
        [weak = weakSelf<UnBindPhoneViewController>()](const net::Error&) {
            if (auto self = weak.lock()) self->bindInFlight_ = false;
            toast("绑定失败");
        });
}

bool UnBindPhoneViewController::storeBinding(const nlohmann::json& reply, const std::string& mobile) {
    if (!TCHttpTool::succeeded(reply)) return false;
    // Runs only for a successful reply: the reload flag is set, then the number is stored, then
    // synchronize runs.
    DataManager::sharedManager().userChangeReload = true;
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setString(mobile, "apMobile");
    defaults.synchronize();
    return true;
}
