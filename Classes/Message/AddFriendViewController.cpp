/*
 * Sends a friend request to a found user, with a greeting the user can edit. addAction reads "aId"
 * from dataDic, sets sending_ and sends the request through the shared NetWork object. The request
 * carries its own completion, which routes the reply to doNetWorkFinish or doNetWorkFailed while
 * the screen lives. After the screen is gone, only answeredAfterLeaving handles the reply. A
 * successful request marks the friend list for reloading and, 1.5 s later, pops to the tab's root.
 */
#include "Classes/Message/AddFriendViewController.h"

#include <algorithm>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/NetWork.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Message/MessageRequest.h"
#include "Classes/Other/CustomButton.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void AddFriendViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    navigationItem().setTitleView(Common::doMyNavigation("好友验证"));
    _initView();
}

void AddFriendViewController::_initView() {
    const double W = ui::Screen::size().width;
    auto hint = ui::Label::create({{20, 84}, {250, 20}});
    hint->setFont(gfx::Font::system(14));
    hint->setTextColor(gfx::Color::gray());
    hint->setBackgroundColor(gfx::Color::clear());
    hint->setText("你需要发送验证申请，等对方通过");
    view()->addSubview(hint);

    auto band = ui::View::create({{0, 114}, {W, 30}});
    band->setBackgroundColor(gfx::Color::whiteColor());
    userNameTextField_ = ui::TextField::create({{20, 5}, {260, 21}});
    userNameTextField_->setFont(gfx::Font::system(15));
    userNameTextField_->setPlaceholder("验证消息");
    userNameTextField_->setText("我是" + fnd::UserDefaults::standard().stringForKey("aNickname"));
    // shared_from_this needs the controller to be owned by a shared_ptr already, as create() makes
    // it, before viewDidLoad runs.
    userNameTextField_->setDelegate(std::static_pointer_cast<AddFriendViewController>(shared_from_this()));
    band->addSubview(userNameTextField_);
    view()->addSubview(band);

    // The button is centred 20 points below the band. On a 375-point screen it sits at x 117.5 and
    // y 164, since the band ends at 144.
    auto add = CustomButton::create({{(W - 140) / 2, band->frame().maxY() + 20}, {140, 30}});
    add->setTag(101);
    add->setBackgroundImage(gfx::Image::named("but_140x34"));
    add->setTitle("添加好友");
    add->titleLabel()->setFont(gfx::Font::system(14));
    add->addTarget(std::static_pointer_cast<AddFriendViewController>(shared_from_this()),
                   &AddFriendViewController::addAction, ui::ControlEvent::TouchUpInside);
    view()->addSubview(add);
}

void AddFriendViewController::addAction() {
    // One request at a time. sending_ is cleared only by a reply or an error tagged
    // kSendFriendApply.
    if (sending_) return;
    const int64_t friendId = fnd::json::integer(dataDic, "aId");
    // An id below 1, such as 0, stops the request before anything is sent, and sending_ stays
    // false.
    if (friendId < 1) {
        Common::showHUDWithTitle(MessageRequest::kNoAccount, gfx::Image(), 0, 1);
        return;
    }
    sending_ = true;
    // The reply comes back here, whichever screen the shared object reports to by then.
    DataManager::sharedManager().netWork->sendFriendApplyWithFriendId(
        friendId, MessageRequest::kAsk, userNameTextField_->text(),
        [weak = weakSelf<AddFriendViewController>()](const NetWorkRequest& request, const nlohmann::json* reply,
                                                     const net::Error* error) {
            // An error that comes back after the screen is gone is dropped.
            if (auto self = weak.lock()) {
                if (reply) self->doNetWorkFinish(*reply, request);
                else self->doNetWorkFailed(*error, request);
            } else if (reply) {
                answeredAfterLeaving(*reply);
            }
        });
}

void AddFriendViewController::answeredAfterLeaving(const nlohmann::json& reply) {
    // An expired sign-in signs out even when the form is gone. A success still marks the friend
    // list for reloading.
    if (TCHttpTool::signInExpired(reply)) SignOut::shortForm();
    else if (TCHttpTool::succeeded(reply)) DataManager::sharedManager().isFriendListReload = true;
}

void AddFriendViewController::doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) {
    // The global HUD is dismissed on every reply, whatever its tag.
    Common::dismissGlobalHUD();
    // A reply with any other tag leaves sending_ set.
    if (request.tag != NetWork::kSendFriendApply) return;
    sending_ = false;
    if (TCHttpTool::signInExpired(reply)) {
        SignOut::shortForm();
        return;
    }
    if (!TCHttpTool::succeeded(reply)) {
        MessageRequest::showRefusal(reply);
        return;
    }
    Common::showHUDWithTitle("申请发送成功", gfx::Image(), 0, 1);
    DataManager::sharedManager().isFriendListReload = true;
    fnd::RunLoop::main().after(1.5, [weak = weakSelf<AddFriendViewController>()] {
        auto self = weak.lock();
        auto nav = self ? self->navigationController() : nullptr;
        if (!nav) return;
        const auto& stack = nav->viewControllers();
        // The screen is looked for in the stack, so a screen that was already popped causes no pop
        // to root.
        if (std::find(stack.begin(), stack.end(), self) == stack.end()) return;
        nav->popToRootViewController(false);
    });
}

void AddFriendViewController::doNetWorkFailed(const net::Error&, const NetWorkRequest& request) {
    Common::dismissGlobalHUD();
    // sending_ is cleared only for the friend-request tag, as in doNetWorkFinish.
    if (request.tag == NetWork::kSendFriendApply) sending_ = false;
}
