/*
 * Builds the phone-and-code form on a grey background and resets a password in two requests.
 * codeAction trims the phone, getCodeActionWhitPhone posts getMobileCheckCode, and codeAnswered
 * starts the 120-second countdown. submitAction trims both fields and posts findPassword, and
 * submitAnswered closes the screen on success. Each request has its own in-flight flag, cleared by
 * its reply or, while the screen is alive, by its failure. The screen also makes itself the
 * delegate of the shared data manager's netWork object. doNetWorkFinish and doNetWorkFailed answer
 * that object's code and reset reports the same way, except that they do not close the screen.
 */
#include "Classes/Account/ForgetPWViewController.h"

#include "Classes/Account/AccountText.h"
#include "Classes/Account/CodeCountdown.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/NetWork.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {

void toast(const std::string& text) { Common::showHUDWithTitle(text, gfx::Image(), 0, 1); }

}  // namespace

void ForgetPWViewController::viewDidLoad() {
    _dataManager = &DataManager::sharedManager();
    // Reports from that netWork object now come to this screen, and doNetWorkFinish filters them
    // by tag.
    _dataManager->netWork->setDelegate(
        std::static_pointer_cast<NetWorkDelegate>(std::static_pointer_cast<ForgetPWViewController>(shared_from_this())));
    _initViews();
}

void ForgetPWViewController::_initViews() {
    auto self = std::static_pointer_cast<ForgetPWViewController>(shared_from_this());
    const gfx::Size screen = ui::Screen::size();
    setTitle("手机验证");
    view()->setBackgroundColor(gfx::Color::whiteColor());
    auto back = ui::Button::create({{0, 0}, {20, 20}});
    back->setBackgroundImage(gfx::Image::named("blackback_"));
    back->addTarget(self, &ForgetPWViewController::leftBtnClick, ui::ControlEvent::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));

    // The background starts 64 points down and fills the rest of the screen. The rows and the
    // submit button are placed in its coordinates.
    _bgView = ui::View::create({{0, 64}, {screen.width, screen.height - 64}});
    _bgView->setBackgroundColor(gfx::Color::rgb255(240, 240, 240));
    view()->addSubview(_bgView);
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(self, &ForgetPWViewController::singleTap);
    _bgView->addGestureRecognizer(tap);

    auto phoneRow = addRow(40, "手机号", _phoneTextField);
    // The code button is tagged kCodeButtonTag so CodeCountdown can look it up under _bgView. It
    // sits 85 points in from the row's right edge.
    auto codeButton = ui::Button::create({{phoneRow->frame().width() - 85, 8}, {80, 25}});
    codeButton->setBackgroundColor(gfx::Color::red());
    codeButton->setCornerRadius(5);
    codeButton->setClipsToBounds(true);
    codeButton->setTitle("获取验证码");
    codeButton->setTitleColor(gfx::Color::whiteColor());
    codeButton->titleLabel()->setFont(gfx::Font::system(14));
    codeButton->setTag(kCodeButtonTag);
    codeButton->addTarget(self, &ForgetPWViewController::codeAction, ui::ControlEvent::TouchUpInside);
    phoneRow->addSubview(codeButton);
    // Rows are 40 points high with 20 points between them: the phone row at 40 puts the code row
    // at 100 and the submit button at 160.
    auto codeRow = addRow(phoneRow->frame().maxY() + 20, "验证码", _codeTextField);

    auto submit = ui::Button::create({{10, codeRow->frame().maxY() + 20}, {screen.width - 20, 40}});
    submit->setBackgroundColor(gfx::Color::red());
    submit->setCornerRadius(5);
    submit->setClipsToBounds(true);
    submit->setTitle("提交");
    submit->setTitleColor(gfx::Color::whiteColor());
    submit->addTarget(self, &ForgetPWViewController::submitAction, ui::ControlEvent::TouchUpInside);
    _bgView->addSubview(submit);
}

std::shared_ptr<ui::View> ForgetPWViewController::addRow(double top, const std::string& name,
                                                        std::shared_ptr<ui::TextField>& field) {
    auto strip = ui::View::create({{0, top}, {ui::Screen::size().width, 40}});
    strip->setBackgroundColor(gfx::Color::whiteColor());
    _bgView->addSubview(strip);
    auto label = ui::Label::create({{5, 5}, {50, 30}});
    label->setText(name);
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setFont(gfx::Font::system(15));
    strip->addSubview(label);
    field = ui::TextField::create({{label->frame().maxX() + 5, 10}, {180, 21}});
    field->setPlaceholder(name);
    field->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    strip->addSubview(field);
    return strip;
}

void ForgetPWViewController::close() {
    // Inside a navigation controller, the screen asks that controller to dismiss. Otherwise it
    // dismisses itself.
    if (auto nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
}

void ForgetPWViewController::leftBtnClick() { close(); }

void ForgetPWViewController::singleTap() {
    _phoneTextField->resignFirstResponder();
    _codeTextField->resignFirstResponder();
}

bool ForgetPWViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return on the phone field moves focus to the code field; on the code field it only closes
    // the keyboard.
    if (&field == _phoneTextField.get())
        _codeTextField->becomeFirstResponder();
    else
        field.resignFirstResponder();
    return true;
}

void ForgetPWViewController::codeAction() {
    const std::string phone = AccountText::trimBlanks(_phoneTextField->text());
    // A phone made only of blanks counts as empty and is refused before any request.
    if (phone.empty()) return toast("手机号不能为空");
    getCodeActionWhitPhone(phone);
}

void ForgetPWViewController::getCodeActionWhitPhone(const std::string& phone) {
    // While a code request is pending, further taps are dropped.
    if (codeInFlight_) return;
    codeInFlight_ = true;
    TCHttpTool::POST(
        _dataManager->hostURL + "getMobileCheckCode", net::FormFields{{"mobile", phone}},
        [weak = weakSelf<ForgetPWViewController>()](const nlohmann::json& reply) {
            Common::dismissGlobalHUD();
            // The HUD is dismissed even when the screen has gone; only a live screen goes on to
            // codeAnswered.
            if (auto self = weak.lock()) self->codeAnswered(reply);
        },
        [weak = weakSelf<ForgetPWViewController>()](const net::Error&) {
            if (auto self = weak.lock()) self->codeInFlight_ = false;
            toast("发送失败");
        });
}

void ForgetPWViewController::codeAnswered(const nlohmann::json& reply) {
    codeInFlight_ = false;
    if (!TCHttpTool::succeeded(reply)) return toast(fnd::json::text(reply, "msg"));
    toast("发送成功");
    // The wait starts only after a successful send, so a refused request leaves the button usable.
    timeDownWithTime(kWaitSeconds);
}

void ForgetPWViewController::timeDownWithTime(int seconds) {
    // The previous countdown is passed in, so a second send replaces the running label instead of
    // stacking a new one on it.
    countdown_ = CodeCountdown::start(*_bgView, kCodeButtonTag, seconds, countdown_);
}

void ForgetPWViewController::submitAction() {
    const std::string phone = AccountText::trimBlanks(_phoneTextField->text());
    const std::string code = AccountText::trimBlanks(_codeTextField->text());
    if (phone.empty()) return toast("手机号不能为空");
    if (code.empty()) return toast("验证码不能为空");
    // Both fields are checked before the flag, so the empty-field toast is shown even while a
    // submit is pending.
    if (submitInFlight_) return;
    submitInFlight_ = true;
    TCHttpTool::POST(
        _dataManager->hostURL + "findPassword", net::FormFields{{"mobile", phone}, {"code", code}},
        [weak = weakSelf<ForgetPWViewController>()](const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->submitAnswered(reply);
        },
        [weak = weakSelf<ForgetPWViewController>()](const net::Error&) {
            if (auto self = weak.lock()) self->submitInFlight_ = false;
            toast("提交失败");
        });
}

void ForgetPWViewController::submitAnswered(const nlohmann::json& reply) {
    submitInFlight_ = false;
    if (!TCHttpTool::succeeded(reply)) return toast(fnd::json::text(reply, "msg"));
    // On success the screen closes. On a refusal it stays open with the server's msg shown, so the
    // user can retry.
    toast("密码已发送至手机,请登录后修改");
    close();
}

void ForgetPWViewController::doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) {
    Common::dismissGlobalHUD();
    // Reports with any other tag only dismiss the HUD.
    if (request.tag != NetWork::kGetMobileCheckCode && request.tag != NetWork::kTeacherFindPassword) return;
    if (!TCHttpTool::succeeded(reply)) return toast(fnd::json::text(reply, "msg"));
    if (request.tag == NetWork::kGetMobileCheckCode) {
        toast("发送成功");
        timeDownWithTime(kWaitSeconds);
    } else {
        // Unlike the screen's own reset, this report leaves the screen open.
        toast("密码已发送至手机,请登录后修改");
    }
}

void ForgetPWViewController::doNetWorkFailed(const net::Error&, const NetWorkRequest& request) {
    // Failures with any other tag are ignored.
    if (request.tag == NetWork::kGetMobileCheckCode) toast("发送失败");
    if (request.tag == NetWork::kTeacherFindPassword) toast("提交失败");
}
