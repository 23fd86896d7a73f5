#pragma once
// Pieces the chat tests share: a stand-in for the chat screen (its table drawn through the
// chat's cells, and the chat receiver's delegate), voice audio, pinned clocks, an image host
// that never answers, a sign-out while a picture is on its way.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/Message/ChatMessageReceiverDelegate.h"
#include "Classes/Message/ChatRowCells.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/ChatTextRows.h"
#include "Platform/Device/WaveAudio.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Messaging/Client.h"
#include "Platform/Messaging/SpeechConverter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Tests/Support/App/AppHarness.h"

namespace chattest {

// The chat's table as the chat screen shows it: one row per element of `rows`, cells and
// heights by ChatRowCells; as the receiver's delegate it shows the rows handed to it.
class ChatRowsScreen : public ui::ViewController,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public ChatMessageReceiverDelegate {
public:
    static std::shared_ptr<ChatRowsScreen> create(std::vector<std::shared_ptr<MessageModel>> rows = {}) {
        auto screen = std::make_shared<ChatRowsScreen>();
        screen->rows = std::move(rows);
        screen->extendsUnderBars = false;  // the chat's table starts below the bar
        screen->hidesBottomBarWhenPushed = true;
        return screen;
    }

    std::vector<std::shared_ptr<MessageModel>> rows;
    std::vector<store::Blob> tappedPictures;
    bool noticesOn = true;
    int messagesHandled = 0;

    std::shared_ptr<ui::TableView> table() const { return table_; }
    std::shared_ptr<ui::TableViewCell> cellAt(int row) {
        table_->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Middle, false);
        return table_->cellForRowAtIndexPath({0, row});
    }

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override {
        const auto& row = rows.at(static_cast<size_t>(ip.row));
        return ChatRowCells::cellForRow(table, row, texts_.of(row),
                                        [this](const store::Blob& bytes) { tappedPictures.push_back(bytes); });
    }
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override {
        const auto& row = rows.at(static_cast<size_t>(ip.row));
        return ChatRowCells::heightForRow(*row, texts_.of(row).height);
    }

    void receiverWillHandleMessage() override { ++messagesHandled; }
    const std::vector<std::shared_ptr<MessageModel>>& shownMessages() const override { return rows; }
    void insertTimeRow(const std::shared_ptr<MessageModel>& row) override {
        rows.push_back(row);
        table_->reloadData();
    }
    void insertRecivedMsgModel(const std::shared_ptr<MessageModel>& row) override {
        rows.push_back(row);
        table_->reloadData();
    }
    bool chatNoticesOn() const override { return noticesOn; }

protected:
    void viewDidLoad() override {
        view()->setBackgroundColor(gfx::Color::rgb255(235, 235, 235));
        table_ = ui::TableView::create(view()->bounds());
        table_->setBackgroundColor(gfx::Color::rgb255(235, 235, 235));
        table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        table_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
        table_->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(shared_from_this()));
        view()->addSubview(table_);
    }

private:
    std::shared_ptr<ui::TableView> table_;
    ChatTextRows texts_;
};

// `seconds` of a two-tone voice-like sound as AMR-NB file bytes.
inline std::vector<uint8_t> voiceAmr(double seconds) {
    dev::WaveAudio wave;
    wave.format = {8000, 1, 16};
    const auto frames = static_cast<size_t>(seconds * 8000);
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / 8000;
        wave.samples.push_back(float(0.25 * std::sin(2 * std::numbers::pi * 300 * t) +
                                     0.15 * std::sin(2 * std::numbers::pi * 750 * t)));
    }
    return im::SpeechConverter::wavToAmr(wave.encode());
}

inline std::string base64(const std::vector<uint8_t>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

// Pins "now" and the device's time zone (Asia/Shanghai) for one test.
class PinnedClock {
public:
    PinnedClock() : savedZone_(fnd::TimeZone::defaultName()) { fnd::TimeZone::setDefault("Asia/Shanghai"); }
    ~PinnedClock() {
        fnd::Date::setNowForTesting(std::nullopt);
        fnd::TimeZone::setDefault(savedZone_);
    }
    // "yyyy-MM-dd HH:mm:ss" in Shanghai.
    static fnd::Date at(const std::string& text) { return *fnd::DateFormatter::parse(text, "yyyy-MM-dd HH:mm:ss"); }
    void set(const std::string& text) { fnd::Date::setNowForTesting(at(text)); }

private:
    std::string savedZone_;
};

// An image host that takes connections and never answers: a loopback socket that listens and
// never accepts, so the connections wait in the kernel and hold no descriptor of this process
// on the host's side.
class SilentHost {
public:
    SilentHost() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket_, SOMAXCONN) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no silent image host on 127.0.0.1");
        port_ = ntohs(address.sin_port);
    }
    ~SilentHost() { ::close(socket_); }
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int socket_;
    int port_ = 0;
};

// Descriptors this process holds open.
inline long openDescriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

using SteadyClock = std::chrono::steady_clock;

inline double secondsSince(SteadyClock::time_point moment) {
    return std::chrono::duration<double>(SteadyClock::now() - moment).count();
}

// The signed-in teacher ("zb100") signs out with the personal tab's logout while a received
// picture is on its way: the picture's time-out runs out 0.2 s after the next account
// ("zb200") signs in, or 5 s after the sign-out with nobody signed in (the next account signs
// in after that).
struct SignOutCase {
    const char* name;
    double pictureTimeoutSeconds;
    bool nextSignsInBeforeTimeOut;
};
inline const SignOutCase kSignOutCases[] = {{"NextAccountSignsInFirst", 1.5, true}, {"NobodySignedIn", 5, false}};
inline std::string signOutCaseName(const ::testing::TestParamInfo<SignOutCase>& info) { return info.param.name; }
inline void PrintTo(const SignOutCase& c, std::ostream* out) { *out << c.name; }

// The signed-in teacher (messaging user "u100", owner key "zb100") connected to a test
// broker, counting "newMessageNotification". The app is launched by SetUp (a fixture may put
// files in place before).
struct ReceiverFixture : ::testing::Test {
    AppHarness app{AppHarness::Broker | AppHarness::NotLaunched};
    int announced = 0;
    fnd::ObserverToken token;

    void SetUp() override {
        app.signInAs(Role::Teacher);
        ASSERT_TRUE(app.runUntil(
            [] { return im::Client::shared().connectionStatus() == im::ConnectionStatus::Connected; }));
        token = fnd::NotificationCenter::defaultCenter().addObserver(
            "newMessageNotification", [this](const fnd::Notification&) { ++announced; });
    }
    ChatStore chats() { return ChatStore::current(); }
    std::vector<std::shared_ptr<MessageModel>> rows(const std::string& conversation) {
        return chats().messagesOfConversation(conversation);
    }
    std::vector<std::shared_ptr<MessageListModel>> conversations() { return chats().conversations(); }
    void waitForAnnouncements(int count) {
        ASSERT_TRUE(app.runUntil([&] { return announced >= count; })) << announced;
        app.runUntilIdle();
    }

    // The chats of the teacher signed in by SetUp ("zb100"), whoever is signed in now.
    static ChatStore firstTeacher() { return ChatStore(DataManager::sharedManager().context, "zb100"); }

    // From u7, a picture whose request the stand-in server holds for ten minutes and a text
    // behind it, then a text from u8 that is handed over at once: once it is announced, both
    // of u7's have arrived. Answers when the server got the picture's request.
    SteadyClock::time_point receiveStuckPictureAndText(const std::string& text) {
        app.server.reply("/pics/stuck.png", support::ScriptedReply::status(200).delayed(600));
        // The main loop hears of each request the server gets.
        app.server.setRequestObserver([](const support::RecordedRequest&) { fnd::RunLoop::main().post([] {}); });
        app.broker->sendPrivate("u7", "u100", "VK:ImgMsg", R"({"imageUriSmall":"/pics/stuck.png"})");
        app.broker->sendPrivate("u7", "u100", "VK:TxtMsg", nlohmann::json{{"content", text}}.dump());
        EXPECT_TRUE(app.runUntil([&] { return app.server.count("/pics/stuck.png") == 1; }));
        const auto askedAt = SteadyClock::now();
        app.broker->sendPrivate("u8", "u100", "VK:TxtMsg", R"({"content":"在吗"})");
        EXPECT_TRUE(app.runUntil([&] { return announced >= 1; }));
        return askedAt;
    }

    // The sign-out and the next sign-in of the case, the picture asked for at `askedAt`;
    // returns once u7's two messages are handled.
    void signOutWhilePictureIsOut(const SignOutCase& c, SteadyClock::time_point askedAt) {
        SignOut::logoutForm();
        if (c.nextSignsInBeforeTimeOut) {
            app.runUntil([] { return false; }, c.pictureTimeoutSeconds - 0.2 - secondsSince(askedAt));
            EXPECT_EQ(announced, 1) << "the picture is still on its way when the next account signs in";
            app.signInAs(Role::Employee);
        }
        waitForAnnouncements(3);
        if (!c.nextSignsInBeforeTimeOut) app.signInAs(Role::Employee);
        ASSERT_EQ(ChatStore::currentOwnerKey(), "zb200");
    }
};

}  // namespace chattest
