#pragma once
// The conversation list of the messages tab: one row per conversation of the signed-in
// account, newest first, read from the chat store each time the list is about to be shown
// and whenever a received message was stored ("newMessageNotification"). A tap opens the
// chat, a swipe deletes the conversation with all its messages on this device. An empty
// list shows a hint whose button "好友聊天" leads to the friends segment.

#include <memory>
#include <string>
#include <vector>

#include "Classes/Message/MessageListModel.h"
#include "Classes/Message/MessageViewDelegate.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class MessageViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    static std::shared_ptr<MessageViewController> create() { return std::make_shared<MessageViewController>(); }
    std::string className() const override { return "MessageViewController"; }

    std::weak_ptr<MessageViewDelegate> deleagte;  // the container

    const std::vector<std::shared_ptr<MessageListModel>>& messageArr() const { return messageArr_; }
    std::shared_ptr<ui::TableView> messageTableView() const { return messageTableView_; }
    std::shared_ptr<ui::View> tishiView() const { return tishiView_; }

    // Reads the conversation rows of the signed-in account; a failed read keeps the rows.
    void searchMsgListResult();
    // A message was stored, or a chat left: read again, and reload while the list is shown.
    void refreshUI();
    void chatClick();
    // The hint shows exactly while there is no row.
    void showHintWhenEmpty();

    int numberOfRowsInSection(ui::TableView&, int) override { return int(messageArr_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 73; }
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    bool canEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void createTishiView();
    void openChat(const MessageListModel& row);

    std::shared_ptr<ui::TableView> messageTableView_;
    std::vector<std::shared_ptr<MessageListModel>> messageArr_;
    std::shared_ptr<ui::View> tishiView_;
    int num_ = 0;  // 1 while shown
    fnd::ObserverToken refreshToken_;
    fnd::ObserverToken chatLeftToken_;
};
