/*
 * Builds and runs the conversation list. viewDidLoad lays the table under the navigation bar, adds
 * the hidden empty hint and subscribes to two notifications; each appearance rereads the rows from
 * ChatStore and reloads, while a notification that arrives when the list is hidden only rereads,
 * because num_ gates the reload. A tap pushes a chat built from the row and pins the conversation
 * in the messaging client; a delete removes it from the store first and from the table only when
 * that succeeds.
 */
#include "Classes/Message/MessageInfoController.h"
#include "Classes/Message/MessageViewController.h"

#include "Classes/Message/ChatStore.h"
#include "Classes/Message/HintLinkButton.h"
#include "Classes/Message/MsgCell.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Messaging/Client.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void MessageViewController::viewDidLoad() {
    const auto screen = ui::Screen::size();
    view()->setBackgroundColor(gfx::Color::whiteColor());
    // The table takes its data source and delegate as shared pointers, so the controller must
    // already be owned by a shared_ptr, as create() gives, or shared_from_this throws.
    auto self = std::static_pointer_cast<MessageViewController>(shared_from_this());
    // The tab bar's height is taken off so the last row is not hidden under it.
    messageTableView_ = ui::TableView::create({{0, 0}, {screen.width, screen.height - ui::Screen::tabBarHeight}});
    // The rows start below the navigation bar that lies over the top of the table.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    // Inset and starting offset go together: with a 20-point status bar and a 44-point bar, the
    // inset is 64 and the offset -64, showing the first row just below the bar.
    messageTableView_->setContentInset({barBottom, 0, 0, 0});
    messageTableView_->setContentOffset({0, -barBottom});
    messageTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    messageTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    messageTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(messageTableView_);
    createTishiView();

    // Posted by the receivers once a message is stored; the list is read on the main loop.
    refreshToken_ = fnd::NotificationCenter::defaultCenter().addObserver(
        "newMessageNotification", [weak = weakSelf<MessageViewController>()](const fnd::Notification&) {
            // The callback captures a weak pointer, so a list released before the posted task runs
            // does nothing.
            fnd::RunLoop::main().post([weak] {
                if (auto self = weak.lock()) self->refreshUI();
            });
        });
    // A chat that leaves has written its conversation's row by then, also when it left by the
    // edge swipe, after this list was about to show: read again, so the newest comes first.
    chatLeftToken_ = fnd::NotificationCenter::defaultCenter().addObserver(
        MessageInfoController::kDeallocNotification, [weak = weakSelf<MessageViewController>()](const fnd::Notification&) {
            // Unlike the message notification, this one refreshes at once, without a hop to the
            // main loop.
            if (auto self = weak.lock()) self->refreshUI();
        });
}

void MessageViewController::createTishiView() {
    const auto screen = ui::Screen::size();
    // The 200 by 80 hint is centred on the screen: on a 375 by 667 screen its origin is 87.5,
    // 293.5.
    tishiView_ = ui::View::create({{(screen.width - 200) / 2, (screen.height - 80) / 2}, {200, 80}});
    tishiView_->setHidden(true);
    auto picture = ui::ImageView::create({{70, 0}, {60, 60}});
    picture->setImage(gfx::Image::named("nomessage"));
    tishiView_->addSubview(picture);
    auto label = ui::Label::create({{0, 63}, {200, 20}});
    // The run of spaces leaves the gap that the button "好友聊天" is laid over by
    // HintLinkButton::placeOverBlanks.
    label->setText("没有消息,去和               吧");
    label->setFont(gfx::Font::system(12));
    label->setTextColor(gfx::Color::gray());
    label->setTextAlignment(ui::TextAlignment::Center);
    tishiView_->addSubview(label);
    auto button = ui::Button::create({{label->center().x + 2, 63}, {60, 20}});
    button->setTitle("好友聊天");
    button->titleLabel()->setFont(gfx::Font::system(13));
    button->setTitleColor(gfx::Color::rgb255(22, 116, 243));
    button->addAction(
        [weak = weakSelf<MessageViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->chatClick();
        },
        ui::ControlEvent::TouchUpInside);
    HintLinkButton::placeOverBlanks(*label, *button);
    tishiView_->addSubview(button);
    view()->addSubview(tishiView_);
}

void MessageViewController::viewWillAppear(bool) {
    searchMsgListResult();
    // Set after the read, and the table is reloaded here whatever refreshUI did while hidden.
    num_ = 1;
    messageTableView_->reloadData();
}

// While hidden, refreshUI still rereads the rows but does not reload; the next appearance reloads.
void MessageViewController::viewWillDisappear(bool) { num_ = 0; }

void MessageViewController::searchMsgListResult() {
    // A failed read keeps the rows shown.
    if (auto rows = ChatStore::current().readConversations()) messageArr_ = std::move(*rows);
    showHintWhenEmpty();
}

void MessageViewController::showHintWhenEmpty() {
    // Hidden whenever there is at least one row, shown for none.
    if (tishiView_) tishiView_->setHidden(!messageArr_.empty());
}

void MessageViewController::refreshUI() {
    searchMsgListResult();
    if (num_ == 1) messageTableView_->reloadData();
}

void MessageViewController::chatClick() {
    // With the container already gone, the tap does nothing.
    if (auto container = deleagte.lock()) container->MessClick();
}

std::shared_ptr<ui::TableViewCell> MessageViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                ui::IndexPath ip) {
    // A reused cell that is not a MsgCell casts to null, and a new MsgCell is made instead.
    auto cell = std::dynamic_pointer_cast<MsgCell>(table.dequeueReusableCellWithIdentifier(MsgCell::kReuseIdentifier));
    if (!cell) cell = MsgCell::create();
    // An index outside the rows gives back the cell unfilled.
    if (ip.row >= 0 && size_t(ip.row) < messageArr_.size()) cell->setModel(messageArr_[size_t(ip.row)]);
    return cell;
}

void MessageViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    // Deselecting comes before the bounds check, so the highlight clears even for an index outside
    // the rows.
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || size_t(ip.row) >= messageArr_.size()) return;
    openChat(*messageArr_[size_t(ip.row)]);
}

void MessageViewController::openChat(const MessageListModel& row) {
    // Without a navigation controller no chat opens, yet the conversation is still pinned below.
    if (auto nav = navigationController()) nav->pushViewController(MessageInfoController::forConversation(row), true);
    // Pinned in the messaging client as a private conversation, group rows too.
    im::Client::shared().setConversationToTop(im::ConversationType::Private, row.aUnicode(), true);
}

void MessageViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                               ui::IndexPath ip) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    if (ip.row < 0 || size_t(ip.row) >= messageArr_.size()) return;
    auto row = messageArr_[size_t(ip.row)];
    // Every chat row of the conversation and its conversation row, in one save; a failed
    // save keeps the row in the list.
    if (!ChatStore::current().deleteConversation(row->aUnicode())) return;
    // The row leaves the array before the table deletes it, since the table then expects
    // numberOfRowsInSection to report one row fewer.
    messageArr_.erase(messageArr_.begin() + ip.row);
    table.deleteRowsAtIndexPaths({ip}, ui::TableViewRowAnimation::Fade);
}
