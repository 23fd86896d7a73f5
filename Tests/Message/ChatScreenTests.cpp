// The chat screen as a teacher uses it, against the stand-in server and a test broker: the
// history and arriving messages, sending text, pictures and voice with their exact uploads,
// confirmations (also after the chat was left), refusals and resending, leaving by the back
// button or the edge swipe, the end of the sign-in on a send, and the input bar.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/MainTabBarController.h"
#include "Classes/Message/EmojiList.h"
#include "Classes/Message/MessageInfoController.h"
#include "Classes/Message/MoreView.h"
#include "Classes/Message/MyTextCell.h"
#include "Platform/Device/AudioSession.h"
#include "Platform/Device/Camera.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/KeyboardHost.h"
#include "Tests/Message/ChatTestSupport.h"
#include "Tests/Message/MessagesTabSupport.h"

namespace {

// Returns the field names in the order they were sent, so the comparisons below check both which
// fields an upload carries and their order.
std::vector<std::string> names(const support::Fields& fields) { return fields.names(); }

// Each test opens a MessageInfoController on the visible navigation controller, drives it through
// app.ui, and checks the uploads that app.server records and the rows stored for the conversation.
struct ChatScreen : chattest::ReceiverFixture {
    std::shared_ptr<MessageInfoController> chat;
    // Incremented on each post of the controller's kDeallocNotification. The leaving test sets it
    // to zero before each way of leaving and expects exactly one post.
    int handedBack = 0;
    fnd::ObserverToken deallocToken;

    // The base SetUp runs first, so that the app, its server and its broker exist before the
    // observer and the reply below are installed.
    void SetUp() override {
        ReceiverFixture::SetUp();
        // The lambda captures this, so it counts into the fixture that registered it.
        deallocToken = fnd::NotificationCenter::defaultCenter().addObserver(
            MessageInfoController::kDeallocNotification, [this](const fnd::Notification&) { ++handedBack; });
        // The server confirms each message with its own client message id.
        app.server.replyBy("sendMessage", [](const support::RecordedRequest& request) {
            // Every sendMessage gets result 1 and returns the request's own extra under
            // returnResult.extra. A row is confirmed only when its extra comes back, which is why
            // the test with a "placeholder" reply leaves its first row unconfirmed.
            return support::ScriptedReply::json(
                {{"result", 1}, {"msg", "发送成功"}, {"returnResult", {{"extra", request.form.at("extra")}}}});
        });
    }
    // Resets the shared audio session and the camera, so a microphone source or a camera image set
    // in one test is not carried into the next.
    void TearDown() override {
        dev::AudioSession::shared().reset();
        dev::Camera::reset();
    }

    // All four partner fields are set before the push, so the screen loads with them. The leaving
    // test reads them back from the conversation row: name as friendName, timeNumberStr as
    // nickName, and headImageStr as is.
    void open(const std::string& conversationId, const std::string& name = "明妈") {
        chat = MessageInfoController::create();
        chat->sendUserUnicode = conversationId;
        chat->sendUserName = name;
        chat->headImageStr = "/avatars/" + conversationId + ".png";
        chat->timeNumberStr = "zb-" + conversationId;
        app.ui.visibleNavigationController()->pushViewController(chat, true);
        // Lets the animated push and the loading of the history finish before the test looks at
        // the rows.
        app.runUntilIdle();
    }
    // Publishes a private text to account u100, with the content JSON-encoded as the receiver
    // expects it.
    void say(const std::string& from, const std::string& text) {
        app.broker->sendPrivate(from, "u100", "VK:TxtMsg", nlohmann::json{{"content", text}}.dump());
    }
    // Typing must be accepted. Return sends the text, and running until idle lets the upload and
    // its reply complete, so app.server.last shows this send.
    void typeAndSend(const std::string& text) {
        ASSERT_TRUE(app.ui.type(chat->toolView->sendTextView, text));
        app.ui.pressReturn(chat->toolView->sendTextView);
        app.runUntilIdle();
    }
    // A recording of `seconds` held on the hold-to-talk button, from the microphone's file.
    void holdToTalk(double seconds) {
        // Taps the voice button only outside voice mode, so the hold-to-talk button is reachable
        // on every call, including repeated presses in one loop.
        if (!chat->toolView->inVoiceMode()) { ASSERT_TRUE(app.ui.tap(chat->toolView->voiceChangeButton)); }
        ASSERT_TRUE(app.ui.longPressBegin(chat->toolView->sendVoiceButton));
        // Moves the test clock on while the button is still held. The press is not ended here: the
        // caller picks release, drag, system cancel or leaving.
        app.advance(seconds);
    }
    // Gives the microphone real sound: an AMR clip of the given length is converted to WAV and set
    // as the microphone's source. The file is written under the container path, so it is not one
    // of the files that wavesInDocuments counts.
    void useMicrophoneSound(double seconds) {
        const auto wave = im::SpeechConverter::amrToWav(chattest::voiceAmr(seconds));
        const auto path = app.containerPath() / "microphone.wav";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the source is set on the next line.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), wave.size());
        dev::AudioSession::shared().setMicrophoneSource(path.string());
    }
    // Lists only the .wav files directly inside the documents directory, without recursion. The
    // recording tests use it to expect one file during a press and none after it.
    std::vector<std::string> wavesInDocuments() {
        std::vector<std::string> found;
        for (auto& entry : std::filesystem::directory_iterator(app.documentPath("")))
            if (entry.path().extension() == ".wav") found.push_back(entry.path().filename().string());
        return found;
    }
    // Encodes each row for comparison: "time" for a label, otherwise direction and type. For
    // example, a received text is "get:0" and a sent picture is "send:1".
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (auto& row : chat->allMessageArr)
            out.push_back(row->messageType() == "time" ? "time" : row->isSendOrGet() + ":" + row->messageType());
        return out;
    }
    std::shared_ptr<MessageModel> lastShown() { return chat->allMessageArr.back(); }

    // A stored row of the conversation, `secondsAgo` old.
    void storeRow(const std::string& conversationId, const std::string& direction, const std::string& kind,
                  double secondsAgo) {
        // Each stored row gets a fresh store from chats() and is saved at once, so the rows are in
        // place before open() loads the history.
        auto store = chats();
        auto row = store.newMessage(conversationId);
        row->setIsSendOrGet(direction);
        row->setMessageType(kind);
        row->setClassify("0");
        row->setHasSend(1);
        // The age is written into the content, so 400 seconds gives "第400秒前". That makes rows easy
        // to tell apart when a test fails.
        if (kind == "0") row->setContent("第" + std::to_string(int(secondsAgo)) + "秒前");
        if (kind == "1") row->setImageData(gfx::Image::named("01_179").pngData());
        if (kind == "2") row->setVoiceData(chattest::voiceAmr(1));
        if (kind == "2") row->setDuration(1);
        // Dates the row secondsAgo before now. At 400 seconds it is past the 300-second spacing,
        // so the next send gets a time label of its own.
        row->setTextDate(fnd::Date::now().addingTimeInterval(-secondsAgo));
        ASSERT_TRUE(store.save());
    }
    // The newest row is shown whole, between the top of the table and the top of the bar.
    bool newestRowAboveTheBar() {
        // The row rect is in the table's content coordinates. Subtracting contentOffset.y and
        // adding the table's top gives its place in the view. For example, a row at y 900 with
        // offset 600 in a table whose top is at 64 starts at 364.
        auto table = chat->myTableView;
        // Section 0, last row: the newest row shown.
        const gfx::Rect row = table->rectForRowAtIndexPath({0, static_cast<int>(chat->allMessageArr.size()) - 1});
        const double top = row.minY() - table->contentOffset().y + table->frame().minY();
        const double bottom = top + row.height();
        // Half a point of tolerance on each edge absorbs fractional layout. The bottom must not
        // pass the top of the input bar.
        return top >= table->frame().minY() - 0.5 && bottom <= chat->toolView->frame().minY() + 0.5;
    }
};

}  // namespace

// Receives a message first, so a conversation row exists, and then opens the chat from that row
// with forConversation, the way a list would open it.
TEST_F(ChatScreen, ATeacherChatsWithTextPicturesAndVoiceAndEachMessageIsConfirmed) {
    say("u7", "王老师，明天几点接孩子？");
    waitForAnnouncements(1);
    auto conversation = chats().conversation("u7");
    ASSERT_NE(conversation, nullptr);
    chat = MessageInfoController::forConversation(*conversation);
    app.ui.visibleNavigationController()->pushViewController(chat, true);
    app.runUntilIdle();
    EXPECT_EQ(shown(), (std::vector<std::string>{"time", "get:0"}));
    // A chat opened from a conversation row is expected to allow sending.
    EXPECT_TRUE(chat->isSendMsg);

    typeAndSend("四点半[微笑]");
    auto text = app.server.last("sendMessage");
    // The text upload carries these fields in this order. The picture upload below drops content,
    // and the voice upload adds duration after clientType.
    EXPECT_EQ(names(text.form), (std::vector<std::string>{"accountId", "accountToken", "targetId", "msgType",
                                                          "classify", "extra", "clientType", "content"}));
    // The account is sent as "100", while the target keeps its "u7" form.
    EXPECT_EQ(text.form.at("accountId"), "100");
    EXPECT_EQ(text.form.at("accountToken"), "token-100");
    EXPECT_EQ(text.form.at("targetId"), "u7");
    EXPECT_EQ(text.form.at("msgType"), "0");
    EXPECT_EQ(text.form.at("classify"), "0");
    EXPECT_EQ(text.form.at("clientType"), "2");
    EXPECT_EQ(text.form.at("content"), "四点半[微笑]");
    EXPECT_TRUE(text.files.empty());
    // The extra sent is the shown row's textDateStr. The reply from SetUp echoes it, and that is
    // how the reply finds and confirms this row.
    EXPECT_EQ(lastShown()->textDateStr(), text.form.at("extra"));
    EXPECT_EQ(lastShown()->userImgNormal(), "/upload/head/normal.png");

    // The rear camera is made available and given a 300 by 300 image before the camera tile is
    // tapped, so the picker can take a photo.
    dev::Camera::setRearCameraAvailable(true);
    dev::Camera::setSourceImage(gfx::Image::filled({300, 300}, gfx::Color::rgb255(200, 60, 40)));
    ASSERT_TRUE(app.ui.tap(chat->toolView->moreButton));
    app.runUntilIdle();
    ASSERT_EQ(ui::KeyboardHost::shownInputView(), chat->toolView->moreView);
    ASSERT_TRUE(app.ui.tapTag(MoreView::kCameraTag));
    app.runUntilIdle();
    ASSERT_EQ(app.ui.visibleViewController()->className(), "ImagePickerController");
    // The shutter is found by the title of any button, not by a reference, because the picker's
    // views are not exposed.
    ASSERT_TRUE(app.ui.tap(app.ui.find([](const ui::View& v) {
        auto* b = dynamic_cast<const ui::Button*>(&v);
        return b && b->currentTitle() == "拍照";
    })));
    app.runUntilIdle();
    auto picture = app.server.last("sendMessage");
    EXPECT_EQ(names(picture.form), (std::vector<std::string>{"accountId", "accountToken", "targetId", "msgType",
                                                             "classify", "extra", "clientType"}));
    EXPECT_EQ(picture.form.at("msgType"), "1");
    ASSERT_EQ(picture.files.size(), 1u);
    EXPECT_EQ(picture.files[0].name, "files");
    EXPECT_EQ(picture.files[0].filename, "100.png");
    EXPECT_EQ(picture.files[0].contentType, "image/png");
    const auto sentPicture = gfx::Image::fromData({picture.files[0].bytes.begin(), picture.files[0].bytes.end()});
    EXPECT_FALSE(sentPicture.isNull());
    // The uploaded PNG must decode and have scale 1.
    EXPECT_EQ(sentPicture.scale(), 1.0) << "redrawn at its own size at scale 1";
    // The row shown holds exactly the bytes that were uploaded.
    EXPECT_EQ(lastShown()->imageData(), store::Blob(picture.files[0].bytes.begin(), picture.files[0].bytes.end()));

    useMicrophoneSound(3);
    // The microphone clip is 3 s long and is held for 2.7 s. The upload below reports duration
    // "2".
    holdToTalk(2.7);
    EXPECT_FALSE(chat->volumeImageView->isHidden()) << "the level shows while recording";
    ASSERT_TRUE(app.ui.longPressEnd(chat->toolView->sendVoiceButton));
    app.runUntilIdle();
    auto voice = app.server.last("sendMessage");
    EXPECT_EQ(names(voice.form), (std::vector<std::string>{"accountId", "accountToken", "targetId", "msgType",
                                                           "classify", "extra", "clientType", "duration"}));
    EXPECT_EQ(voice.form.at("msgType"), "2");
    EXPECT_EQ(voice.form.at("duration"), "2");
    ASSERT_EQ(voice.files.size(), 1u);
    EXPECT_EQ(voice.files[0].filename, "100.amr");
    EXPECT_EQ(voice.files[0].contentType, "audio/amr");
    // rfind with position 0 only matches at the start, so this checks that the file begins with
    // the AMR header.
    EXPECT_EQ(voice.files[0].bytes.rfind("#!AMR\n", 0), 0u);
    EXPECT_TRUE(chat->volumeImageView->isHidden());
    // The WAV recording is expected to be gone once it has been converted to AMR and sent.
    EXPECT_TRUE(wavesInDocuments().empty()) << "the recording is removed once converted";

    say("u7", "好的，谢谢");
    waitForAnnouncements(2);
    // The three sends stay in order between the two received texts.
    EXPECT_EQ(shown(), (std::vector<std::string>{"time", "get:0", "send:0", "send:1", "send:2", "get:0"}));
    // Every sent row must be stored confirmed, with hasSend 1. The streamed type names the row
    // that fails.
    for (auto& row : rows("u7"))
        if (row->isSendOrGet() == "send") { EXPECT_EQ(row->hasSend(), 1) << row->messageType(); }
    EXPECT_EQ(app.server.count("sendMessage"), 3);
    app.screenshot("chat-screen");
}

// The real clock: the label of a message sent after a pause is written in the same moment as
// the message, and the two read back in the order they were shown.
TEST_F(ChatScreen, ATimeLabelAfterAPauseStaysAboveItsMessageAndTheListShowsTheText) {
    // The received row is 400 seconds old, past the 300-second spacing, so the send is preceded by
    // a new label.
    storeRow("u7", "get", "0", 400);
    open("u7");
    typeAndSend("您好");
    const std::vector<std::string> exchange = {"get:0", "time", "send:0"};
    EXPECT_EQ(shown(), exchange);
    // The label's date must not be later than its message's date, or the two could swap places
    // when read back by date.
    EXPECT_LE(chat->allMessageArr[1]->textDate().timeIntervalSince1970(), lastShown()->textDate().timeIntervalSince1970())
        << "never later than its message";

    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();
    // Opening again reads the rows back from the store, and they must keep the order in which they
    // were shown.
    open("u7");
    EXPECT_EQ(shown(), exchange) << "opened again";
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();
    // The messages tab must list the sent text as the last message, not the empty-list text.
    ASSERT_NE(messages::openMessagesTab(app), nullptr);
    EXPECT_TRUE(app.ui.shows("您好"));
    EXPECT_FALSE(app.ui.shows("暂无消息"));
}

// A recording that gives nothing to send shows "发送失败" and writes nothing, not even the time
// label that its message would have had.
TEST_F(ChatScreen, ASendThatFailsBeforeItGoesOutLeavesNoTimeLabel) {
    storeRow("u7", "get", "0", 400);
    open("u7");
    // Called directly with a file URL that does not exist and a duration of 2, so the send fails
    // before any upload.
    chat->sendMessage(MessageInfoController::Voice, std::string("file:///nowhere/gone.wav"), 2);
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "发送失败");
    // Only the stored received row remains, with no label for the send that failed.
    EXPECT_EQ(shown(), std::vector<std::string>{"get:0"});
    EXPECT_EQ(rows("u7").size(), 1u);
    EXPECT_EQ(app.server.count("sendMessage"), 0);
}

// The uploads on their way belong to the chat store: a chat opened anew does not upload a row
// that an earlier opening of it is still sending.
TEST_F(ChatScreen, ARowStillOnItsWayIsNotUploadedAgainFromTheChatOpenedAnew) {
    // The server's reply waits on the shared future until release is set. A shared_future can be
    // copied into the reply lambda, and a plain future cannot.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    app.server.replyBy("sendMessage", [released](const support::RecordedRequest& request) {
        released.wait();
        return support::ScriptedReply::json({{"result", 1}, {"returnResult", {{"extra", request.form.at("extra")}}}});
    });
    open("u7");
    ASSERT_TRUE(app.ui.type(chat->toolView->sendTextView, "在吗"));
    app.ui.pressReturn(chat->toolView->sendTextView);
    // Leaves without running the loop, so the upload is still waiting for its reply.
    ASSERT_TRUE(app.ui.tapBack());

    // Opened again while the upload is out (the loop is not idle before its reply).
    chat = MessageInfoController::create();
    chat->sendUserUnicode = "u7";
    chat->sendUserName = "明妈";
    app.ui.visibleNavigationController()->pushViewController(chat, false);
    // Lays out instead of running until idle, so the loop does not handle the pending reply before
    // the checks below.
    app.window()->layoutIfNeeded();
    // The new chat reads the unconfirmed row from the store.
    ASSERT_EQ(shown(), (std::vector<std::string>{"time", "send:0"}));
    auto cell = std::dynamic_pointer_cast<MyTextCell>(chat->myTableView->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->againSendBtn->isHidden()) << "not confirmed yet";
    // The resend is tapped and confirmed while the first upload is still out. The count of 1 after
    // release shows that the row on its way was not uploaded a second time.
    ASSERT_TRUE(app.ui.tap(cell->againSendBtn));
    ASSERT_TRUE(app.ui.answerAlert("确定"));

    // Releases the held reply. It then confirms the stored row.
    release.set_value();
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("sendMessage"), 1);
    EXPECT_EQ(rows("u7").back()->hasSend(), 1);
}

// The chat opens on its newest row, whole above the input bar, and keeps it there after a send
// and after received messages (a text after a picture too).
TEST_F(ChatScreen, TheNewestRowStaysWholeAboveTheInputBar) {
    const auto png = gfx::Image::named("01_179").pngData();
    app.server.reply("/pics/new.png", support::ScriptedReply::text(std::string(png.begin(), png.end()), "image/png"));
    const char* kinds[] = {"0", "1", "2"};
    // Twelve rows about an hour old, each one second newer than the last. Direction alternates
    // starting with get, and types cycle 0, 1, 2. For example, i = 5 gives a sent voice row from
    // 3595 seconds ago.
    for (int i = 0; i < 12; ++i) storeRow("u7", i % 2 ? "send" : "get", kinds[i % 3], 3600 - i);
    open("u7");
    EXPECT_TRUE(newestRowAboveTheBar()) << "opened";
    app.screenshot("chat-opened");

    typeAndSend("好的");
    EXPECT_TRUE(newestRowAboveTheBar()) << "sent";

    // The picture's small URL is served by the reply set up above, so the received picture has
    // data to show.
    app.broker->sendPrivate("u7", "u100", "VK:ImgMsg", R"({"imageUriSmall":"/pics/new.png"})");
    waitForAnnouncements(1);
    EXPECT_EQ(lastShown()->messageType(), "1");
    EXPECT_TRUE(newestRowAboveTheBar()) << "a picture received";
    say("u7", "看到了吗？");
    waitForAnnouncements(2);
    EXPECT_EQ(lastShown()->content(), "看到了吗？");
    EXPECT_TRUE(newestRowAboveTheBar()) << "a text received after the picture";
    app.screenshot("chat-received");
}

TEST_F(ChatScreen, ARefusalOffersToResendAndTheResendUploadsTheSameRow) {
    open("u7");
    // Only the next send is refused: result 0 with a message, which the screen shows as its toast.
    app.server.enqueue("sendMessage", {{"result", 0}, {"msg", "对方已不是您的好友"}});
    typeAndSend("在吗");
    EXPECT_EQ(app.ui.toastText(), "对方已不是您的好友");
    auto row = lastShown();
    EXPECT_EQ(row->hasSend(), 0);
    // The cell of the last row, the refused text, must offer the resend button.
    auto cell = std::dynamic_pointer_cast<MyTextCell>(
        chat->myTableView->cellForRowAtIndexPath({0, static_cast<int>(chat->allMessageArr.size()) - 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->againSendBtn->isHidden());
    app.screenshot("chat-undelivered");
    // Moves the clock on by 2 seconds before the resend is tapped.
    app.advance(2);

    ASSERT_TRUE(app.ui.tap(cell->againSendBtn));
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.shows(MessageInfoController::kResendTitle));
    ASSERT_TRUE(app.ui.answerAlert("确定"));
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("sendMessage"), 2);
    auto requests = app.server.requests("sendMessage");
    // The resend reuses the row's extra, so the reply confirms the same row and no new row is
    // written.
    EXPECT_EQ(requests[1].form.at("extra"), requests[0].form.at("extra"));
    EXPECT_EQ(requests[1].form.at("content"), "在吗");
    EXPECT_EQ(rows("u7").size(), 2u) << "no new row";
    // The row object held since the refusal is updated in place.
    EXPECT_EQ(row->hasSend(), 1);
    cell = std::dynamic_pointer_cast<MyTextCell>(chat->myTableView->cellForRowAtIndexPath({0, 1}));
    EXPECT_TRUE(cell->againSendBtn->isHidden());

    // "取消" sends nothing; a failed request shows the screen's text and keeps the row.
    app.server.enqueue("sendMessage", support::ScriptedReply::dropConnection());
    typeAndSend("收到请回复");
    EXPECT_EQ(app.ui.toastText(), MessageInfoController::kFailureText);
    EXPECT_EQ(lastShown()->hasSend(), 0);
    app.advance(2);
    // The resend is called directly with the last row. Answering 取消 must send nothing, so the
    // count stays at 3: the refusal, the resend and the dropped send.
    chat->sendmsgAgain({ChatRowCells::kSendMsgAgain, lastShown().get(), nullptr});
    ASSERT_TRUE(app.ui.answerAlert("取消"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("sendMessage"), 3);
}

TEST_F(ChatScreen, AReplyThatArrivesAfterTheChatWasLeftStillConfirmsItsRow) {
    open("u7");
    // This reply's extra matches no row, so the first text stays unconfirmed.
    app.server.enqueue("sendMessage",
                       support::ScriptedReply::json({{"result", 1}, {"returnResult", {{"extra", "placeholder"}}}}));
    typeAndSend("第一条");  // the first upload's reply names no row of ours: it stays undelivered
    // From here every reply echoes its own extra but arrives 0.3 s late, after the chat has been
    // left.
    app.server.replyBy("sendMessage", [](const support::RecordedRequest& request) {
        return support::ScriptedReply::json({{"result", 1}, {"returnResult", {{"extra", request.form.at("extra")}}}})
            .delayed(0.3);
    });
    typeAndSend("第二条");
    ASSERT_TRUE(app.ui.tapBack());
    // The weak pointer shows that the controller is destroyed before the delayed reply comes in.
    std::weak_ptr<MessageInfoController> gone = chat;
    chat.reset();
    app.runUntilIdle();
    // Waits until the second request is recorded. Running until idle afterwards lets its delayed
    // reply be handled.
    ASSERT_TRUE(app.runUntil([&] { return app.server.count("sendMessage") == 2; }));
    app.runUntilIdle();

    EXPECT_TRUE(gone.expired());
    auto stored = rows("u7");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1]->hasSend(), 0);
    EXPECT_EQ(stored[2]->content(), "第二条");
    // Index 2 is the second text, confirmed although its chat no longer exists.
    EXPECT_EQ(stored[2]->hasSend(), 1) << "confirmed by the conversation and owner of its upload";
}

// One way of leaving: how is the trace label, and swipe picks the edge swipe over the back button.
struct Leaving {
    const char* how;
    bool swipe;
};

TEST_F(ChatScreen, LeavingEitherWayWritesTheConversationRowAndHandsTheObserverBack) {
    for (const Leaving& leaving : {Leaving{"back button", false}, Leaving{"edge swipe", true}}) {
        SCOPED_TRACE(leaving.how);
        // A different partner for each way, so the second pass does not find the row written by
        // the first.
        const std::string partner = leaving.swipe ? "u9" : "u8";
        handedBack = 0;
        open(partner, "小明妈妈");
        // Taken before leaving. With no exchange in the chat, the conversation's msgDate must
        // equal this moment.
        const fnd::Date opened = chat->sendMsgDate;
        ASSERT_TRUE(leaving.swipe ? app.ui.swipeBack() : app.ui.tapBack());
        app.runUntilIdle();
        EXPECT_EQ(app.ui.visibleViewController()->className(), "ClassMainViewController");
        EXPECT_EQ(handedBack, 1);
        auto conversation = chats().conversation(partner);
        ASSERT_NE(conversation, nullptr);
        EXPECT_EQ(conversation->textStr(), "");
        EXPECT_EQ(conversation->isRead(), "yes");
        EXPECT_EQ(conversation->friendName(), "小明妈妈");
        EXPECT_EQ(conversation->nickName(), "zb-" + partner);
        EXPECT_EQ(conversation->headImageStr(), "/avatars/" + partner + ".png");
        EXPECT_EQ(conversation->msgDate(), opened) << "no exchange: the moment of opening";

        // The home tab receives again: it writes the conversation row as unread.
        const int before = announced;
        say(partner, "您好");
        waitForAnnouncements(before + 1);
        EXPECT_EQ(chats().conversation(partner)->isRead(), "no");
        // Drops the test's reference before the next way of leaving opens a new chat.
        chat.reset();
    }
}

TEST_F(ChatScreen, ExpiredSignInOnASendEndsItAndReleasesTheMessagingClient) {
    open("u7");
    // errorCode 99 in a refusal ends the sign-in. The app returns to the login screen with the
    // 账号验证错误 toast.
    app.server.enqueue("sendMessage", {{"result", 0}, {"errorCode", 99}, {"msg", "token失效"}});
    typeAndSend("你好");
    EXPECT_EQ(app.rootClassName(), "LoginMainViewController");
    EXPECT_EQ(app.ui.toastText(), "账号验证错误");
    EXPECT_FALSE(app.defaults().boolForKey("is_Login"));
    EXPECT_FALSE(app.defaults().hasKey("aToken"));
    EXPECT_FALSE(app.defaults().hasKey("aRongToken"));
    EXPECT_NE(im::Client::shared().connectionStatus(), im::ConnectionStatus::Connected);
    // The history is read from the store under "zb100": two rows, and the last is the unconfirmed
    // text.
    auto kept = ChatStore(DataManager::sharedManager().context, "zb100").messagesOfConversation("u7");
    ASSERT_EQ(kept.size(), 2u) << "the history stays under the public ID";
    EXPECT_EQ(kept.back()->hasSend(), 0);
}

TEST_F(ChatScreen, AnEndedSignInsLateExpiryOnASendEndsNothing) {
    open("u7");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The reply is held until a new sign-in has taken place, and only then reports the expiry.
    app.server.replyBy("sendMessage", [released](const support::RecordedRequest&) {
        released.wait();
        return support::ScriptedReply::json({{"result", 0}, {"errorCode", 99}, {"msg", "token失效"}});
    });
    ASSERT_TRUE(app.ui.type(chat->toolView->sendTextView, "你好"));
    app.ui.pressReturn(chat->toolView->sendTextView);
    // Signed in anew while the send is still out.
    Common::clearAllData();
    Common::saveUserData(app.loginReply(Role::Teacher));
    app.window()->setRootViewController(MainTabBarController::create());
    release.set_value();
    app.runUntilIdle();
    EXPECT_EQ(app.rootClassName(), "MainTabBarController");
    // toastText may hold nothing. value_or treats that case as an empty text, so the check passes
    // when no toast is shown.
    EXPECT_NE(app.ui.toastText().value_or(""), "账号验证错误");
    EXPECT_TRUE(app.defaults().boolForKey("is_Login"));
    EXPECT_TRUE(app.defaults().hasKey("aToken"));
    chat.reset();
}

// One way to end a hold-to-talk press. It gives the hold time, the expected alert text (nullptr
// for none) and the number of uploads expected.
struct Press {
    const char* what;
    double seconds;
    enum { Release, DragOut, SystemCancel, LeaveScreen } end;
    const char* alert;  // nullptr: none
    int uploads;
};

// A 5-second microphone clip, so every press here has sound for its whole length.
TEST_F(ChatScreen, RecordingsLeaveNoFileBehindHoweverThePressEnds) {
    useMicrophoneSound(5);
    open("u7");
    // Only the 2.7-second release uploads. A 0.4-second press is refused as too short, and a drag
    // 21 points above the bar cancels.
    const Press presses[] = {
        {"released after 2.7 s", 2.7, Press::Release, nullptr, 1},
        {"released after 0.4 s", 0.4, Press::Release, "录音时间太短！", 0},
        {"dragged 21 points above the bar", 1.5, Press::DragOut, "录音取消", 0},
        {"taken by the system", 1.5, Press::SystemCancel, nullptr, 0},
        {"the chat is left", 1.5, Press::LeaveScreen, nullptr, 0},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.what);
        // This case uses a chat opened just for it. bar keeps a reference to its input bar after
        // the back tap pops it, so the checks below still reach it.
        if (press.end == Press::LeaveScreen) open("u7");
        const int before = app.server.count("sendMessage");
        holdToTalk(press.seconds);
        // Exactly one WAV exists while the press is held, so the later check for none shows that
        // it was removed.
        EXPECT_EQ(wavesInDocuments().size(), 1u) << "one file while recording";
        auto bar = chat->toolView;
        switch (press.end) {
            case Press::Release: app.ui.longPressEnd(bar->sendVoiceButton); break;
            case Press::DragOut:
                app.ui.longPressMove(bar, {100, -21});
                // Moving back down after cancelling does not resume: the release sends nothing.
                app.ui.longPressMove(bar, {100, 20});  // back down: stays cancelled
                app.ui.longPressEnd(bar->sendVoiceButton);
                break;
            case Press::SystemCancel: {
                // The button's first recognizer is moved to Cancelled, as an incoming call would
                // do, and then reset, without a release.
                auto recognizer = bar->sendVoiceButton->gestureRecognizers().front();
                recognizer->moveTo(ui::GestureState::Cancelled, {10, 10});  // an incoming call
                recognizer->reset();
                break;
            }
            case Press::LeaveScreen: app.ui.tapBack(); break;
        }
        app.runUntilIdle();
        // Expected alerts are dismissed with 取消. The other cases must leave no alert.
        if (press.alert) {
            EXPECT_TRUE(app.ui.shows(press.alert));
            app.ui.answerAlert("取消");
        } else {
            EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
        }
        // Counts only the uploads made by this press.
        EXPECT_EQ(app.server.count("sendMessage") - before, press.uploads);
        EXPECT_FALSE(bar->isRecording()) << "recorder and metering stopped";
        EXPECT_TRUE(chat->volumeImageView->isHidden());
        EXPECT_TRUE(wavesInDocuments().empty());
        // Moves the clock on by one second between presses.
        app.advance(1);
    }
}

TEST_F(ChatScreen, AReceivedMessageCutsALongChatToItsLastTenRowsAndPullingShowsThemAll) {
    {
        auto store = chats();
        // Thirty texts one second apart, starting an hour ago, alternating get and send, all
        // confirmed.
        for (int i = 0; i < 30; ++i) {
            auto row = store.newMessage("u7");
            row->setMessageType("0");
            row->setIsSendOrGet(i % 2 ? "send" : "get");
            row->setContent("第" + std::to_string(i) + "条");
            row->setTextDate(fnd::Date::now().addingTimeInterval(-3600 + i));
            row->setHasSend(1);
        }
        ASSERT_TRUE(store.save());
    }
    open("u7");
    ASSERT_EQ(chat->allMessageArr.size(), 30u);
    say("u7", "新消息");
    waitForAnnouncements(1);
    // Ten rows: eight stored texts, a label, and the new message.
    ASSERT_EQ(chat->allMessageArr.size(), 10u);
    EXPECT_EQ(chat->c, 1);
    EXPECT_EQ(lastShown()->content(), "新消息");
    // The newest stored row is about an hour old, well past 300 seconds, so a label comes before
    // the new message.
    EXPECT_EQ(chat->allMessageArr[8]->messageType(), "time") << "the last row was an hour old";

    chat->myTableView->setContentOffset({0, 0});
    // Scrolled to the top and dragged down by 21 points, the pull loads the whole history.
    chat->myTableView->drag({0, -21});
    app.runUntilIdle();
    EXPECT_EQ(chat->c, 0);
    // 32 rows: the 30 stored texts, the label and the received message.
    EXPECT_EQ(chat->allMessageArr.size(), 32u);
}

TEST_F(ChatScreen, TheInputBarSendsOnReturnGrowsWithTheTextAndSwitchesPanels) {
    open("u7");
    auto bar = chat->toolView;
    EXPECT_EQ(bar->sendTextView->text(), ToolView::kPlaceholder);
    EXPECT_EQ(bar->frame().height(), MessageInfoController::kBarHeight);

    // An empty text shows kEmptyText, ends editing and uploads nothing.
    ASSERT_TRUE(app.ui.type(bar->sendTextView, ""));
    app.ui.pressReturn(bar->sendTextView);
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), MessageInfoController::kEmptyText);
    EXPECT_FALSE(bar->sendTextView->isEditing());
    EXPECT_EQ(app.server.count("sendMessage"), 0);
    app.advance(1);

    // The return key sends what is typed before it; the newline itself is refused.
    EXPECT_FALSE(app.ui.type(bar->sendTextView, "第一行\n第二行"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.last("sendMessage").form.at("content"), "第一行");
    EXPECT_EQ(bar->sendTextView->text(), "第二行");
    // Replaces the three characters of "第二行" with "一\n二". A newline that is pasted, not typed, is
    // kept, and the text has two lines.
    ASSERT_TRUE(bar->sendTextView->replaceRange({0, 3}, "一\n二"));  // pasted: the newline is inserted
    app.runUntilIdle();
    const double twoLines = bar->frame().height();
    // The bar's height is the text view's content height plus 18.
    EXPECT_DOUBLE_EQ(twoLines, bar->sendTextView->contentSize().height + 18);
    EXPECT_GT(twoLines, 56) << "the bar grows with the text";
    ASSERT_TRUE(bar->sendTextView->insertText("\n三\n四\n五"));
    app.runUntilIdle();
    // Past kBarMaxHeight the bar stops growing and keeps its two-line height.
    EXPECT_GT(bar->sendTextView->contentSize().height + 18, MessageInfoController::kBarMaxHeight);
    EXPECT_EQ(bar->frame().height(), twoLines) << "past 80 points the bar keeps its height";
    app.ui.pressReturn(bar->sendTextView);
    app.runUntilIdle();
    EXPECT_EQ(bar->sendTextView->text(), "");
    // After a send the text is empty and the bar is back to 56 points, 38 plus 18.
    EXPECT_EQ(bar->frame().height(), 56) << "after a send the bar is 38 + 18";

    ASSERT_TRUE(app.ui.tap(bar->moreButton));
    EXPECT_EQ(ui::KeyboardHost::shownInputView(), bar->moreView);
    // With the more panel shown, the bar's bottom edge sits exactly on top of the panel.
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), chat->view()->bounds().height() - MoreView::kHeight)
        << "the bar sits on the panel";
    ASSERT_TRUE(app.ui.tap(bar->moreButton));
    EXPECT_EQ(ui::KeyboardHost::shownInputView(), nullptr) << "the second tap returns to the keyboard";
    ASSERT_TRUE(app.ui.tap(bar->voiceChangeButton));
    EXPECT_TRUE(bar->inVoiceMode());
    // The image of the voice button shows the mode a tap switches to: the keyboard image in voice
    // mode, the voice image otherwise.
    EXPECT_EQ(bar->voiceChangeButton->currentImage().name(), "keyboard_bg_picture");
    ASSERT_TRUE(app.ui.tap(bar->moreButton));
    EXPECT_FALSE(bar->inVoiceMode());
    EXPECT_EQ(bar->voiceChangeButton->currentImage().name(), "voice_bg_picture");

    ASSERT_TRUE(app.ui.tap(bar->changeKeyBoardButton));
    ASSERT_EQ(ui::KeyboardHost::shownInputView(), bar->functionView);
    EXPECT_EQ(bar->changeKeyBoardButton->currentImage().name(), "chat_bottom_keyboard_nor.png");
    ASSERT_FALSE(bar->functionView->faces.empty());
    ASSERT_TRUE(app.ui.tap(bar->functionView->faces.front()));
    EXPECT_EQ(bar->sendTextView->text(), bar->functionView->faces.front()->imageText);
    app.screenshot("chat-emoji-panel");
    app.ui.pressReturn(bar->sendTextView);
    app.runUntilIdle();
    // The first face's text is "[微笑]", and it is sent as text.
    EXPECT_EQ(app.server.last("sendMessage").form.at("content"), "[微笑]");
    ASSERT_TRUE(app.ui.tap(bar->voiceChangeButton));
    // A plain tap on the hold-to-talk button does not record. It shows the "按住录音" hint.
    ASSERT_TRUE(app.ui.tap(bar->sendVoiceButton));
    EXPECT_TRUE(app.ui.shows("按住录音"));
}

// Past 80 points the bar keeps its height and its text scrolls: the line being typed stays
// whole in sight, also when the caret moves up; a face from the panel goes in at the caret, and
// Return with the caret in the middle sends the whole text.
TEST_F(ChatScreen, ALongTextInTheInputBarKeepsTheCaretInSightAndIsSentWhole) {
    open("u7");
    auto bar = chat->toolView;
    auto text = bar->sendTextView;
    ASSERT_TRUE(app.ui.tap(text));
    // Five lines are pasted so the content is taller than the text view and has to scroll.
    ASSERT_TRUE(app.ui.paste("第一行\n第二行\n第三行\n第四行\n第五行"));
    app.runUntilIdle();
    ASSERT_GT(text->contentSize().height, text->bounds().height());
    // The caret's line must lie within the visible part of the content, from contentOffset.y to
    // contentOffset.y plus the view's height, with 0.01 of tolerance.
    auto caretInSight = [&text] {
        const gfx::Rect line = text->caretRect(text->caretLocation());
        const double top = text->contentOffset().y;
        return line.minY() >= top - 0.01 && line.maxY() <= top + text->bounds().height() + 0.01;
    };
    EXPECT_TRUE(caretInSight()) << "the last line, being typed";
    app.screenshot("chat-long-text");
    // Four Up presses from the end of the fifth line land at the end of the first line, location
    // 3, after its three characters.
    for (int line = 0; line < 4; ++line) app.ui.pressKey(ui::EditingKey::Up);
    EXPECT_EQ(text->caretLocation(), 3u) << "at the end of the first line";
    EXPECT_TRUE(caretInSight()) << "the first line";

    ASSERT_TRUE(app.ui.tap(bar->changeKeyBoardButton));
    ASSERT_FALSE(bar->functionView->faces.empty());
    // The face goes in at the caret, after "第一行", not at the end of the text.
    ASSERT_TRUE(app.ui.tap(bar->functionView->faces.front()));
    const std::string face = bar->functionView->faces.front()->imageText;
    EXPECT_EQ(text->text(), "第一行" + face + "\n第二行\n第三行\n第四行\n第五行");
    EXPECT_TRUE(caretInSight());
    // Return with the caret in the middle sends the whole text, newlines included, and empties the
    // bar.
    app.ui.pressReturn(text);
    app.runUntilIdle();
    EXPECT_EQ(app.server.last("sendMessage").form.at("content"), "第一行" + face + "\n第二行\n第三行\n第四行\n第五行");
    EXPECT_EQ(text->text(), "");
}

// The large rows are hostile texts: every code is found at its place in one pass over the
// text (how long that takes is measured in tools/bench).
TEST(EmojiCodes, OnlyBracketedCodesOfTheListBecomePictures) {
    struct Case {
        std::string text;
        size_t pictures;
    };
    // Concatenates piece times times, to build the long rows.
    auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    const gfx::Font font = gfx::Font::system(15);
    // Only exact codes in brackets from the list count. "[ok]" does not match "[OK]", a space
    // inside the brackets breaks a code, and "[[微笑]]" gives one picture.
    const Case cases[] = {{"[微笑]", 1},
                          {"早上好[微笑][OK]!", 2},
                          {"[不存在]", 0},
                          {"[]", 0},
                          {"[ok]", 0},
                          {"[[微笑]]", 1},
                          {"[微 笑]", 0},
                          {"", 0},
                          {repeated("[微笑]", 16000), 16000},
                          {repeated("好的[OK]，", 16000), 16000},
                          {repeated("[不存在]😀", 16000) + "[微笑]", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        auto rendered = EmojiList::showFace(c.text, font);
        size_t pictures = 0;
        // Every run that carries an attachment must cover the bracketed code itself, from '[' to
        // ']'.
        for (auto& run : rendered.runs)
            if (run.attachment) {
                ++pictures;
                EXPECT_EQ(rendered.text.substr(run.start, run.length).front(), '[');
                EXPECT_EQ(rendered.text.substr(run.start, run.length).back(), ']');
            }
        EXPECT_EQ(pictures, c.pictures);
        // Pictures are attached over the text, which keeps every character of the input.
        EXPECT_EQ(rendered.text, c.text) << "the text itself is kept";
    }
}
