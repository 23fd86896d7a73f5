/*
 * Changes or sets the account password. Setup builds a grey screen with a "完成" button and masked
 * rows: two rows, or three when isPassWord_ asks for the old password. rightButtonAction trims
 * every entry, checks them and the network state, and posts to "modifyPassword". The old password
 * is included only when its row exists. sending_ blocks further posts until a callback answers. A
 * successful reply's token is stored even after the user has left, and the screen pops only on
 * success.
 */
#include "Classes/Account/PasswordChangeViewController.h"

#include "Classes/Account/AccountText.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {
// The same minimum applies to both the new password and its repetition.
constexpr size_t kMinimumLength = 6;
// The labels' one left edge: where the three-character ones began when the labels were
// right-aligned in a 60-point column from x 5, so the four-character "密码验证" starts there too.
constexpr double kLabelLeft = 23;
// Fields start 5 points after the label column, at x 88.
constexpr double kLabelWidth = 60;
}  // namespace

void PasswordChangeViewController::viewDidLoad() {
    setTitle("修改密码");
    navigationItem().setTitleView(Common::doMyNavigation("修改密码"));
    view()->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    _initRootNavigationBarRightItem();
    _initViews();
}

void PasswordChangeViewController::_initRootNavigationBarRightItem() {
    auto done = ui::Button::create({{0, 0}, {40, 20}});
    done->setTitle("完成");
    done->setTitleColor(gfx::Color::whiteColor());
    done->titleLabel()->setFont(gfx::Font::system(15));
    // The target is this controller's shared pointer, so it must be owned by a shared_ptr, as
    // create provides.
    done->addTarget(std::static_pointer_cast<PasswordChangeViewController>(shared_from_this()),
                    &PasswordChangeViewController::rightButtonAction, ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(done));
}

void PasswordChangeViewController::_initViews() {
    _bgView = ui::View::create({{0, 0}, ui::Screen::size()});
    _bgView->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    view()->addSubview(_bgView);
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(std::static_pointer_cast<PasswordChangeViewController>(shared_from_this()),
                   &PasswordChangeViewController::singleTap);
    _bgView->addGestureRecognizer(tap);

    // Every password is masked, the old one too.
    if (isPassWord_) _codeTextField = addRow(104, "原密码", "原密码");
    _passWordTextField = addRow(164, "新密码", "请输入新密码");
    _rePassWordTextField = addRow(224, "密码验证", "请再次输入密码");
}

std::shared_ptr<ui::TextField> PasswordChangeViewController::addRow(double top, const std::string& label,
                                                                   const std::string& placeholder) {
    auto strip = ui::View::create({{0, top}, {ui::Screen::size().width, 40}});
    strip->setBackgroundColor(gfx::Color::whiteColor());
    _bgView->addSubview(strip);

    auto name = ui::Label::create({{kLabelLeft, 5}, {kLabelWidth, 30}});
    name->setText(label);
    name->setTextAlignment(ui::TextAlignment::Left);
    name->setFont(gfx::Font::system(14));
    strip->addSubview(name);

    auto field = ui::TextField::create({{kLabelLeft + kLabelWidth + 5, 10}, {220, 21}});
    field->setPlaceholder(placeholder);
    field->setFont(gfx::Font::system(14));
    field->setSecureTextEntry(true);
    // The cast yields this same object's delegate base, which the controller inherits next to
    // ViewController.
    field->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    strip->addSubview(field);
    return field;
}

// Ends editing in whichever row field has focus.
void PasswordChangeViewController::singleTap() { _bgView->endEditing(); }

bool PasswordChangeViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void PasswordChangeViewController::rightButtonAction() {
    if (sending_) return;
    // Blanks are removed before every check, and the trimmed values are what gets sent.
    const std::string oldPassword = _codeTextField ? AccountText::trimBlanks(_codeTextField->text()) : "";
    const std::string password = AccountText::trimBlanks(_passWordTextField->text());
    const std::string passwordCheck = AccountText::trimBlanks(_rePassWordTextField->text());
    auto toast = [](const char* text) { Common::showHUDWithTitle(text, gfx::Image(), 0, 1); };
    // The old password is required only when its row exists.
    if (_codeTextField && oldPassword.empty()) return toast("请输入原密码");
    if (password.empty()) return toast("请输入新密码");
    // Both entries must reach six; the two are sent as password and passwordCheck.
    if (fnd::text::utf16Length(password) < kMinimumLength || fnd::text::utf16Length(passwordCheck) < kMinimumLength)
        return toast("密码长度不能小于6位");
    if (!Common::GetNetWorkStateShowHUDWithTitle()) return;

    auto& defaults = fnd::UserDefaults::standard();
    net::FormFields form{{"accountId", defaults.stringForKey("aId")}, {"accountToken", defaults.stringForKey("aToken")}};
    if (_codeTextField) form.set("oldPassword", oldPassword);
    form.set("password", password);
    form.set("passwordCheck", passwordCheck);
    // clientType is sent as the number 2.
    form.set("clientType", 2);

    // This is set only after every check passes, so a refused input can be corrected and sent
    // again at once.
    sending_ = true;
    TCHttpTool::POST(
        DataManager::sharedManager().hostURL + "modifyPassword", form,
        [weak = weakSelf<PasswordChangeViewController>()](const nlohmann::json& reply) {
            // The server has changed the password: its new token is stored even when the
            // user has already gone back, or every later request would be refused.
            const bool changed = storeChange(reply);
            // The message appears after the reply is stored, even when the controller is gone.
            Common::showHUDWithTitle(changed ? "修改成功" : fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
            auto self = weak.lock();
            if (!self) return;
            self->sending_ = false;
            if (!changed) return;
            // Only a changed password leaves the screen; a refusal keeps the typed values for
            // another try.
            if (auto nav = self->navigationController()) nav->popViewController(true);
        },
        [weak = weakSelf<PasswordChangeViewController>()](const net::Error&) {
            // The flag is cleared when the controller still exists; the failure message shows
            // either way.
            if (auto self = weak.lock()) self->sending_ = false;
            Common::showHUDWithTitle("修改失败", gfx::Image(), 0, 1);
        });
}

bool PasswordChangeViewController::storeChange(const nlohmann::json& reply) {
    if (!TCHttpTool::succeeded(reply)) return false;
    const auto& result = fnd::json::field(reply, "returnResult");
    auto& defaults = fnd::UserDefaults::standard();
    // A success without a new token keeps the old one rather than signing every later
    // request with nothing.
    if (const std::string token = fnd::json::text(result, "aToken"); !token.empty()) defaults.setString(token, "aToken");
    // noPassword is written only when the reply carries it with a non-null value.
    if (const auto& noPassword = fnd::json::field(result, "noPassword"); !noPassword.is_null())
        defaults.setObject(noPassword, "noPassword");
    // Both values are synchronized before true is returned, so the caller's later requests read
    // the new token.
    defaults.synchronize();
    return true;
}
