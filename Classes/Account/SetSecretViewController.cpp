/*
 * Runs the password step. Two secure fields are checked on the device, and then the phone and code
 * from parmDic go to the server with both passwords. A success reply stores the user data and
 * login flags and puts a new tab bar controller at the window's root. signInRegistered is static
 * so the first step's registration report can reuse the same sign-in. The request holds the screen
 * weakly, and sending_ allows only one request at a time.
 */
#include "Classes/Account/SetSecretViewController.h"

#include "Classes/AppShell/AppDelegate.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/MainTabBarController.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace {

constexpr size_t kShortestPassword = 6;

void toast(const std::string& text) { Common::showHUDWithTitle(text, gfx::Image(), 0, 1); }

// A missing key gives an empty string, which is then sent as it is.
std::string value(const std::map<std::string, std::string>& fields, const std::string& key) {
    auto it = fields.find(key);
    return it == fields.end() ? "" : it->second;
}

}  // namespace

void SetSecretViewController::viewDidLoad() {
    auto self = std::static_pointer_cast<SetSecretViewController>(shared_from_this());
    const double width = ui::Screen::size().width;
    setTitle("设置密码");
    setPassword = addField(104, "设置密码");
    rePassword = addField(154, "重复密码");

    // The button sits 40 points under the second field's line. That field ends at 154 + 39 = 193,
    // so the button starts at 234.
    auto done = ui::Button::create({{20, rePassword->frame().maxY() + 1 + 40}, {width - 40, 36}});
    done->setBackgroundColor(gfx::Color::red());
    done->setCornerRadius(5);
    done->setClipsToBounds(true);
    done->setTitle("完成");
    done->setTitleColor(gfx::Color::whiteColor());
    done->titleLabel()->setFont(gfx::Font::system(15));
    done->addTarget(self, &SetSecretViewController::completClick, ui::ControlEvent::TouchUpInside);
    view()->addSubview(done);
}

std::shared_ptr<ui::TextField> SetSecretViewController::addField(double top, const std::string& placeholder) {
    const double width = ui::Screen::size().width;
    auto field = ui::TextField::create({{20, top}, {width - 40, 39}});
    field->setPlaceholder(placeholder);
    field->setFont(gfx::Font::system(14));
    field->setSecureTextEntry(true);
    // Both fields share this controller as delegate, so Return in either only closes the keyboard.
    field->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    view()->addSubview(field);
    auto line = ui::ImageView::create({{20, top + 39}, {width - 40, 1}});
    line->setImage(gfx::Image::named("landingPage_Line.png"));
    view()->addSubview(line);
    return field;
}

bool SetSecretViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void SetSecretViewController::completClick() {
    const std::string password = setPassword->text();
    const std::string passwordCheck = rePassword->text();
    // The checks run in order and stop at the first message: emptiness, then length, then match.
    // Two short, different passwords are therefore told about length.
    if (password.empty()) return toast("请输入密码");
    if (passwordCheck.empty()) return toast("请重复密码");
    // Length counts UTF-16 units. For example, "abc12" is 5 and is refused, while "abc123" is 6
    // and passes.
    if (fnd::text::utf16Length(password) < kShortestPassword || fnd::text::utf16Length(passwordCheck) < kShortestPassword)
        return toast("密码长度不能小于6位");
    if (password != passwordCheck) return toast("两次密码输入不一致");
    // A repeated tap while the request runs is dropped, after the checks have passed again.
    if (sending_) return;

    net::FormFields form{{"mobile", value(parmDic, "phone")},
                         {"code", value(parmDic, "code")},
                         {"clientType", 2},
                         {"password", password},
                         {"passwordCheck", passwordCheck}};
    sending_ = true;
    TCHttpTool::POST(
        DataManager::sharedManager().hostURL + "Member/addMember", form,
        [weak = weakSelf<SetSecretViewController>()](const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->registered(reply);
        },
        [weak = weakSelf<SetSecretViewController>()](const net::Error&) {
            if (auto self = weak.lock()) self->sending_ = false;
            // The failure message shows even if the screen has gone.
            toast("注册失败");
        });
}

void SetSecretViewController::registered(const nlohmann::json& reply) {
    sending_ = false;
    // A refusal shows the server's msg and leaves the screen open for another try.
    if (!TCHttpTool::succeeded(reply)) return toast(fnd::json::text(reply, "msg"));
    // This screen goes with the old root: keep it alive until the end of this call.
    auto keep = shared_from_this();
    signInRegistered(reply, value(parmDic, "phone"));
}

void SetSecretViewController::signInRegistered(const nlohmann::json& reply, const std::string& phone) {
    // The reply is saved first, then the login name and flags. synchronize runs before the root
    // changes.
    Common::saveUserData(reply);
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setString(phone, "isLogin_userName");
    // The password is never kept on the device.
    defaults.removeObjectForKey("isLogin_passWord");
    defaults.setBool(true, "is_Login");
    defaults.synchronize();
    ui::Application::shared().setStatusBarHidden(false);

    // Prefers the app delegate's window and falls back to the key window. With neither, the data
    // is saved but the screen stays.
    auto window = AppDelegate::current() && AppDelegate::current()->window ? AppDelegate::current()->window
                                                                           : ui::Application::shared().keyWindow();
    if (window) window->setRootViewController(MainTabBarController::create());
    // After the new root, which would take an earlier message away with the old content.
    toast("注册成功");
}
