/*
 * Drives one account-text edit screen from its Design. viewDidLoad builds a save button, a white
 * strip with one tagged field filled from the Design's defaults key, and an optional hint. doSave
 * checks the typed text, posts updateAccount and sets saving_ until saveAnswered or saveFailed
 * clears it. Each reply goes through the static editAnswered, so the stored text and reload flags
 * are updated even when the screen has gone. Only a live screen also clears saving_ and pops
 * itself on success.
 */
#include "Classes/Account/AccountTextEditViewController.h"

#include "Classes/Account/AccountText.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

void AccountTextEditViewController::viewDidLoad() {
    navigationItem().setTitleView(Common::doMyNavigation(design_.title));
    view()->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    _dataManager = &DataManager::sharedManager();
    // The right item and the views both call shared_from_this, so the controller must already be
    // owned by a shared_ptr when its view loads.
    _initRightItem();

    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(std::static_pointer_cast<AccountTextEditViewController>(shared_from_this()),
                   &AccountTextEditViewController::singleTap);
    view()->addGestureRecognizer(tap);

    _initViews();
}

void AccountTextEditViewController::_initRightItem() {
    auto save = ui::Button::create({{0, 0}, {50, 20}});
    save->setTitle("保存");
    save->setTitleColor(gfx::Color::whiteColor());
    save->titleLabel()->setFont(gfx::Font::system(16));
    save->addTarget(std::static_pointer_cast<AccountTextEditViewController>(shared_from_this()),
                    &AccountTextEditViewController::doSave, ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(save));
}

void AccountTextEditViewController::_initViews() {
    const double width = ui::Screen::size().width;
    auto strip = ui::View::create({{0, design_.stripTop}, {width, 40}});
    strip->setBackgroundColor(gfx::Color::whiteColor());
    view()->addSubview(strip);

    // The field starts 20 points in and is the screen width less fieldWidthInset: with a 375-point
    // screen and an inset of 40 it is 335 points wide.
    auto text = ui::TextField::create({{20, 0}, {width - design_.fieldWidthInset, 40}});
    text->setTag(kFieldTag);
    text->setPlaceholder(design_.placeholder);
    text->setBorderStyle(ui::TextFieldBorderStyle::None);
    text->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    text->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    text->setText(fnd::UserDefaults::standard().stringForKey(design_.defaultsKey));
    strip->addSubview(text);

    if (!design_.hint.empty()) {
        // The hint sits 20 points under the 40-point strip, so with the default stripTop of 104
        // its top is at 164.
        auto hint = ui::Label::create({{30, design_.stripTop + 40 + 20}, {width - 60, 30}});
        hint->setText(design_.hint);
        hint->setTextColor(gfx::Color::gray());
        hint->setTextAlignment(ui::TextAlignment::Center);
        view()->addSubview(hint);
    }
}

std::shared_ptr<ui::TextField> AccountTextEditViewController::field() const {
    // The field is found again by kFieldTag rather than kept in a member.
    return std::dynamic_pointer_cast<ui::TextField>(const_cast<AccountTextEditViewController*>(this)->view()->viewWithTag(kFieldTag));
}

void AccountTextEditViewController::singleTap() { view()->endEditing(); }

bool AccountTextEditViewController::textFieldShouldReturn(ui::TextField& text) {
    text.resignFirstResponder();
    return true;
}

void AccountTextEditViewController::doSave() {
    // A second tap while a save is in flight is dropped. saving_ is cleared only by saveAnswered
    // or saveFailed, which run only while the screen is alive.
    if (saving_) return;
    const std::string text = field()->text();
    if (AccountText::trimBlanks(text).empty()) {
        Common::showHUDWithTitle(design_.emptyToast, gfx::Image(), 0, 1);
        return;
    }
    if (!Common::GetNetWorkStateShowHUDWithTitle()) return;

    auto& defaults = fnd::UserDefaults::standard();
    net::FormFields form{{"accountId", defaults.stringForKey("aId")},
                         {"accountToken", defaults.stringForKey("aToken")},
                         {design_.formField, text}};
    // Only Designs that set sendsClientType add clientType 2 to the form.
    if (design_.sendsClientType) form.set("clientType", "2");

    saving_ = true;
    TCHttpTool::POST(
        _dataManager->hostURL + "updateAccount", form,
        [weak = weakSelf<AccountTextEditViewController>(), design = design_, text](const nlohmann::json& reply) {
            if (auto self = weak.lock())
                self->saveAnswered(reply, text);
            else
                editAnswered(design, reply, text);
        },
        [weak = weakSelf<AccountTextEditViewController>()](const net::Error&) {
            // When the screen is gone, a failed request only shows the toast. A live screen also
            // clears saving_ first.
            if (auto self = weak.lock())
                self->saveFailed();
            else
                Common::showHUDWithTitle("修改失败", gfx::Image(), 0, 1);
        });
    Common::showHUDWithTitle("修改中...");
}

void AccountTextEditViewController::saveAnswered(const nlohmann::json& reply, const std::string& text) {
    saving_ = false;
    editAnswered(design_, reply, text);
    // editAnswered has already shown the outcome. The screen leaves only on success, so after a
    // refusal the user can change the text and save again.
    if (!TCHttpTool::succeeded(reply)) return;
    if (auto nav = navigationController()) nav->popViewController(true);
}

void AccountTextEditViewController::saveFailed() {
    saving_ = false;
    Common::showHUDWithTitle("修改失败", gfx::Image(), 0, 1);
}

void AccountTextEditViewController::editAnswered(const Design& design, const nlohmann::json& reply,
                                                 const std::string& text) {
    Common::dismissGlobalHUD();
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    auto& defaults = fnd::UserDefaults::standard();
    if (design.isPublicId) {
        // aIsChanged is read from returnResult and stored only when present; otherwise any earlier
        // stored value is kept.
        const auto& changed = fnd::json::field(fnd::json::field(reply, "returnResult"), "aIsChanged");
        if (!changed.is_null()) defaults.setObject(changed, "aIsChanged");
    }
    defaults.setString(text, design.defaultsKey);
    if (design.isPublicId) defaults.setString(text, "isLogin_userName");
    defaults.synchronize();
    Common::showHUDWithTitle("修改成功", gfx::Image(), 0, 1);
    auto& dataManager = DataManager::sharedManager();
    // userChangeReload is raised on every success, receiveReload only for Designs that ask for it.
    dataManager.userChangeReload = true;
    if (design.raisesReceiveReload) dataManager.receiveReload = true;
}
