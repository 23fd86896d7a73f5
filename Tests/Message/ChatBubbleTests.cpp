// The chat's bubbles drawn in a table as the chat shows them: the cell of every row kind,
// text bubbles sized by their text, the resend button, pictures, voice playback, and a
// rendered chat with every kind of bubble.

#include <gtest/gtest.h>

#include <map>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatRowCells.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/ChatVoicePlayback.h"
#include "Classes/Message/HeImageCell.h"
#include "Classes/Message/HeVoiceCell.h"
#include "Classes/Message/MyImageCell.h"
#include "Classes/Message/MyTextCell.h"
#include "Classes/Message/MyVoiceCell.h"
#include "Classes/Message/TextCell.h"
#include "Classes/Message/TimeCell.h"
#include "Platform/Device/AudioPlayer.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Screen.h"
#include "Tests/Message/ChatTestSupport.h"

namespace {

struct BubbleFixture : ::testing::Test {
    AppHarness app;
    ChatStore chats{nullptr, {}};
    std::shared_ptr<chattest::ChatRowsScreen> screen;

    void SetUp() override {
        app.signInAs(Role::Teacher);
        chats = ChatStore::current();
    }
    std::shared_ptr<MessageModel> row(const std::string& direction, const std::string& type, const std::string& content = {}) {
        auto made = chats.newMessage("u7");
        made->setIsSendOrGet(direction);
        made->setMessageType(type);
        made->setContent(content);
        made->setClassify("0");
        made->setHasSend(1);
        made->setUserNickname("明妈");
        made->setTextDate(fnd::Date::now());
        return made;
    }
    void show(std::vector<std::shared_ptr<MessageModel>> rows) {
        EXPECT_TRUE(chats.save());
        screen = chattest::ChatRowsScreen::create(std::move(rows));
        app.ui.visibleNavigationController()->pushViewController(screen, false);
        app.runUntilIdle();
    }
    template <class Cell>
    std::shared_ptr<Cell> cell(int index) {
        return std::dynamic_pointer_cast<Cell>(screen->cellAt(index));
    }
    double screenWidth() const { return ui::Screen::size().width; }
};

}  // namespace

TEST_F(BubbleFixture, EveryRowKindGetsItsCellAndHeight) {
    struct Case {
        const char* direction;
        const char* type;
        const char* cell;
        double height;  // 0: the text's height + 52
    };
    const Case cases[] = {{"", "time", "TimeCell", 30},           {"get", "0", "TextCell", 0},
                          {"get", "1", "HeImageCell", 125},       {"get", "2", "HeVoiceCell", 73},
                          {"send", "0", "MyTextCell", 0},         {"send", "1", "MyImageCell", 125},
                          {"send", "2", "MyVoiceCell", 73},       {"get", "7", "TableViewCell", 100},
                          {"", "1", "TableViewCell", 125},        {"sent", "2", "TableViewCell", 73},
                          {"send", "", "TableViewCell", 100}};
    std::vector<std::shared_ptr<MessageModel>> rows;
    for (const Case& c : cases) rows.push_back(row(c.direction, c.type, "你好"));
    show(rows);
    const double textHeight = ChatRowCells::plainTextHeight("你好");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto shown = screen->cellAt(static_cast<int>(i));
        ASSERT_NE(shown, nullptr) << c.direction << "/" << c.type;
        EXPECT_EQ(shown->className(), c.cell) << c.direction << "/" << c.type;
        EXPECT_DOUBLE_EQ(screen->table()->rectForRowAtIndexPath({0, static_cast<int>(i)}).height(),
                         c.height ? c.height : textHeight + 52)
            << c.direction << "/" << c.type;
    }
}

// A text bubble is as wide and as tall as its text, up to the screen width less 130 points.
TEST_F(BubbleFixture, TextBubblesGrowWithTheirText) {
    const std::string texts[] = {"好", "明天的亲子活动需要准备什么？",
                                 "小一班的午睡记录我已经填好了，今天下午三点开教研会，家长群里有人问下周的食谱，麻烦您看一下。",
                                 "第一行\n第二行\n第三行\n第四行"};
    std::vector<std::shared_ptr<MessageModel>> rows;
    for (const auto& text : texts) {
        rows.push_back(row("send", "0", text));
        rows.back()->setHasSend(0);
        rows.push_back(row("get", "0", text));
    }
    show(rows);
    const double S = screenWidth();
    gfx::Size previous;
    for (size_t i = 0; i < std::size(texts); ++i) {
        auto mine = cell<MyTextCell>(static_cast<int>(2 * i));
        auto theirs = cell<TextCell>(static_cast<int>(2 * i + 1));
        ASSERT_TRUE(mine && theirs) << texts[i];
        const gfx::Size text = mine->textContentLable->frame().size;
        EXPECT_GT(text.width, 0);
        EXPECT_LE(text.width, S - 130) << texts[i];
        EXPECT_GE(text.height, previous.height) << texts[i];
        if (i < 2) { EXPECT_GT(text.width, previous.width) << texts[i]; }
        previous = text;

        const gfx::Rect bubble = mine->textContentImage->frame();
        EXPECT_EQ(bubble, (gfx::Rect{{S - text.width - 70, 10}, {text.width + 20, text.height + 25}})) << texts[i];
        EXPECT_DOUBLE_EQ(bubble.maxX(), S - 50);
        const gfx::Rect warning = mine->againSendBtn->frame();
        EXPECT_DOUBLE_EQ(warning.maxX(), bubble.minX() - 2);
        EXPECT_DOUBLE_EQ(warning.maxY(), bubble.maxY() - 2);
        EXPECT_FALSE(mine->againSendBtn->isHidden());

        EXPECT_EQ(theirs->textContentLable->frame().size, text);
        EXPECT_EQ(theirs->textContentImage->frame(), (gfx::Rect{{50, 30}, {text.width + 30, text.height + 25}}));
        EXPECT_EQ(theirs->nameLable->text(), "明妈");
        EXPECT_DOUBLE_EQ(screen->table()->rectForRowAtIndexPath({0, static_cast<int>(2 * i)}).height(), text.height + 52);
    }
    EXPECT_GT(previous.height, 3 * ChatBubbleStyle::textFont().lineHeight()) << "four lines";
}

TEST_F(BubbleFixture, AWarningButtonOffersToResendExactlyItsOwnRow) {
    auto text = row("send", "0", "没发出去");
    auto picture = row("send", "1");
    auto voice = row("send", "2");
    auto delivered = row("send", "0", "已送达");
    for (auto& unsent : {text, picture, voice}) unsent->setHasSend(0);
    show({text, picture, voice, delivered});

    std::vector<const void*> posted;
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(
        ChatRowCells::kSendMsgAgain, [&](const fnd::Notification& note) { posted.push_back(note.object); });
    EXPECT_TRUE(app.ui.tap(cell<MyVoiceCell>(2)->voiceBtn));
    EXPECT_TRUE(app.ui.tap(cell<MyTextCell>(0)->againSendBtn));
    EXPECT_TRUE(app.ui.tap(cell<MyImageCell>(1)->imageBtn));
    EXPECT_EQ(posted, (std::vector<const void*>{voice.get(), text.get(), picture.get()}));
    EXPECT_TRUE(cell<MyTextCell>(3)->againSendBtn->isHidden()) << "a confirmed row offers nothing";
}

TEST_F(BubbleFixture, ReceivedPicturesNameTheirSenderOnlyInAGroupAndOpenWithTheirBytes) {
    const auto png = gfx::Image::named("01_179").pngData();
    auto privatePicture = row("get", "1");
    auto groupPicture = row("get", "1");
    groupPicture->setClassify("1");
    auto broken = row("get", "1");
    for (auto& picture : {privatePicture, groupPicture}) picture->setImageData(png);
    broken->setImageData({'n', 'o', 't'});
    show({privatePicture, groupPicture, broken});

    auto inPrivate = cell<HeImageCell>(0);
    EXPECT_EQ(inPrivate->nameLabel->superview(), nullptr);
    EXPECT_DOUBLE_EQ(inPrivate->bgImageView->frame().minY(), 10);
    EXPECT_TRUE(inPrivate->imageBtn->isHidden());
    EXPECT_FALSE(inPrivate->bgImageView->image().isNull());
    auto inGroup = cell<HeImageCell>(1);
    EXPECT_NE(inGroup->nameLabel->superview(), nullptr);
    EXPECT_EQ(inGroup->nameLabel->text(), "明妈");
    EXPECT_GT(inGroup->bgImageView->frame().minY(), inGroup->nameLabel->frame().maxY() - 1);
    EXPECT_TRUE(cell<HeImageCell>(2)->bgImageView->image().isNull()) << "bytes that are no picture show nothing";

    EXPECT_TRUE(app.ui.tap(inGroup->bgImageView));
    ASSERT_EQ(screen->tappedPictures.size(), 1u);
    EXPECT_EQ(screen->tappedPictures[0], png);
}

TEST_F(BubbleFixture, PlayingAReceivedVoiceMarksItPlayedAndAnimatesItsLength) {
    ASSERT_NE(DataManager::sharedManager().audioPlayer, nullptr) << "an empty player from the start";
    EXPECT_FALSE(DataManager::sharedManager().audioPlayer->isPlaying());
    auto voice = row("get", "2");
    voice->setVoiceData(chattest::voiceAmr(1.5));
    voice->setDuration(7);
    voice->setIsRead(0);
    show({voice});

    auto bubble = cell<HeVoiceCell>(0);
    EXPECT_EQ(bubble->timeLabel->text(), "7''");
    EXPECT_EQ(bubble->heVoiceImageView->image().name(), "received_1");
    EXPECT_EQ(bubble->nameLabel->superview(), nullptr) << "a private chat";
    EXPECT_DOUBLE_EQ(bubble->heVoiceImageView->frame().minY(), 20);

    EXPECT_TRUE(app.ui.tap(bubble->heVoiceImageView));
    auto player = DataManager::sharedManager().audioPlayer;
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->duration(), 1.5, 0.05);
    EXPECT_TRUE(bubble->heVoiceImageView->isAnimating());
    EXPECT_EQ(bubble->heVoiceImageView->animationRepeatCount(), 3) << "7 s: three 1-second cycles";
    EXPECT_DOUBLE_EQ(bubble->heVoiceImageView->animationDuration(), 1);
    EXPECT_EQ(voice->isRead(), 1);
    EXPECT_FALSE(DataManager::sharedManager().context->hasChanges()) << "saved at once";

    // Shown again later: played.
    app.ui.visibleNavigationController()->popViewController(false);
    show({voice});
    EXPECT_EQ(cell<HeVoiceCell>(0)->heVoiceImageView->image().name(), "received_3");

    app.advance(2);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(BubbleFixture, OneVoicePlaysAtATimeAndBadAudioStopsTheOneBeforeWithoutSound) {
    auto first = row("send", "2");
    first->setVoiceData(chattest::voiceAmr(3));
    first->setDuration(0);
    auto second = row("send", "2");
    second->setVoiceData(chattest::voiceAmr(2));
    second->setDuration(2);
    auto garbled = row("get", "2");
    garbled->setVoiceData({'#', '!', 'A', 'M', 'R', '\n', 0xff, 0x00});
    garbled->setDuration(4);
    garbled->setClassify("1");
    show({first, second, garbled});

    auto sent = cell<MyVoiceCell>(0);
    EXPECT_EQ(sent->timeLabel->text(), "0''");
    EXPECT_TRUE(app.ui.tap(sent->voiceImageView));
    EXPECT_EQ(sent->voiceImageView->animationRepeatCount(), 1) << "under a second: one cycle";
    EXPECT_DOUBLE_EQ(sent->voiceImageView->animationDuration(), 2);
    auto playing = DataManager::sharedManager().audioPlayer;
    EXPECT_TRUE(playing->isPlaying());

    EXPECT_TRUE(app.ui.tap(cell<MyVoiceCell>(1)->voiceImageView));
    EXPECT_FALSE(playing->isPlaying()) << "the second voice ends the first";
    EXPECT_EQ(dev::AudioPlayer::playingCount(), 1);
    EXPECT_EQ(cell<MyVoiceCell>(1)->voiceImageView->animationRepeatCount(), 2);

    auto bad = cell<HeVoiceCell>(2);
    EXPECT_EQ(bad->nameLabel->text(), "明妈") << "a group chat names the sender";
    EXPECT_TRUE(app.ui.tap(bad->heVoiceImageView));
    EXPECT_EQ(dev::AudioPlayer::playingCount(), 0) << "nothing is heard";
    ASSERT_NE(DataManager::sharedManager().audioPlayer, nullptr);
    EXPECT_TRUE(bad->heVoiceImageView->isAnimating()) << "the animation runs all the same";
    EXPECT_EQ(garbled->isRead(), 1);

    EXPECT_TRUE(app.ui.tap(cell<MyVoiceCell>(0)->voiceImageView));
    EXPECT_EQ(dev::AudioPlayer::playingCount(), 1);
    ChatVoicePlayback::stop();  // the chat is left
    EXPECT_EQ(dev::AudioPlayer::playingCount(), 0);
}

// Every kind of bubble in one chat, rendered: look at chat-every-bubble.png.
TEST_F(BubbleFixture, ARenderedChatShowsEveryKindOfBubble) {
    const auto photo = gfx::Image::named("homePage1_1.png").pngData();
    std::vector<std::shared_ptr<MessageModel>> rows;
    auto separator = chats.newTimeSeparator("u7", chattest::PinnedClock::at("2015-09-01 09:05:00"));
    rows.push_back(separator);
    rows.push_back(row("get", "0", "李老师，明天的亲子活动需要准备什么材料吗？"));
    rows.push_back(row("send", "0", "带一件旧T恤和一双手套就好"));
    rows.push_back(row("get", "1"));
    rows.back()->setImageData(photo);
    rows.push_back(row("send", "1"));
    rows.back()->setImageData(photo);
    rows.back()->setHasSend(0);
    rows.push_back(row("get", "2"));
    rows.back()->setDuration(7);
    rows.push_back(row("send", "2"));
    rows.back()->setDuration(3);
    rows.push_back(row("send", "0", "好的，收到！"));
    rows.back()->setHasSend(0);
    show(rows);

    auto mine = std::dynamic_pointer_cast<MyTextCell>(screen->table()->cellForRowAtIndexPath({0, 2}));
    auto theirs = std::dynamic_pointer_cast<TextCell>(screen->table()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(mine && theirs);
    const std::string path = app.screenshot("chat-every-bubble");
    ASSERT_FALSE(path.empty());
    gfx::Image shot = gfx::Image::fromFile(path);
    ASSERT_FALSE(shot.isNull());
    // The own text bubble is green and the received one white, each where its cell puts it
    // (looked at in the padding above the text).
    auto colourAt = [&](const std::shared_ptr<ui::View>& bubble) {
        gfx::Point top = bubble->convertPointTo({bubble->bounds().width() / 2, 3}, nullptr);
        double scale = shot.pixelWidth() / screenWidth();
        return shot.pixel(static_cast<int>(top.x * scale), static_cast<int>(top.y * scale));
    };
    auto isGreen = [](gfx::Color c) { return c.g > c.r + 0.1 && c.g > c.b + 0.1; };
    auto isWhite = [](gfx::Color c) { return c.r > 0.95 && c.g > 0.95 && c.b > 0.95; };
    EXPECT_TRUE(isGreen(colourAt(mine->textContentImage))) << "own text bubble";
    EXPECT_TRUE(isWhite(colourAt(theirs->textContentImage))) << "received text bubble";
}
