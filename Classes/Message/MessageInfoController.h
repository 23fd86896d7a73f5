#pragma once
// The chat screen: one private or group conversation as bubbles in time order, with centred
// time labels between them and the input bar at the bottom. While it is open it holds the
// messaging client's receive observer (the chat receiver) and shows arriving messages of its
// conversation; it sends the user's text, emoji, pictures and voice through the server; when
// the user leaves it (back button or edge swipe) it writes the conversation row and gives
// the observer back to the class home tab ("msgInfoVCDealloc").
//
// Openers make it with one of the three helpers, then push it (it hides the tab bar):
//   auto chat = MessageInfoController::forConversation(*row);     // the conversation list
//   auto chat = MessageInfoController::forGroup(groupRow);        // the group list
//   auto chat = MessageInfoController::forFriend(*person);        // the friend card
//   navigationController()->pushViewController(chat, true);
// or create() and set the properties below before the view loads.
//
// Sending: each message is written as an own row (undelivered), with the time label it is
// due, and shown at once, then uploaded with "sendMessage?". The reply's confirmation marks
// the row of the conversation and owner the upload was made for, also when the chat has been
// left meanwhile; a row that stays undelivered shows its warning button, which offers
// "重新发送消息?" and uploads the same row again, unless its upload is still out (the chat
// store keeps those, so a chat opened again knows them). "errorCode" 99 ends the sign-in
// (SignOut::chatSendForm).
//
// The chat opens on its newest row, shown whole above the input bar, and keeps it there
// after each send and each received message and when the bar or the keyboard moves.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Message/ChatMessageReceiver.h"
#include "Classes/Message/ChatMessageReceiverDelegate.h"
#include "Classes/Message/ChatTextRows.h"
#include "Classes/Message/FriendInfoModel.h"
#include "Classes/Message/MessageListModel.h"
#include "Classes/Message/MessageModel.h"
#include "Classes/Message/ToolView.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Net/FilePart.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class MessageInfoController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ChatMessageReceiverDelegate,
                              public ui::ImagePickerControllerDelegate,
                              public ui::AlertViewDelegate {
public:
    static constexpr const char* kDeallocNotification = "msgInfoVCDealloc";
    static constexpr const char* kSendEndpoint = "sendMessage?";
    static constexpr const char* kEmptyText = "消息不能为空";
    static constexpr const char* kFailureText = "网络好像有点儿问题";
    static constexpr const char* kResendTitle = "重新发送消息?";
    static constexpr size_t kRowsAfterCut = 10;
    static constexpr double kBarHeight = 54, kBarMaxHeight = 80;
    enum Kind : unsigned { Text = 0, Picture = 1, Voice = 2 };
    // What a message carries: the text, the picture, or the file of a voice recording.
    using Content = std::variant<std::string, gfx::Image>;

    static std::shared_ptr<MessageInfoController> create();
    static std::shared_ptr<MessageInfoController> forConversation(const MessageListModel& row);
    static std::shared_ptr<MessageInfoController> forGroup(const nlohmann::json& group);
    static std::shared_ptr<MessageInfoController> forFriend(const FriendInfoModel& person);
    std::string className() const override { return "MessageInfoController"; }
    ~MessageInfoController() override;

    // Set by the opener before the view loads.
    std::string sendUserUnicode;  // the conversation id
    std::string sendUserName;     // the title: the partner's nickname or the group's name
    std::string headImageStr;     // the partner's avatar path (relative)
    std::string timeNumberStr;    // the partner's public ID
    fnd::Date sendMsgDate;        // the moment of opening
    std::string isGroup;          // "group" for a group chat
    nlohmann::json groupDict;     // the group's record, for its member screen
    std::shared_ptr<MessageListModel> msgListMo;  // the conversation row it was opened from

    // The screen's state.
    std::vector<std::shared_ptr<MessageModel>> allMessageArr;  // the rows shown, oldest first
    int c = 0;               // 1 while the list is cut to its last rows
    bool isSendMsg = false;  // the history had rows, or a message arrived while open
    bool isSend = false;     // the last change was the user's own send
    bool vibration = true;   // chat notices on
    std::shared_ptr<MessageListModel> msgListModel;
    std::shared_ptr<MessageModel> againModel;
    std::vector<uint8_t> imgOrVoiceData;

    std::shared_ptr<ui::TableView> myTableView;
    std::shared_ptr<ToolView> toolView;
    std::shared_ptr<ui::ImageView> volumeImageView;
    double tooViewConstraintHeight = kBarHeight;
    std::shared_ptr<ui::ImagePickerController> imagePiceker;

    // Loading and showing.
    void searchData();
    void insertRecivedMsgModel(const std::shared_ptr<MessageModel>& row) override;
    void keyChange(const fnd::Notification& notification);
    void updateHeight(gfx::Size size);
    void tapGRAction();
    void rightButtonAction();
    void displaySendImage(const std::vector<uint8_t>& imageData);
    void leftBtnClick();
    void searchMessageVCModel();
    void vibrationChanged(const fnd::Notification& notification);

    // Sending.
    void sendMessage(Kind kind, const Content& content, int duration);
    void sendMessageWithTargetUnionCode(const std::string& targetId, int msgType, const std::string& content,
                                        int duration, const std::string& classify, const std::string& extra,
                                        const std::vector<uint8_t>& files);
    void sendmsgAgain(const fnd::Notification& notification);
    static gfx::Image imageWithImage(const gfx::Image& image, gfx::Size size);

    // The chat receiver's questions.
    void receiverWillHandleMessage() override;
    const std::vector<std::shared_ptr<MessageModel>>& shownMessages() const override { return allMessageArr; }
    void insertTimeRow(const std::shared_ptr<MessageModel>& row) override;
    bool chatNoticesOn() const override { return vibration; }
    std::shared_ptr<ChatMessageReceiver> receiver() const { return receiver_; }

    // Table.
    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // Image picker and the resend alert.
    void imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker, const dev::PickedImage& picked) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void didMoveToParentViewController(ui::ViewController* parent) override;

private:
    void setToolViewBlock();
    void layoutChat();
    void openPicker(ui::ImagePickerController::SourceType source);
    // Appends the rows (oldest first) with one table update and shows the newest.
    void appendRowsAndShow(const std::vector<std::shared_ptr<MessageModel>>& rows);
    void scrollToBottom(bool animated);
    bool showsNewestRow();
    std::string classifyValue() const { return isGroup == "group" ? "1" : "0"; }
    void leaveStack();
    static void sendReplied(const std::weak_ptr<MessageInfoController>& weak, ChatStore chats,
                            const std::string& conversationId, const nlohmann::json& reply);
    static void sendFailed(const std::weak_ptr<MessageInfoController>& weak);

    std::shared_ptr<ChatMessageReceiver> receiver_;
    ChatTextRows textRows_;  // the text rows measured, with the emoji list read once
    fnd::ObserverToken keyboardToken_, sendAgainToken_, vibrationToken_;
    double keyboardOverlap_ = 0;
    bool left_ = false;  // "msgInfoVCDealloc" posted
};
