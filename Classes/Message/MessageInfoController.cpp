/*
 * Shows and sends the messages of one chat, with a friend or with a group. One of the three
 * factories fills in who the chat is with; loading then builds the message table from ChatStore,
 * the tool bar and the recording indicator, and hooks up the keyboard, resend and vibration
 * notifications. Sending stores the new row, shows it, then uploads it, and the server's reply
 * marks that row delivered through the client message id it carries as "extra". Leaving the stack
 * writes the conversation's list row once, stops voice, and posts kDeallocNotification, after
 * which the receiver no longer matches this conversation.
 */
#include "Classes/Message/OfficialInfoViewController.h"
#include "Classes/Message/MessageInfoController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/ImageViewController.h"
#include "Classes/AppShell/SignInSession.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatRowCells.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/ChatVoicePlayback.h"
#include "Classes/Other/CustomButton.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/DrawingContext.h"
#include "Platform/Messaging/SpeechConverter.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/JsonReply.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/ContainerView.h"
#include "Platform/UI/KeyboardHost.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Window.h"

namespace {

// Reads the file in 8 KB chunks until fread returns 0. A file that cannot be opened gives an empty
// vector, and sendMessage treats empty output as a failed voice message.
std::vector<uint8_t> readWholeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    uint8_t buffer[8192];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return bytes;
}

// The path of a recording's file address ("file:///...").
std::string pathOf(const std::string& fileAddress) {
    constexpr std::string_view scheme = "file://";
    return fileAddress.starts_with(scheme) ? fileAddress.substr(scheme.size()) : fileAddress;
}

// A 20 by 20 button drawn with the named image, used for both bar items. The action is moved into
// the handler and runs on touch up inside.
std::shared_ptr<ui::BarButtonItem> barButton(const std::string& image, std::function<void()> action) {
    auto button = CustomButton::create({{0, 0}, {20, 20}});
    button->setBackgroundImage(gfx::Image::named(image));
    button->addAction([action = std::move(action)](ui::Control&) { action(); }, ui::ControlEvent::TouchUpInside);
    return ui::BarButtonItem::withCustomView(button);
}

}  // namespace

// ---- opening ---------------------------------------------------------------------------------

std::shared_ptr<MessageInfoController> MessageInfoController::create() {
    // sendMsgDate marks when the chat was opened. searchMessageVCModel falls back to it as the
    // conversation's date when the chat has no messages.
    auto chat = std::make_shared<MessageInfoController>();
    chat->extendsUnderBars = false;
    chat->hidesBottomBarWhenPushed = true;
    chat->sendMsgDate = fnd::Date::now();
    return chat;
}

// A row whose classify is "1" is a group. Its name comes from gGroupName, and groupDict gets gId
// and the name so the members screen can be opened from the right button. msgListMo is only kept
// when the row belongs to a managed object context; shared_from_this needs the non-const object,
// hence the const_cast.
std::shared_ptr<MessageInfoController> MessageInfoController::forConversation(const MessageListModel& row) {
    auto chat = create();
    chat->sendUserUnicode = row.aUnicode();
    chat->sendUserName = row.classify() == "1" ? row.gGroupName() : row.friendName();
    chat->headImageStr = row.headImageStr();
    chat->timeNumberStr = row.nickName();
    if (row.classify() == "1") {
        chat->isGroup = "group";
        chat->groupDict = {{"gId", row.aUnicode()}, {"gGroupName", row.gGroupName()}};
    }
    if (auto* self = const_cast<MessageListModel*>(&row); self->managedObjectContext())
        chat->msgListMo = std::static_pointer_cast<MessageListModel>(self->shared_from_this());
    return chat;
}

// The group's json is kept whole in groupDict, so the members screen gets every field the caller
// passed.
std::shared_ptr<MessageInfoController> MessageInfoController::forGroup(const nlohmann::json& group) {
    auto chat = create();
    chat->sendUserName = fnd::json::text(group, "gGroupName");
    chat->sendUserUnicode = fnd::json::text(group, "gId");
    chat->groupDict = group;
    chat->isGroup = "group";
    return chat;
}

// Friend chats leave isGroup unset, so viewDidLoad adds no right button and searchMessageVCModel
// keeps the last row's classify.
std::shared_ptr<MessageInfoController> MessageInfoController::forFriend(const FriendInfoModel& person) {
    auto chat = create();
    chat->sendUserUnicode = person.aUnionCode();
    chat->sendUserName = person.aNickname();
    chat->timeNumberStr = person.aUsername();
    chat->headImageStr = person.ahImgNormal();
    return chat;
}

// left_ is set by leaveStack, which also posts kDeallocNotification. Between the two, the post
// happens at most once per controller.
MessageInfoController::~MessageInfoController() {
    // Gone without leaving the stack (the window's content was replaced): the home tab may
    // take the observer back.
    if (!left_) fnd::NotificationCenter::defaultCenter().post(kDeallocNotification);
}

// ---- loading ---------------------------------------------------------------------------------

void MessageInfoController::loadView() {
    // The root view fills the screen and reruns layoutChat on each layout. The hook holds the
    // controller weakly, so the view does not keep it alive.
    auto root = std::make_shared<ui::ContainerView>(ui::Screen::bounds());
    root->onLayout = [weak = weakSelf<MessageInfoController>()] {
        if (auto self = weak.lock()) self->layoutChat();
    };
    setView(root);
}

void MessageInfoController::viewDidLoad() {
    // The order matters. The table must exist before searchData reloads it and registers the
    // receiver. The tool bar is added after the table and the volume view so it lies above them.
    // layoutChat does nothing until both the table and the bar are set.
    const auto grey = ChatBubbleStyle::background();
    view()->setBackgroundColor(grey);
    std::weak_ptr<MessageInfoController> weak = weakSelf<MessageInfoController>();

    navigationItem().setLeftBarButtonItem(barButton("activity_back_image", [weak] {
        if (auto self = weak.lock()) self->leftBtnClick();
    }));
    navigationItem().setTitleView(Common::doMyNavigation(sendUserName));

    myTableView = ui::TableView::create(view()->bounds());
    myTableView->setBackgroundColor(grey);
    myTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView->setAllowsSelection(false);
    // The table's data source and delegate are this controller, taken from the weak pointer while
    // it is alive.
    myTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(weak.lock()));
    myTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(weak.lock()));
    view()->addSubview(myTableView);

    // The receiver is only created here; it starts taking this conversation's messages at the end
    // of searchData.
    receiver_ = ChatMessageReceiver::create(sendUserUnicode, weak);
    searchData();

    auto tap = ui::TapGestureRecognizer::create();
    // Touches still reach the cells, so a tap on a picture bubble both opens it and dismisses the
    // keyboard.
    tap->setCancelsTouchesInView(false);
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapGRAction();
    });
    myTableView->addGestureRecognizer(tap);

    // This picker is replaced by openPicker each time a source is chosen.
    imagePiceker = ui::ImagePickerController::create();
    imagePiceker->allowsEditing = true;
    imagePiceker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(weak.lock()));

    // The recording indicator stays hidden until the tool bar reports a volume level, and hides
    // again when the recording ends or is cancelled.
    volumeImageView = ui::ImageView::create(gfx::Image::named("record_animate_01.png"));
    volumeImageView->setHidden(true);
    volumeImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    view()->addSubview(volumeImageView);
    toolView = ToolView::create();
    view()->addSubview(toolView);
    setToolViewBlock();
    layoutChat();

    // Only group chats get the more button, which opens the member screen with groupDict.
    if (isGroup == "group") {
        navigationItem().setRightBarButtonItem(barButton("more_operate1", [weak] {
            if (auto self = weak.lock()) self->rightButtonAction();
        }));
    }

    auto& center = fnd::NotificationCenter::defaultCenter();
    keyboardToken_ = center.addObserver(ui::KeyboardHost::kWillChangeFrameNotification,
                                        [weak](const fnd::Notification& notification) {
                                            if (auto self = weak.lock()) self->keyChange(notification);
                                        });
    sendAgainToken_ = center.addObserver(ChatRowCells::kSendMsgAgain, [weak](const fnd::Notification& notification) {
        if (auto self = weak.lock()) self->sendmsgAgain(notification);
    });
    // The observer only hops to the main loop; vibrationChanged reads the flag out of the
    // notification there.
    vibrationToken_ = center.addObserver("vibration", [weak](const fnd::Notification& notification) {
        // The switch may post from anywhere; the flag is read on the main loop.
        fnd::RunLoop::main().post([weak, notification] {
            if (auto self = weak.lock()) self->vibrationChanged(notification);
        });
    });
    // A stored value of 1 turns vibration off; any other value turns it on. vibrationChanged
    // applies the same rule to the notification.
    vibration = fnd::UserDefaults::standard().integerForKey("vibration") != 1;
}

// Worked numbers: bounds height 800, keyboard overlap 300 and bar height 50 give visible 500. The
// bar then sits at y 450 and the table is 450 high. The volume indicator keeps a 60 point margin
// on each side.
void MessageInfoController::layoutChat() {
    if (!myTableView || !toolView) return;
    // A chat that shows its newest row keeps it in sight above the bar when the screen, the
    // bar or the keyboard changes the table's height.
    const bool showedNewest = showsNewestRow();
    // showedNewest is read before any frame changes, while the offset still reflects the old
    // height.
    const gfx::Rect b = view()->bounds();
    const double visible = std::max(0.0, b.height() - keyboardOverlap_);
    toolView->setFrame({{0, visible - tooViewConstraintHeight}, {b.width(), tooViewConstraintHeight}});
    myTableView->setFrame({{0, 0}, {b.width(), std::max(0.0, visible - tooViewConstraintHeight)}});
    volumeImageView->setFrame({{60, 150}, {std::max(0.0, b.width() - 120), 150}});
    if (showedNewest) scrollToBottom(false);
}

bool MessageInfoController::showsNewestRow() {
    // The bottom offset counts the rows as they are now: the table works their heights (and
    // its content size) out again when it is next asked about its rows.
    myTableView->numberOfSections();
    // The half-point tolerance lets a fractional offset still count as the bottom.
    return myTableView->contentOffset().y >= myTableView->maximumOffset().y - 0.5;
}

void MessageInfoController::setToolViewBlock() {
    std::weak_ptr<MessageInfoController> weak = weakSelf<MessageInfoController>();
    // Empty text is not sent. The keyboard is dismissed and a hint is shown instead.
    toolView->setMyTextBlock([weak](const std::string& text) {
        auto self = weak.lock();
        if (!self) return;
        if (text.empty()) {
            self->toolView->sendTextView->resignFirstResponder();
            Common::showHUDWithTitle(kEmptyText, gfx::Image(), 0, 1);
            return;
        }
        self->sendMessage(Text, text, 0);
    });
    toolView->setContentSizeBlock([weak](gfx::Size size) {
        if (auto self = weak.lock()) self->updateHeight(size);
    });
    toolView->setAudioVolumeBlock([weak](double level) {
        auto self = weak.lock();
        if (!self) return;
        // Level 0.37 gives floor(37) = 37, 37 % 6 = 1, and 1 + 1 = 2, so "record_animate_02.png".
        // The frames cycle through 01 to 06 as the level moves.
        const int frame = static_cast<int>(std::floor(level * 100)) % 6 + 1;
        char name[32];
        std::snprintf(name, sizeof name, "record_animate_%02d.png", frame);
        self->volumeImageView->setImage(gfx::Image::named(name));
        self->volumeImageView->setHidden(false);
    });
    toolView->setAudioURLBlock([weak](const std::string& fileAddress, int seconds) {
        auto self = weak.lock();
        if (!self) {
            // With the chat gone, the recorded file is removed so it does not stay on disk.
            fnd::FileManager::removeItem(pathOf(fileAddress));
            return;
        }
        self->volumeImageView->setHidden(true);
        self->sendMessage(Voice, fileAddress, seconds);
    });
    toolView->setCancelRecordBlock([weak](int) {
        if (auto self = weak.lock()) self->volumeImageView->setHidden(true);
    });
    toolView->setExtendFunctionBlock([weak](int tag) {
        auto self = weak.lock();
        if (!self) return;
        // The album is always offered; the camera only opens when the device has one.
        if (tag == MoreView::kAlbumTag) self->openPicker(ui::ImagePickerController::SourceType::PhotoLibrary);
        if (tag == MoreView::kCameraTag &&
            ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera))
            self->openPicker(ui::ImagePickerController::SourceType::Camera);
    });
}

// isSendMsg records whether stored rows exist, which decides the date searchMessageVCModel writes.
// A full reload is used here, and scrolling only happens when there is a row to scroll to.
void MessageInfoController::searchData() {
    allMessageArr.clear();
    auto rows = ChatStore::current().messagesOfConversation(sendUserUnicode);
    isSendMsg = !rows.empty();
    allMessageArr = std::move(rows);
    myTableView->reloadData();
    if (!allMessageArr.empty()) scrollToBottom(true);
    // The list is in place: messages of this conversation may now arrive here.
    receiver_->becomeReceiveObserver();
}

void MessageInfoController::scrollToBottom(bool animated) {
    // With no rows, there is no row at index size − 1 to scroll to.
    if (allMessageArr.empty()) return;
    myTableView->scrollToRowAtIndexPath({0, static_cast<int>(allMessageArr.size()) - 1},
                                        ui::TableViewScrollPosition::Bottom, animated);
}

// ---- the shown list --------------------------------------------------------------------------

void MessageInfoController::receiverWillHandleMessage() {
    // After a received message, the conversation has messages, so leaving dates its row by the
    // newest message instead of the opening time.
    isSendMsg = true;
    isSend = false;
}

// The newest row is shown whole above the bar after each change, a received message's too.
void MessageInfoController::insertRecivedMsgModel(const std::shared_ptr<MessageModel>& row) {
    // Once the list is longer than kRowsAfterCut, the oldest rows are dropped, leaving the newest
    // kRowsAfterCut, and c is set to 1. That lets a pull past the top reload the whole
    // conversation in scrollViewDidScroll. A full reloadData is used because the cut shifts every
    // index.
    allMessageArr.push_back(row);
    if (allMessageArr.size() > kRowsAfterCut) {
        c = 1;
        allMessageArr.erase(allMessageArr.begin(), allMessageArr.end() - kRowsAfterCut);
    }
    myTableView->reloadData();
    scrollToBottom(true);
}

// Each index path is taken right after its push. Two rows appended to a list of 5 become rows 5
// and 6, which is the count the table expects after the insert.
void MessageInfoController::appendRowsAndShow(const std::vector<std::shared_ptr<MessageModel>>& rows) {
    std::vector<ui::IndexPath> added;
    for (const auto& row : rows) {
        allMessageArr.push_back(row);
        added.push_back({0, static_cast<int>(allMessageArr.size()) - 1});
    }
    myTableView->insertRowsAtIndexPaths(added, ui::TableViewRowAnimation::Automatic);
    scrollToBottom(true);
}

void MessageInfoController::insertTimeRow(const std::shared_ptr<MessageModel>& row) { appendRowsAndShow({row}); }

void MessageInfoController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // This only acts after a cut, and only once the table is pulled more than 20 points above its
    // top. c is cleared first so one pull reloads the stored list only once.
    if (c != 1 || scrollView.contentOffset().y >= -20) return;
    c = 0;
    searchData();
    auto tap = ui::TapGestureRecognizer::create();
    tap->setCancelsTouchesInView(false);
    tap->addAction([weak = weakSelf<MessageInfoController>()](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapGRAction();
    });
    myTableView->addGestureRecognizer(tap);
}

// ---- table -----------------------------------------------------------------------------------

int MessageInfoController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(allMessageArr.size()); }

// An index past the list hands a null row to ChatRowCells. A picture tap reaches displaySendImage
// only while the controller is alive.
std::shared_ptr<ui::TableViewCell> MessageInfoController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    const auto index = static_cast<size_t>(ip.row);
    std::shared_ptr<MessageModel> row = index < allMessageArr.size() ? allMessageArr[index] : nullptr;
    return ChatRowCells::cellForRow(table, row, textRows_.of(row),
                                    [weak = weakSelf<MessageInfoController>()](const store::Blob& bytes) {
                                        if (auto self = weak.lock()) self->displaySendImage(bytes);
                                    });
}

// Missing or null rows get 100 points. Other rows take their height from the text layout that
// textRows_ keeps for each row.
double MessageInfoController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    const auto index = static_cast<size_t>(ip.row);
    if (index >= allMessageArr.size() || !allMessageArr[index]) return 100;
    const auto& row = allMessageArr[index];
    return ChatRowCells::heightForRow(*row, textRows_.of(row).height);
}

// ---- bar, keyboard and taps ------------------------------------------------------------------

void MessageInfoController::keyChange(const fnd::Notification& notification) {
    if (!isViewLoaded()) return;
    const gfx::Rect end = ui::KeyboardHost::frameEnd(notification.userInfo);
    auto window = view()->window();
    const gfx::Point top = window ? view()->convertPointFrom(end.origin, window.get()) : end.origin;
    const double overlap = std::max(0.0, view()->bounds().height() - top.y);
    const double duration = fnd::json::number(notification.userInfo, ui::KeyboardHost::kDurationKey);
    ui::View::animate(duration, [&] {
        keyboardOverlap_ = overlap;
        layoutChat();
    });
    // The scroll to the last row only happens when the list has more than one row.
    if (allMessageArr.size() > 1) {
        myTableView->scrollToRowAtIndexPath({0, static_cast<int>(allMessageArr.size()) - 1},
                                            ui::TableViewScrollPosition::None, true);
    }
}

// 18 points of padding are added to the text's height, so content 36 gives a bar of 54. A height
// above kBarMaxHeight is ignored, and the bar keeps its last height so the text scrolls inside it.
void MessageInfoController::updateHeight(gfx::Size size) {
    const double height = size.height + 18;
    if (height > kBarMaxHeight) return;
    tooViewConstraintHeight = height;
    layoutChat();
}

void MessageInfoController::tapGRAction() { toolView->sendTextView->resignFirstResponder(); }

void MessageInfoController::rightButtonAction() {
    auto members = OfficialInfoViewController::create();
    members->setDataDic(groupDict);
    members->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(members, true);
}

// Editing ends first so the keyboard is gone before the picture viewer is presented over the chat.
void MessageInfoController::displaySendImage(const std::vector<uint8_t>& imageData) {
    view()->endEditing();
    auto viewer = ImageViewController::create();
    viewer->setImageData(imageData);
    viewer->hidesBottomBarWhenPushed = true;
    presentViewController(viewer, true);
}

void MessageInfoController::vibrationChanged(const fnd::Notification& notification) {
    vibration = fnd::json::integer(notification.userInfo, "vibration") != 1;
}

// ---- leaving ---------------------------------------------------------------------------------

void MessageInfoController::leftBtnClick() {
    // leaveStack runs before the pop so the row is written while the view is still loaded. The
    // later didMoveToParentViewController call returns early because left_ is already set.
    leaveStack();
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Nothing is written when the store gives no row. Text, type and classify come from the last shown
// row, or are empty when there are none. A group's classify is then forced to "1". The date is the
// last row's when the chat has messages, otherwise the opening time, and the row is marked read.
void MessageInfoController::searchMessageVCModel() {
    auto chats = ChatStore::current();
    msgListModel = chats.conversationForWriting(sendUserUnicode);
    if (!msgListModel) return;
    const std::shared_ptr<MessageModel> last = allMessageArr.empty() ? nullptr : allMessageArr.back();
    msgListModel->setHeadImageStr(headImageStr);
    msgListModel->setFriendName(sendUserName);
    msgListModel->setNickName(timeNumberStr);
    msgListModel->setAUnicode(sendUserUnicode);
    msgListModel->setMyTimeNum(chats.ownerKey());
    msgListModel->setTextStr(last ? last->content() : "");
    msgListModel->setMessageType(last ? last->messageType() : "");
    msgListModel->setClassify(last ? last->classify() : "");
    msgListModel->setIsRead("yes");
    if (isGroup == "group") {
        msgListModel->setClassify("1");
        msgListModel->setGGroupName(sendUserName);
    }
    msgListModel->setMsgDate(isSendMsg && last ? last->textDate() : sendMsgDate);
    chats.save();
}

// Whichever way the chat leaves the stack (the back button, the edge swipe): its
// conversation row is written, playback and recording stop, and the home tab takes the
// receive observer back. Replies still on their way find their rows all the same.
void MessageInfoController::leaveStack() {
    // left_ makes every later call do nothing, however many of the leaving paths fire.
    if (left_) return;
    left_ = true;
    if (isViewLoaded()) {
        toolView->stopRecording();
        searchMessageVCModel();
    }
    ChatVoicePlayback::stop();
    fnd::NotificationCenter::defaultCenter().post(kDeallocNotification);
    // The id is cleared only after the row is written. Uploads still running captured their own
    // copy of the target id, so their replies still reach the right rows.
    sendUserUnicode.clear();
    if (receiver_) receiver_->sendUserUnicode.clear();
}

// Playback and recording also stop when the chat is only covered by a pushed or presented screen.
// The tool bar may be missing if the view never loaded.
void MessageInfoController::viewWillDisappear(bool) {
    ChatVoicePlayback::stop();
    if (toolView) toolView->stopRecording();
}

// A null parent means the chat was removed from its navigation stack, by the back button or the
// edge swipe.
void MessageInfoController::didMoveToParentViewController(ui::ViewController* parent) {
    if (!parent) leaveStack();
}

// ---- sending ---------------------------------------------------------------------------------

gfx::Image MessageInfoController::imageWithImage(const gfx::Image& image, gfx::Size size) {
    // The image is redrawn at scale 1.0, so the result's pixels equal the given size in points.
    // With the image's own size, only the scale changes.
    gfx::DrawingContext context(size, 1.0);
    context.drawImage(image, gfx::Rect{{0, 0}, size});
    return context.image();
}

// The content must hold the alternative that matches the kind: a string for text and voice, an
// image for a picture. Otherwise std::get throws bad_variant_access.
void MessageInfoController::sendMessage(Kind kind, const Content& content, int duration) {
    imgOrVoiceData.clear();
    isSend = true;

    // What goes out is made first: a picture or recording that gives nothing is not sent and
    // leaves nothing behind, not even a time label.
    std::string text;
    if (kind == Text) {
        text = std::get<std::string>(content);
    } else if (kind == Picture) {
        imgOrVoiceData = std::get<gfx::Image>(content).pngData();
    } else {
        // The recording is converted and its file removed at once.
        const std::string path = pathOf(std::get<std::string>(content));
        // The recording file is removed whether or not the conversion gave any bytes.
        imgOrVoiceData = im::SpeechConverter::wavToAmr(readWholeFile(path), 1, 16);
        fnd::FileManager::removeItem(path);
    }
    if (kind != Text && imgOrVoiceData.empty()) {
        Common::showHUDWithTitle("发送失败", gfx::Image(), 0, 1);
        return;
    }

    auto chats = ChatStore::current();
    const std::string conversationId = sendUserUnicode;
    const fnd::Date now = fnd::Date::now();
    // The time label, when one is due, is dated with its message and stored with it.
    auto separator = ChatMessageReceiver::newSeparatorIfDue(chats, conversationId, allMessageArr, now);
    // The client message id is stored as the row's textDateStr and sent as "extra". The reply's
    // extra finds this row again in markDelivered, and a resend reuses it.
    const std::string clientMessageId = chats.newClientMessageId(conversationId, now);
    if (auto row = chats.newMessage(conversationId)) {
        // The kind is stored as its decimal number; a resend reads it back with integerValue.
        row->setMessageType(std::to_string(kind));
        row->setIsSendOrGet("send");
        row->setTextDate(now);
        row->setTextDateStr(clientMessageId);
        // hasSend stays 0 until markDelivered confirms the upload.
        row->setHasSend(0);
        row->setClassify(classifyValue());
        row->setUserImgNormal(fnd::UserDefaults::standard().stringForKey("ahImgNormal"));
        if (kind == Text) row->setContent(text);
        if (kind == Picture) row->setImageData(imgOrVoiceData);
        if (kind == Voice) {
            row->setVoiceData(imgOrVoiceData);
            row->setDuration(duration);
        }
        // The rows are only shown once the store has saved them. The upload below runs either way.
        if (chats.save()) {
            if (separator) appendRowsAndShow({separator, row});
            else appendRowsAndShow({row});
        }
    }
    sendMessageWithTargetUnionCode(conversationId, kind, text, duration, classifyValue(), clientMessageId,
                                   imgOrVoiceData);
}

void MessageInfoController::sendMessageWithTargetUnionCode(const std::string& targetId, int msgType,
                                                           const std::string& content, int duration,
                                                           const std::string& classify, const std::string& extra,
                                                           const std::vector<uint8_t>& files) {
    auto& defaults = fnd::UserDefaults::standard();
    const std::string accountId = defaults.stringForKey("aId");
    // Content is added only for text and duration only for voice. Pictures and voice go as one
    // "files" part named after the account id, with a .png or .amr extension.
    net::FormFields form{{"accountId", accountId},
                         {"accountToken", defaults.stringForKey("aToken")},
                         {"targetId", targetId},
                         {"msgType", msgType},
                         {"classify", classify},
                         {"extra", extra},
                         {"clientType", "2"}};
    if (msgType == Voice) form.set("duration", duration);
    if (msgType == Text) form.set("content", content);
    std::vector<net::FilePart> parts;
    if (msgType == Picture) parts.push_back({"files", accountId + ".png", "image/png", files});
    if (msgType == Voice) parts.push_back({"files", accountId + ".amr", "audio/amr", files});

    // The upload and its confirmation belong to the account and the conversation it was made for.
    auto chats = ChatStore::current();
    // beginUpload and endUpload bracket each upload, by conversation and extra. Both the success
    // and the error handler end it, which is what isUploading checks before a resend.
    chats.beginUpload(targetId, extra);
    std::weak_ptr<MessageInfoController> weak = weakSelf<MessageInfoController>();
    net::HttpClient::shared().postMultipart(
        DataManager::sharedManager().hostURL + kSendEndpoint, form, std::move(parts),
        net::jsonCompletion(
            [weak, chats, targetId, extra, session = SignInSession::current()](const nlohmann::json& reply) {
                chats.endUpload(targetId, extra);
                // A late "errorCode" 99 of an ended sign-in ends nothing; a confirmation still
                // reaches the store of the account that sent.
                if (session != SignInSession::current() && TCHttpTool::signInExpired(reply)) return;
                sendReplied(weak, chats, targetId, reply);
            },
            [weak, chats, targetId, extra](const net::Error&) {
                chats.endUpload(targetId, extra);
                sendFailed(weak);
            }));
}

// Runs even after the chat is gone. An expired sign-in signs out, and success marks the row
// delivered in the captured store. The table is reloaded on the main loop only when a row actually
// changed and the chat's view is still loaded. Any other reply shows the server's msg if the chat
// is alive.
void MessageInfoController::sendReplied(const std::weak_ptr<MessageInfoController>& weak, ChatStore chats,
                                        const std::string& conversationId, const nlohmann::json& reply) {
    Common::dismissGlobalHUD();
    auto self = weak.lock();
    if (TCHttpTool::signInExpired(reply)) {
        SignOut::chatSendForm();
        return;
    }
    if (TCHttpTool::succeeded(reply)) {
        const std::string delivered = fnd::json::text(fnd::json::field(reply, "returnResult"), "extra");
        if (chats.markDelivered(conversationId, delivered) && self && self->isViewLoaded())
            fnd::RunLoop::main().post([weak] {
                if (auto chat = weak.lock()) chat->myTableView->reloadData();
            });
        return;
    }
    if (!self) return;
    self->toolView->sendTextView->resignFirstResponder();
    Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 2);
}

// A network error is only reported while the chat is alive; the stored row stays unsent.
void MessageInfoController::sendFailed(const std::weak_ptr<MessageInfoController>& weak) {
    auto self = weak.lock();
    if (!self) return;
    self->toolView->sendTextView->resignFirstResponder();
    Common::dismissGlobalHUD();
    Common::showHUDWithTitle(kFailureText, gfx::Image(), 0, 2);
}

void MessageInfoController::sendmsgAgain(const fnd::Notification& notification) {
    // The posted object is the row itself and is only compared by address, never dereferenced
    // here.
    if (!notification.object) return;
    auto* address = static_cast<const MessageModel*>(notification.object);
    // Only a row this chat shows (another chat below it in the stack hears the same post).
    auto shown = std::find_if(allMessageArr.begin(), allMessageArr.end(),
                              [address](const auto& row) { return row.get() == address; });
    if (shown == allMessageArr.end()) return;
    // againModel keeps the row alive until the alert is answered.
    againModel = *shown;
    auto alert = ui::AlertView::create(kResendTitle, "", "取消", {"确定"});
    alert->setDelegate(std::static_pointer_cast<ui::AlertViewDelegate>(weakSelf<MessageInfoController>().lock()));
    alert->show();
}

void MessageInfoController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 1 is the first button after the cancel button, "确定". Any other answer, or no kept row,
    // does nothing.
    if (index != 1 || !againModel) return;
    auto row = againModel;
    // A row already on its way, from this chat or an earlier opening of it, is not sent twice.
    if (ChatStore::current().isUploading(sendUserUnicode, row->textDateStr())) return;
    // The resend reuses the stored row's fields and its textDateStr as extra. No new row or time
    // label is made, and the confirmation marks the same row.
    const int kind = static_cast<int>(fnd::text::integerValue(row->messageType()));
    std::vector<uint8_t> files;
    if (kind == Picture) files = row->imageData();
    if (kind == Voice) files = row->voiceData();
    sendMessageWithTargetUnionCode(sendUserUnicode, kind, row->content(), static_cast<int>(row->duration()),
                                   row->classify(), row->textDateStr(), files);
}

// ---- pictures --------------------------------------------------------------------------------

void MessageInfoController::openPicker(ui::ImagePickerController::SourceType source) {
    // The panel gives way to the picker, as the keyboard does to a screen presented over it.
    view()->endEditing();
    // A new picker for each choice: the picker builds its view for one source.
    imagePiceker = ui::ImagePickerController::create();
    imagePiceker->allowsEditing = true;
    // The source is set before presenting, since the picker builds its view for that one source.
    imagePiceker->sourceType = source;
    imagePiceker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(
        weakSelf<MessageInfoController>().lock()));
    presentViewController(imagePiceker, true);
}

void MessageInfoController::imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker,
                                                                  const dev::PickedImage& picked) {
    // The edited image is preferred when editing produced one; otherwise the original is used.
    const gfx::Image chosen = picked.editedImage.isNull() ? picked.originalImage : picked.editedImage;
    // The picture is sent before the picker is dismissed. If encoding gives no data, the failure
    // HUD shows and nothing is stored.
    sendMessage(Picture, imageWithImage(chosen, chosen.size()), 0);
    picker.dismissViewController(true);
}

void MessageInfoController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    // Cancelling only dismisses the picker; nothing is sent.
    picker.dismissViewController(true);
}
