#pragma once
// Pieces the chat tests share: a stand-in for the chat screen (its table drawn through the
// chat's cells, and the chat receiver's delegate), voice audio, pinned clocks.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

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
};

}  // namespace chattest
