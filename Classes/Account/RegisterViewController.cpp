/*
 * Runs the first registration step. The phone number is trimmed, and a code request goes straight
 * to the server through TCHttpTool. The code in the reply is kept so that the typed code can be
 * matched before the password screen opens. A countdown on the code button starts only after a
 * successful code reply. The screen also takes reports from the shared NetWork object, answering
 * just its two tags; a successful registration report signs the user in and replaces the window's
 * root. The request callbacks hold the screen weakly, so a closed screen drops a late reply.
 */
#include "Classes/Account/RegisterViewController.h"

#include "Classes/Account/AccountText.h"
#include "Classes/Account/CodeCountdown.h"
#include "Classes/Account/SetSecretViewController.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/NetWork.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/AppShell/WebViewController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {

void toast(const std::string& text) { Common::showHUDWithTitle(text, gfx::Image(), 0, 1); }

std::shared_ptr<ui::Button> redButton(const gfx::Rect& frame, const std::string& title, double fontSize) {
    auto button = ui::Button::create(frame);
    button->setBackgroundColor(gfx::Color::red());
    button->setCornerRadius(5);
    button->setClipsToBounds(true);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::whiteColor());
    button->titleLabel()->setFont(gfx::Font::system(fontSize));
    return button;
}

}  // namespace

void RegisterViewController::viewDidLoad() {
    auto self = std::static_pointer_cast<RegisterViewController>(shared_from_this());
    const gfx::Size screen = ui::Screen::size();
    dataManager_ = &DataManager::sharedManager();
    // As delegate of the shared NetWork object, this screen also receives reports meant for other
    // screens; doNetWorkFinish filters them by tag.
    dataManager_->netWork->setDelegate(std::static_pointer_cast<NetWorkDelegate>(self));
    // pwMark is read once here for the title and again at each code request, so it has to be set
    // before the view loads.
    const bool phoneCheck = fnd::text::integerValue(pwMark) == 1;
    setTitle(phoneCheck ? "验证手机" : "注册");

    auto back = ui::Button::create({{0, 0}, {20, 20}});
    back->setBackgroundImage(gfx::Image::named("blackback_"));
    back->addTarget(self, &RegisterViewController::leftBtnClick, ui::ControlEvent::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));

    contentView_ = ui::View::create({{0, 64}, {screen.width, screen.height - 64}});
    contentView_->setBackgroundColor(gfx::Color::rgb255(240, 240, 240));
    view()->addSubview(contentView_);
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(self, &RegisterViewController::singleTap);
    // A tap anywhere on the content closes the keyboard of either field through singleTap.
    contentView_->addGestureRecognizer(tap);

    phoneTextField_ = addRow(40, "手机号");
    auto codeButton = redButton({{screen.width - 85, 8}, {80, 25}}, "获取验证码", 14);
    // The tag lets CodeCountdown find this button inside contentView_ later.
    codeButton->setTag(kCodeButtonTag);
    codeButton->addTarget(self, &RegisterViewController::codeAction, ui::ControlEvent::TouchUpInside);
    // The button sits in the phone row. The field ends at width - 95, and the button spans width -
    // 85 to width - 5.
    phoneTextField_->superview()->addSubview(codeButton);
    codeTextField_ = addRow(100, "验证码");

    auto next = redButton({{20, 180}, {screen.width - 40, 36}}, "下一步", 15);
    next->addTarget(self, &RegisterViewController::registerAction, ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(next);
}

std::shared_ptr<ui::TextField> RegisterViewController::addRow(double top, const std::string& placeholder) {
    const double width = ui::Screen::size().width;
    // Each row is a 40-point white strip holding a 39-point field, with a one-point line at its
    // foot.
    auto row = ui::View::create({{0, top}, {width, 40}});
    row->setBackgroundColor(gfx::Color::whiteColor());
    contentView_->addSubview(row);
    auto field = ui::TextField::create({{20, 0}, {width - 20 - 95, 39}});
    field->setPlaceholder(placeholder);
    field->setFont(gfx::Font::system(14));
    // The delegate comes from shared_from_this, so rows can only be added once the controller is
    // owned by a shared_ptr.
    field->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    row->addSubview(field);
    auto line = ui::ImageView::create({{20, 39}, {width - 40, 1}});
    line->setImage(gfx::Image::named("landingPage_Line.png"));
    row->addSubview(line);
    return field;
}

void RegisterViewController::leftBtnClick() {
    if (auto nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
}

void RegisterViewController::singleTap() {
    phoneTextField_->resignFirstResponder();
    codeTextField_->resignFirstResponder();
}

bool RegisterViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return in the phone field moves to the code field. Return in the code field does nothing
    // more than return true.
    if (&field == phoneTextField_.get()) codeTextField_->becomeFirstResponder();
    return true;
}

void RegisterViewController::codeAction() {
    const std::string phone = AccountText::trimBlanks(phoneTextField_->text());
    // A blank number only shows a message, and no request is sent.
    if (phone.empty()) return toast("手机号不能为空");
    getCodeActionWhitPhone(phone);
}

void RegisterViewController::getCodeActionWhitPhone(const std::string& phone) {
    // Only one code request runs at a time. Further taps are dropped until the reply or the
    // failure clears the flag.
    if (codeInFlight_) return;
    net::FormFields form{{"mobile", phone}};
    // For example, pwMark "2" sends mobile and type 1, while pwMark "1" sends mobile alone.
    if (fnd::text::integerValue(pwMark) != 1) form.set("type", 1);
    codeInFlight_ = true;
    TCHttpTool::POST(
        dataManager_->hostURL + "MobileCode/getMobileCheckCode", form,
        [weak = weakSelf<RegisterViewController>()](const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->codeAnswered(reply);
        },
        [weak = weakSelf<RegisterViewController>()](const net::Error&) {
            // The failure message shows even when the screen has gone; only the flag reset needs a
            // live screen.
            if (auto self = weak.lock()) self->codeInFlight_ = false;
            toast("发送失败");
        });
}

void RegisterViewController::codeAnswered(const nlohmann::json& reply) {
    codeInFlight_ = false;
    // On a refusal the server's msg is shown, the stored code is kept and no countdown starts.
    if (!TCHttpTool::succeeded(reply)) return toast(fnd::json::text(reply, "msg"));
    // The expected code replaces any earlier one, so only the latest code passes registerAction.
    codeString_ = fnd::json::text(reply, "returnResult");
    toast("发送成功");
    timeDownWithTime(kWaitSeconds);
}

void RegisterViewController::timeDownWithTime(int seconds) {
    // The running countdown is handed to CodeCountdown and its result replaces it, so countdown_
    // holds the latest one.
    countdown_ = CodeCountdown::start(*contentView_, kCodeButtonTag, seconds, countdown_);
}

void RegisterViewController::registerAction() {
    const std::string phone = AccountText::trimBlanks(phoneTextField_->text());
    const std::string code = AccountText::trimBlanks(codeTextField_->text());
    if (phone.empty()) return toast("请输入手机号");
    if (code.empty()) return toast("请输入验证码");
    // A missing or different code stops here without a message. For example, with "1234" sent,
    // typing "1235" leaves the screen as it is.
    if (codeString_.empty() || code != codeString_) return;
    auto next = SetSecretViewController::create();
    next->view()->setBackgroundColor(gfx::Color::whiteColor());
    // The phone and code travel to the password screen, which sends them with the password.
    next->parmDic = {{"phone", phone}, {"code", code}};
    // Without a navigation controller nothing opens.
    if (auto nav = navigationController()) nav->pushViewController(next, true);
}

void RegisterViewController::agreeWebAction() {
    auto page = WebViewController::create();
    page->setUrlString(dataManager_->imgURL + "/upload/license/reg_license.html");
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void RegisterViewController::doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) {
    // The HUD is dismissed for every report, including tags this screen then ignores.
    Common::dismissGlobalHUD();
    if (request.tag != NetWork::kGetMobileCheckCodeForRegist && request.tag != NetWork::kTeacherRegist) return;
    if (!TCHttpTool::succeeded(reply)) return toast(fnd::json::text(reply, "msg"));
    if (request.tag == NetWork::kGetMobileCheckCodeForRegist) {
        toast("发送成功");
        timeDownWithTime(kWaitSeconds);
        return;
    }
    view()->endEditing();
    // This screen goes with the old root: keep it alive until the end of this call.
    auto keep = shared_from_this();
    // The phone is read from the field again, so it is the number shown when the report arrives.
    SetSecretViewController::signInRegistered(reply, AccountText::trimBlanks(phoneTextField_->text()));
}

void RegisterViewController::doNetWorkFailed(const net::Error&, const NetWorkRequest& request) {
    // Each tag has its own message; reports with any other tag show nothing.
    if (request.tag == NetWork::kGetMobileCheckCodeForRegist) toast("发送失败");
    if (request.tag == NetWork::kTeacherRegist) toast("注册失败");
}
