/*
 * Builds the person card from a copied snapshot of a friend row, lays out its buttons by the
 * relation, and sends the add or end friendship requests. setModel must come before the view
 * loads, since viewDidLoad reads person_ once. Both requests share requestInFlight_, and their
 * answers find the card through a weak pointer, still updating shared state when it has gone. A
 * success schedules returnToRootLater.
 */
#include "Classes/Message/MessageInfoController.h"
#include "Classes/Message/FriendInfoViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/MessageRequest.h"
#include "Classes/Other/CustomButton.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {
std::shared_ptr<CustomButton> cardButton(const std::string& title) {
    auto button = CustomButton::create({});
    button->setBackgroundImage(gfx::Image::named("but_140x34"));
    button->setTitle(title);
    button->titleLabel()->setFont(gfx::Font::system(14));
    return button;
}
}  // namespace

void FriendInfoViewController::setModel(const std::shared_ptr<FriendInfoModel>& row) {
    model_ = row;
    person_ = {};
    // A null row leaves the default Person, whose relation 0 counts as a stranger, so the card
    // offers only "添加好友".
    if (!row) return;
    person_ = {row->acoundId(), row->asRelation(), row->ahImgNormal(), row->aNickname(), row->aUsername(),
               row->aUnionCode()};
}

void FriendInfoViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("好友详情"));
    const double W = ui::Screen::size().width;
    const int64_t relation = person_.asRelation;

    avatar_ = ui::ImageView::create({{20, 84}, {50, 50}});
    avatar_->setCornerRadius(25);
    avatar_->setClipsToBounds(true);
    ChatBubbleStyle::showAvatar(avatar_, DataManager::sharedManager().imageAddress(person_.ahImgNormal), "01_179");
    view()->addSubview(avatar_);

    auto nickname = ui::Label::create({{90, 84}, {200, 20}});
    nickname->setFont(gfx::Font::boldSystem(15));
    nickname->setBackgroundColor(gfx::Color::clear());
    nickname->setText(person_.aNickname);
    view()->addSubview(nickname);

    auto username = ui::Label::create({{90, nickname->frame().maxY() + 10}, {200, 20}});
    username->setFont(gfx::Font::system(14));
    username->setBackgroundColor(gfx::Color::clear());
    username->setTextColor(gfx::Color::gray());
    username->setText("Zorbel号: " + person_.aUsername);
    view()->addSubview(username);
    // The buttons sit 20 points below the username label: with the nickname at 84 to 104, the
    // username spans 114 to 134 and the buttons start at 154.
    const double buttonTop = username->frame().maxY() + 20;

    auto self = std::static_pointer_cast<FriendInfoViewController>(shared_from_this());
    auto send = cardButton("发消息");
    // For a friend on a 375-point screen each button is (375 - 60) / 2 = 157.5 wide, this one at x
    // 20 and the right one at 20 + 157.5 + 20 = 197.5, ending 20 points from the edge.
    if (isFriend(relation))
        send->setFrame({{20, buttonTop}, {(W - 60) / 2, 28}});
    else
        send->setHidden(true);  // an empty frame elsewhere: not offered
    send->addTarget(self, &FriendInfoViewController::sendAction, ui::ControlEvent::TouchUpInside);
    view()->addSubview(send);

    auto right = cardButton(isStranger(relation) ? "添加好友" : "解除好友");
    right->setTag(101);
    // A stranger's lone 140-point button is centred at (375 - 140) / 2 = 117.5; for a relation
    // that is neither, this one is placed 20 points after the hidden send button's empty frame.
    if (isStranger(relation))
        right->setFrame({{(W - 140) / 2, buttonTop}, {140, 30}});
    else
        right->setFrame({{send->frame().maxX() + 20, buttonTop}, {(W - 60) / 2, 28}});
    right->addTarget(self, &FriendInfoViewController::deleAction, ui::ControlEvent::TouchUpInside);
    view()->addSubview(right);
}

void FriendInfoViewController::sendAction() {
    // A private chat, not pinned.
    auto chat = MessageInfoController::create();
    chat->sendUserUnicode = person_.aUnionCode;
    chat->sendUserName = person_.aNickname;
    chat->timeNumberStr = person_.aUsername;
    chat->headImageStr = person_.ahImgNormal;
    // Nothing is pushed when the card is not in a navigation stack.
    if (auto nav = navigationController()) nav->pushViewController(chat, true);
}

void FriendInfoViewController::deleAction() {
    // A tap while a request is out is ignored, so only one request waits for an answer at a time.
    if (requestInFlight_) return;
    if (isStranger(person_.asRelation))
        addFriend();
    else
        endFriendship();
}

void FriendInfoViewController::addFriend() {
    // requestInFlight_ holds what sendFriendApply returns, while endFriendship sets it to true
    // itself.
    requestInFlight_ = MessageRequest::sendFriendApply(
        person_.acoundId, MessageRequest::kAsk, kAskText,
        [weak = weakSelf<FriendInfoViewController>()](const nlohmann::json& reply) {
            auto self = weak.lock();
            // The flag is cleared before the result is checked, so a refusal also lets the user
            // tap again; the refusal is shown only while the card exists.
            if (self) self->requestInFlight_ = false;
            if (!TCHttpTool::succeeded(reply)) {
                if (self) MessageRequest::showRefusal(reply);
                return;
            }
            // The request is made whether the card is still shown or not.
            DataManager::sharedManager().isFriendListReload = true;
            if (!self) return;
            Common::showHUDWithTitle("发送成功", gfx::Image(), 0, 1);
            self->returnToRootLater();
        },
        [weak = weakSelf<FriendInfoViewController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->requestInFlight_ = false;
            MessageRequest::showNetworkProblem();
        });
}

void FriendInfoViewController::endFriendship() {
    // The chat with the person is deleted from the history of the account that asked.
    auto chats = ChatStore::current();
    // The store and the union code are captured by value, so the chat is deleted even when the
    // card is gone before the answer.
    const std::string conversation = person_.aUnionCode;
    requestInFlight_ = true;
    MessageRequest::post(
        "managerFriendShip", {{"friendId", person_.acoundId}, {"operate", 1}},
        [weak = weakSelf<FriendInfoViewController>(), chats, conversation](const nlohmann::json& reply) mutable {
            auto self = weak.lock();
            if (self) self->requestInFlight_ = false;
            if (!TCHttpTool::succeeded(reply)) {
                if (self) MessageRequest::showRefusal(reply);
                return;
            }
            if (self) Common::showHUDWithTitle("解除成功", gfx::Image(), 0, 1);
            // An empty union code names no chat, so nothing is deleted.
            if (!conversation.empty()) chats.deleteConversation(conversation);
            DataManager::sharedManager().isFriendListReload = true;
            if (self) self->returnToRootLater();
        },
        [weak = weakSelf<FriendInfoViewController>()](const net::Error&) {
            auto self = weak.lock();
            // Once the card has gone a network failure is not reported, and the reload flag is
            // left as it was.
            if (!self) return;
            self->requestInFlight_ = false;
            MessageRequest::showNetworkProblem();
        });
}

void FriendInfoViewController::returnToRootLater() {
    // One second gives the success toast time on screen before the pop.
    fnd::RunLoop::main().after(1.0, [weak = weakSelf<FriendInfoViewController>()] {
        auto self = weak.lock();
        if (!self) return;
        // Dropped when the card has left its stack in the meantime.
        auto nav = self->navigationController();
        if (!nav) return;
        const auto& stack = nav->viewControllers();
        // The card must still be on its stack: a user who has already gone back is not moved.
        if (std::find(stack.begin(), stack.end(), self) == stack.end()) return;
        nav->popToRootViewController(false);
    });
}
