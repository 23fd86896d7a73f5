// The chat's bubbles drawn in a table as the chat shows them: the cell of every row kind,
// text bubbles sized by their text, the resend button, pictures, voice playback, a rendered
// chat with every kind of bubble, and every bubble drawn whole within its row.

#include <gtest/gtest.h>

#include <algorithm>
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

// Each test signs in as a teacher, builds message rows in conversation "u7" with row(), and shows
// them with show(); cells are then read back by row index through the screen. A test that calls
// show() twice must pop the first screen in between, as the voice test does.
struct BubbleFixture : ::testing::Test {
    AppHarness app;
    // SetUp replaces this value with ChatStore::current() once the teacher is signed in. From then
    // on, every row made by row() and saved by show() belongs to the signed-in store.
    ChatStore chats{nullptr, {}};
    std::shared_ptr<chattest::ChatRowsScreen> screen;

    // Signing in comes first, so that ChatStore::current() returns the store of the signed-in
    // account rather than one taken before sign-in.
    void SetUp() override {
        app.signInAs(Role::Teacher);
        chats = ChatStore::current();
    }
    // Makes a confirmed (hasSend 1) private-chat (classify "0") row, dated now, from the shared
    // sender nickname. Direction is "get" or "send"; type is "0" for text, "1" for a picture, "2"
    // for voice or "time". Tests override the classify or hasSend afterwards where they need a
    // group row or an unsent one.
    std::shared_ptr<MessageModel> row(const std::string& direction, const std::string& type, const std::string& content = {}) {
        auto made = chats.newMessage("u7");
        made->setIsSendOrGet(direction);
        made->setMessageType(type);
        made->setContent(content);
        made->setClassify("0");
        // A value of 1 marks the row as delivered, so own bubbles hide their resend button. Tests
        // set 0 to get the warning button.
        made->setHasSend(1);
        made->setUserNickname("明妈");
        made->setTextDate(fnd::Date::now());
        return made;
    }
    // Saves the store first and fails the test if that fails. It then pushes the screen without
    // animation and runs until idle, so that every cell's frames are laid out before the test
    // reads them.
    void show(std::vector<std::shared_ptr<MessageModel>> rows) {
        EXPECT_TRUE(chats.save());
        screen = chattest::ChatRowsScreen::create(std::move(rows));
        app.ui.visibleNavigationController()->pushViewController(screen, false);
        app.runUntilIdle();
    }
    // The cast yields null when the row was given another cell class, which is why callers check
    // the result with ASSERT_TRUE before using it.
    template <class Cell>
    std::shared_ptr<Cell> cell(int index) {
        return std::dynamic_pointer_cast<Cell>(screen->cellAt(index));
    }
    // Width in points. Tests divide a render's pixel width by it to get pixels per point when
    // sampling colours.
    double screenWidth() const { return ui::Screen::size().width; }
};

}  // namespace

// The cell class needs both a known direction and a known type, while the height follows the type
// alone. So {"", "1"} and {"sent", "2"} get the plain cell but keep the picture's 125 and the
// voice's 73. A type of "7" or "" gets 100.
TEST_F(BubbleFixture, EveryRowKindGetsItsCellAndHeight) {
    struct Case {
        const char* direction;
        const char* type;
        const char* classify;
        const char* cell;
        double height;  // for a text row, added to the text's height
    };
    // A received bubble with the sender's name above it takes the name's line more: a text or a
    // picture always, a voice message in a group.
    const Case cases[] = {{"", "time", "0", "TimeCell", 30},          {"get", "0", "0", "TextCell", 72},
                          {"get", "0", "1", "TextCell", 72},          {"get", "1", "0", "HeImageCell", 145},
                          {"get", "1", "1", "HeImageCell", 145},      {"get", "2", "0", "HeVoiceCell", 73},
                          {"get", "2", "1", "HeVoiceCell", 93},       {"send", "0", "0", "MyTextCell", 52},
                          {"send", "1", "1", "MyImageCell", 125},     {"send", "2", "1", "MyVoiceCell", 73},
                          {"get", "7", "0", "TableViewCell", 100},    {"", "1", "1", "TableViewCell", 125},
                          {"sent", "2", "1", "TableViewCell", 73},    {"send", "", "0", "TableViewCell", 100}};
    std::vector<std::shared_ptr<MessageModel>> rows;
    for (const Case& c : cases) {
        // Every row carries the same two characters, so one measured text height serves every text
        // row in the table.
        rows.push_back(row(c.direction, c.type, "你好"));
        rows.back()->setClassify(c.classify);
    }
    show(rows);
    const double textHeight = ChatRowCells::plainTextHeight("你好");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto shown = screen->cellAt(static_cast<int>(i));
        ASSERT_NE(shown, nullptr) << c.direction << "/" << c.type;
        EXPECT_EQ(shown->className(), c.cell) << c.direction << "/" << c.type;
        // Only text rows add the text's height. For example, a received text is textHeight + 72
        // and an own text is textHeight + 52, the 20 more being the sender's name line.
        EXPECT_DOUBLE_EQ(screen->table()->rectForRowAtIndexPath({0, static_cast<int>(i)}).height(),
                         std::string(c.type) == "0" ? textHeight + c.height : c.height)
            << c.direction << "/" << c.type << "/" << c.classify;
    }
}

// A text bubble is as wide and as tall as its text, up to the screen width less 130 points.
TEST_F(BubbleFixture, TextBubblesGrowWithTheirText) {
    // The texts are one character, one short sentence, a sentence long enough to wrap at the width
    // limit, and four lines split by newlines.
    const std::string texts[] = {"好", "明天的亲子活动需要准备什么？",
                                 "小一班的午睡记录我已经填好了，今天下午三点开教研会，家长群里有人问下周的食谱，麻烦您看一下。",
                                 "第一行\n第二行\n第三行\n第四行"};
    std::vector<std::shared_ptr<MessageModel>> rows;
    for (const auto& text : texts) {
        rows.push_back(row("send", "0", text));
        // Own rows are left unsent, so the resend button is shown and its frame can be checked
        // against the bubble.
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
        // Width is only required to grow for the first two texts. The wrapping sentence is capped
        // at S - 130, and the four short lines are narrower than it, so later widths can shrink
        // while heights still grow.
        if (i < 2) { EXPECT_GT(text.width, previous.width) << texts[i]; }
        previous = text;

        const gfx::Rect bubble = mine->textContentImage->frame();
        // The own bubble is anchored on its right edge. With S = 375 and a text 100 wide, x = 375
        // - 100 - 70 = 205 and the width is 120, so maxX is 325 = S - 50 for any text.
        EXPECT_EQ(bubble, (gfx::Rect{{S - text.width - 70, 10}, {text.width + 20, text.height + 25}})) << texts[i];
        EXPECT_DOUBLE_EQ(bubble.maxX(), S - 50);
        const gfx::Rect warning = mine->againSendBtn->frame();
        // The resend button sits 2 points left of the bubble, with its bottom 2 points above the
        // bubble's bottom.
        EXPECT_DOUBLE_EQ(warning.maxX(), bubble.minX() - 2);
        EXPECT_DOUBLE_EQ(warning.maxY(), bubble.maxY() - 2);
        EXPECT_FALSE(mine->againSendBtn->isHidden());

        EXPECT_EQ(theirs->textContentLable->frame().size, text);
        // The received bubble starts at x = 50 and 20 points lower than an own bubble (30 against
        // 10), leaving room for the name. It is also 10 points wider than an own bubble for the
        // same text.
        EXPECT_EQ(theirs->textContentImage->frame(), (gfx::Rect{{50, 30}, {text.width + 30, text.height + 25}}));
        EXPECT_EQ(theirs->nameLable->text(), "明妈");
        // Row 2*i is the own row, so its height is the text's height plus the own text row's 52
        // from the row-kind test.
        EXPECT_DOUBLE_EQ(screen->table()->rectForRowAtIndexPath({0, static_cast<int>(2 * i)}).height(), text.height + 52);
    }
    EXPECT_GT(previous.height, 3 * ChatBubbleStyle::textFont().lineHeight()) << "four lines";
}

// A received or own text of hostile length (up to the largest a peer can send) shows at most
// a long screenful in its bubble, cut at a line and ending in "…"; the stored message stays
// whole. A text that fits is shown whole. (How fast such a chat opens is measured in
// tools/bench.)
TEST_F(BubbleFixture, ALongTextShowsAtMostALongScreenful) {
    // Builds count numbered lines, each ending in a newline, so that a cut can fall on a line
    // boundary.
    auto lines = [](int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += "第" + std::to_string(i) + "行\n";
        return text;
    };
    auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    struct Shape {
        const char* what;
        std::string text;
        bool cut;
    };
    // Sizes in bytes: "好" is three bytes in UTF-8, so 87,381 copies make about 256 kB, and 65,536
    // copies of "Wm" make 128 kB with no break point. Only the thirty-line text is short enough to
    // be shown whole.
    const Shape shapes[] = {
        {"20,000 short lines", lines(20000), true},
        {"one line of 256 kB", repeated("好", 256 * 1024 / 3), true},
        {"256 kB of line breaks", std::string(256 * 1024, '\n'), true},
        {"16,000 emoji codes", repeated("[微笑]", 16000), true},
        {"a word of 128 kB", repeated("Wm", 64 * 1024), true},
        {"thirty short lines", lines(30), false},
    };
    // Each shape gets a received row at index 2*i and an own row at 2*i + 1.
    std::vector<std::shared_ptr<MessageModel>> rows;
    for (const Shape& shape : shapes) {
        rows.push_back(row("get", "0", shape.text));
        rows.push_back(row("send", "0", shape.text));
    }
    show(rows);
    const double lineHeight = ChatBubbleStyle::textFont().lineHeight();
    for (size_t i = 0; i < std::size(shapes); ++i) {
        const Shape& shape = shapes[i];
        SCOPED_TRACE(shape.what);
        auto theirs = cell<TextCell>(static_cast<int>(2 * i));
        auto mine = cell<MyTextCell>(static_cast<int>(2 * i + 1));
        ASSERT_TRUE(theirs && mine);
        for (const auto& label : {theirs->textContentLable, mine->textContentLable}) {
            const std::string shown = label->text();
            if (shape.cut) {
                ASSERT_GT(shown.size(), 3u);
                // The shown text must be under a sixteenth of the stored bytes. A cut that only
                // trimmed a little from the end would fail this.
                EXPECT_LT(shown.size(), shape.text.size() / 16);
                EXPECT_TRUE(shown.ends_with("…"));
                // Dropping the three-byte ellipsis must leave an exact prefix of the stored text.
                // The cut may only shorten the text, never rewrite what stays.
                const std::string head = shown.substr(0, shown.size() - std::string("…").size());
                EXPECT_TRUE(shape.text.starts_with(head));
                // A cut text must still come within three line heights of the limit, so the cut
                // does not leave a short bubble.
                EXPECT_GT(label->frame().height(), ChatBubbleStyle::kLongestText - 3 * lineHeight) << "a long screenful";
            } else {
                EXPECT_EQ(shown, shape.text);
            }
            EXPECT_LE(label->frame().height(), ChatBubbleStyle::kLongestText);
        }
        // Row 2*i is the received row, so its bound also allows the sender's name line on top of
        // the longest text and the text row's 52.
        EXPECT_LE(screen->table()->rectForRowAtIndexPath({0, static_cast<int>(2 * i)}).height(),
                  ChatBubbleStyle::kLongestText + 52 + ChatRowCells::kNameLine);
    }
    // The first shape's stored content is compared byte for byte, so the cut applies to the label
    // only.
    EXPECT_EQ(chats.messagesOfConversation("u7").front()->content(), shapes[0].text) << "stored whole";
}

// On an unsent own row, the voice button, the resend button and the picture button each post
// kSendMsgAgain with the row's own model as the object. The posted pointers therefore follow the
// tap order: voice, text, picture.
TEST_F(BubbleFixture, AWarningButtonOffersToResendExactlyItsOwnRow) {
    auto text = row("send", "0", "没发出去");
    auto picture = row("send", "1");
    auto voice = row("send", "2");
    auto delivered = row("send", "0", "已送达");
    for (auto& unsent : {text, picture, voice}) unsent->setHasSend(0);
    show({text, picture, voice, delivered});

    // The notification's object is compared with the raw pointers of the models, so each tap must
    // hand over the very model of its row.
    std::vector<const void*> posted;
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(
        ChatRowCells::kSendMsgAgain, [&](const fnd::Notification& note) { posted.push_back(note.object); });
    EXPECT_TRUE(app.ui.tap(cell<MyVoiceCell>(2)->voiceBtn));
    EXPECT_TRUE(app.ui.tap(cell<MyTextCell>(0)->againSendBtn));
    EXPECT_TRUE(app.ui.tap(cell<MyImageCell>(1)->imageBtn));
    EXPECT_EQ(posted, (std::vector<const void*>{voice.get(), text.get(), picture.get()}));
    EXPECT_TRUE(cell<MyTextCell>(3)->againSendBtn->isHidden()) << "a confirmed row offers nothing";
}

// A received picture has its sender's nickname drawn above it, as a received text has, in a
// private chat as in a group.
TEST_F(BubbleFixture, ReceivedPicturesShowTheirSendersNameAboveAndOpenWithTheirBytes) {
    // PNG bytes of a bundled picture. Two received rows use them; the broken row below gets three
    // bytes that no image decoder accepts.
    const auto png = gfx::Image::named("01_179").pngData();
    struct Case {
        const char* chat;
        const char* classify;
    };
    const Case cases[] = {{"private", "0"}, {"group", "1"}};
    std::vector<std::shared_ptr<MessageModel>> rows;
    for (const Case& c : cases) {
        rows.push_back(row("get", "1"));
        rows.back()->setClassify(c.classify);
        rows.back()->setImageData(png);
    }
    auto broken = row("get", "1");
    broken->setImageData({'n', 'o', 't'});
    rows.push_back(broken);
    show(rows);
    app.screenshot("chat-received-pictures");
    // The window is rendered once and shared by both cases. Scale converts the window's points to
    // the render's pixels.
    const gfx::Image shot = ui::Renderer::render(app.window());
    const double scale = shot.pixelWidth() / screenWidth();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].chat);
        auto picture = cell<HeImageCell>(static_cast<int>(i));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->nameLabel->text(), "明妈");
        // Received pictures keep the button hidden, so a tap reaches the picture view itself.
        EXPECT_TRUE(picture->imageBtn->isHidden());
        EXPECT_FALSE(picture->bgImageView->image().isNull());
        ASSERT_NE(picture->nameLabel->superview(), nullptr);
        // Both rectangles are converted to window coordinates, so they can be compared with each
        // other and mapped onto the render.
        const gfx::Rect name = picture->nameLabel->convertRectTo(picture->nameLabel->bounds(), nullptr);
        const gfx::Rect shown = picture->bgImageView->convertRectTo(picture->bgImageView->bounds(), nullptr);
        // One point of overlap is tolerated between the name's bottom and the picture's top.
        EXPECT_GE(shown.minY(), name.maxY() - 1) << "the picture starts below the name";
        // A pixel counts as ink when its channels sum below 1.5 of 3. More than 20 such pixels
        // shows the name is actually drawn, not merely placed in the cell.
        int ink = 0;  // dark pixels of the name's letters
        for (int y = int(name.minY() * scale); y < int(name.maxY() * scale); ++y)
            for (int x = int(name.minX() * scale); x < int(name.maxX() * scale); ++x)
                if (const gfx::Color c = shot.pixel(x, y); c.r + c.g + c.b < 1.5) ++ink;
        EXPECT_GT(ink, 20);
        // A received picture adds the name line in a private chat as well as in a group, unlike
        // voice, where only the group row is taller.
        EXPECT_DOUBLE_EQ(screen->table()->rectForRowAtIndexPath({0, static_cast<int>(i)}).height(),
                         125 + ChatRowCells::kNameLine);
    }
    EXPECT_TRUE(cell<HeImageCell>(2)->bgImageView->image().isNull()) << "bytes that are no picture show nothing";

    // The screen records the bytes handed over by the tap, and they must equal the PNG given to
    // the row.
    EXPECT_TRUE(app.ui.tap(cell<HeImageCell>(0)->bgImageView));
    ASSERT_EQ(screen->tappedPictures.size(), 1u);
    EXPECT_EQ(screen->tappedPictures[0], png);
}

// The audio lasts 1.5 seconds while the stored duration says 7. The label and the animation follow
// the stored duration; the player's length and its stop follow the audio.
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
    // "received_1" marks an unplayed voice. After playing, a newly shown cell uses "received_3".
    EXPECT_EQ(bubble->heVoiceImageView->image().name(), "received_1");
    // In a private chat the name label is not in the view tree, and the voice image starts at y =
    // 20.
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
    // Playing sets isRead to 1 and saves the context at once. A pending change here would mean the
    // mark could be lost.
    EXPECT_FALSE(DataManager::sharedManager().context->hasChanges()) << "saved at once";

    // Shown again later: played.
    app.ui.visibleNavigationController()->popViewController(false);
    // A new screen built over the same model shows the played picture, so the mark lives in the
    // model, not in the cell.
    show({voice});
    EXPECT_EQ(cell<HeVoiceCell>(0)->heVoiceImageView->image().name(), "received_3");

    // Two seconds is past the 1.5 seconds of audio, so the player has stopped on its own.
    app.advance(2);
    EXPECT_FALSE(player->isPlaying());
}

// The first voice has 3 seconds of audio but a stored duration of 0; the second stores 2. The
// third row's eight bytes are not playable audio, and it is a group row, so its name is shown.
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
    // The player of the first voice is kept, so the test can check that starting the second one
    // stops it.
    auto playing = DataManager::sharedManager().audioPlayer;
    EXPECT_TRUE(playing->isPlaying());

    EXPECT_TRUE(app.ui.tap(cell<MyVoiceCell>(1)->voiceImageView));
    EXPECT_FALSE(playing->isPlaying()) << "the second voice ends the first";
    // playingCount counts players that are playing across the app, so exactly one voice sounds at
    // a time.
    EXPECT_EQ(dev::AudioPlayer::playingCount(), 1);
    EXPECT_EQ(cell<MyVoiceCell>(1)->voiceImageView->animationRepeatCount(), 2);

    auto bad = cell<HeVoiceCell>(2);
    EXPECT_EQ(bad->nameLabel->text(), "明妈") << "a group chat names the sender";
    EXPECT_TRUE(app.ui.tap(bad->heVoiceImageView));
    // The bad audio stops the voice before it and plays nothing, yet the player is still set, the
    // animation runs and the row is marked read.
    EXPECT_EQ(dev::AudioPlayer::playingCount(), 0) << "nothing is heard";
    ASSERT_NE(DataManager::sharedManager().audioPlayer, nullptr);
    EXPECT_TRUE(bad->heVoiceImageView->isAnimating()) << "the animation runs all the same";
    EXPECT_EQ(garbled->isRead(), 1);

    EXPECT_TRUE(app.ui.tap(cell<MyVoiceCell>(0)->voiceImageView));
    EXPECT_EQ(dev::AudioPlayer::playingCount(), 1);
    // stop() ends the voice started just before, leaving no player sounding.
    ChatVoicePlayback::stop();  // the chat is left
    EXPECT_EQ(dev::AudioPlayer::playingCount(), 0);
}

// Every kind of bubble in one chat, rendered: look at chat-every-bubble.png.
TEST_F(BubbleFixture, ARenderedChatShowsEveryKindOfBubble) {
    // The chat holds a pinned time separator, then a received and an own text, a received and an
    // unsent own picture, a received voice of 7 and an own voice of 3, and an unsent own text. The
    // indexes below depend on this order.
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

    // Row 2 is the own text and row 1 the received text, taken straight from the table.
    auto mine = std::dynamic_pointer_cast<MyTextCell>(screen->table()->cellForRowAtIndexPath({0, 2}));
    auto theirs = std::dynamic_pointer_cast<TextCell>(screen->table()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(mine && theirs);
    // The screenshot is read back from the returned file. An empty path means nothing was written.
    const std::string path = app.screenshot("chat-every-bubble");
    ASSERT_FALSE(path.empty());
    gfx::Image shot = gfx::Image::fromFile(path);
    ASSERT_FALSE(shot.isNull());
    // The own text bubble is green and the received one white, each where its cell puts it
    // (looked at in the padding above the text).
    auto colourAt = [&](const std::shared_ptr<ui::View>& bubble) {
        // The point sampled is 3 points below the bubble's top at its middle, mapped to window
        // points and then to pixels of the file.
        gfx::Point top = bubble->convertPointTo({bubble->bounds().width() / 2, 3}, nullptr);
        double scale = shot.pixelWidth() / screenWidth();
        return shot.pixel(static_cast<int>(top.x * scale), static_cast<int>(top.y * scale));
    };
    // Green needs the green channel to exceed red and blue by 0.1 each; white needs all three
    // channels above 0.95.
    auto isGreen = [](gfx::Color c) { return c.g > c.r + 0.1 && c.g > c.b + 0.1; };
    auto isWhite = [](gfx::Color c) { return c.r > 0.95 && c.g > 0.95 && c.b > 0.95; };
    EXPECT_TRUE(isGreen(colourAt(mine->textContentImage))) << "own text bubble";
    EXPECT_TRUE(isWhite(colourAt(theirs->textContentImage))) << "received text bubble";
}

// A received text with an emoji shows the emoji as a colour picture in its bubble (the colour
// emoji font), not a box: the bubble's text is otherwise black on white.
TEST_F(BubbleFixture, AReceivedEmojiIsDrawnAsAColourPicture) {
    show({row("get", "0", "今天下午三点开教研会，别忘了哦😊")});
    auto theirs = cell<TextCell>(0);
    ASSERT_TRUE(theirs);
    const gfx::Image shot = ui::Renderer::render(app.window());
    const double scale = shot.pixelWidth() / screenWidth();
    const gfx::Rect text = theirs->textContentLable->convertRectTo(theirs->textContentLable->bounds(), nullptr);
    int coloured = 0;
    for (int y = int(text.minY() * scale); y < int(text.maxY() * scale); ++y)
        for (int x = int(text.minX() * scale); x < int(text.maxX() * scale); ++x) {
            const gfx::Color c = shot.pixel(x, y);
            // Black text and a white background have nearly equal channels. Only a pixel whose
            // channels differ by more than 0.3 is counted, so the 50 or more needed can come only
            // from the emoji.
            if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3) ++coloured;
        }
    EXPECT_GT(coloured, 50);
}

// At a window scale of 1.25 the slices of the bubble pictures meet on whole pixels: the inside
// of a received and of an own text bubble shows no seam, along a column through the bubble's
// right padding and a row through its bottom padding (both cross every edge where the
// picture's slices meet).
TEST_F(BubbleFixture, BubblesShowNoSeamsAtAWindowScaleOfOneAndAQuarter) {
    show({row("get", "0", "李老师，明天的亲子活动需要准备什么材料吗？"), row("send", "0", "带一件旧T恤和一双手套就好")});
    auto theirs = std::dynamic_pointer_cast<TextCell>(screen->table()->cellForRowAtIndexPath({0, 0}));
    auto mine = std::dynamic_pointer_cast<MyTextCell>(screen->table()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(theirs && mine);
    // The window is rendered at 1.25 pixels per point, where slice edges fall between whole pixels
    // unless the bubble places them on whole pixels.
    const double scale = 1.25;
    const gfx::Image shot = ui::Renderer::render(app.window(), scale);
    // Channels may differ by under 0.01 from the inside colour before a pixel counts as a seam.
    const auto same = [](gfx::Color c, gfx::Color inside) {
        return std::abs(c.r - inside.r) < 0.01 && std::abs(c.g - inside.g) < 0.01 && std::abs(c.b - inside.b) < 0.01;
    };
    struct Case {
        const char* what;
        std::shared_ptr<ui::View> bubble;
        double padding;  // from the bubble's right edge to the column looked at (an own bubble's tail is on the right)
    };
    const Case cases[] = {{"received", theirs->textContentImage, 5}, {"own", mine->textContentImage, 10}};
    for (const Case& c : cases) {
        const gfx::Rect r = c.bubble->convertRectTo(c.bubble->bounds(), nullptr);
        // The reference colour is taken where the column and the row cross. Every other pixel
        // scanned must match it.
        const int column = int((r.maxX() - c.padding) * scale), row = int((r.maxY() - 5) * scale);
        const gfx::Color inside = shot.pixel(column, row);
        int seams = 0;
        // The scans skip 6 points at the top and bottom and 12 at each side, where the bubble's
        // rounded border lies. Ceiling is used so each scan starts inside that margin.
        for (int y = int(std::ceil((r.minY() + 6) * scale)); y < int((r.maxY() - 6) * scale); ++y)
            if (!same(shot.pixel(column, y), inside)) ++seams;
        for (int x = int(std::ceil((r.minX() + 12) * scale)); x < int((r.maxX() - 12) * scale); ++x)
            if (!same(shot.pixel(x, row), inside)) ++seams;
        EXPECT_EQ(seams, 0) << c.what;
    }
}

// Each received bubble, drawn, ends inside its row with the same gap below it as an own bubble
// of its kind: text (also with emoji codes, which the bubble shows as plain text), picture and
// voice, in a private chat and under the sender's name in a group chat.
TEST_F(BubbleFixture, EveryBubbleIsDrawnWholeWithTheGapOfAnOwnBubble) {
    const std::string text = "李老师，明天的亲子活动需要准备什么材料吗？";
    std::string emoji;
    for (int i = 0; i < 14; ++i) emoji += "[微笑]";
    const auto photo = gfx::Image::named("homePage1_1.png").pngData();
    // Picture rows get the photo and voice rows a duration of 5, so each kind draws a full bubble.
    auto make = [&](const char* direction, const char* type, const char* classify, const std::string& content = {}) {
        auto made = row(direction, type, content);
        made->setClassify(classify);
        if (std::string(type) == "1") made->setImageData(photo);
        if (std::string(type) == "2") made->setDuration(5);
        return made;
    };
    enum class Kind { Text, Picture, Voice };
    struct Case {
        const char* what;
        std::shared_ptr<MessageModel> row;
        Kind kind;
        // ownRow indexes cases: 0 for plain text, 3 for emoji-code text, 5 for pictures, 8 for
        // voice. Each own case is compared with itself.
        int ownRow;  // the own bubble of the same kind
    };
    const Case cases[] = {
        {"own text", make("send", "0", "0", text), Kind::Text, 0},
        {"received text", make("get", "0", "0", text), Kind::Text, 0},
        {"received text in a group", make("get", "0", "1", text), Kind::Text, 0},
        {"own text of emoji codes", make("send", "0", "0", emoji), Kind::Text, 3},
        {"received text of emoji codes", make("get", "0", "0", emoji), Kind::Text, 3},
        {"own picture", make("send", "1", "0"), Kind::Picture, 5},
        {"received picture", make("get", "1", "0"), Kind::Picture, 5},
        {"received picture in a group", make("get", "1", "1"), Kind::Picture, 5},
        {"own voice", make("send", "2", "0"), Kind::Voice, 8},
        {"received voice", make("get", "2", "0"), Kind::Voice, 8},
        {"received voice in a group", make("get", "2", "1"), Kind::Voice, 8},
    };
    std::vector<std::shared_ptr<MessageModel>> rows;
    for (const Case& c : cases) rows.push_back(c.row);
    // One more, so that the last case scrolls up to the middle of the screen.
    rows.push_back(row("send", "0", "好的"));
    // The trailing "好的" row makes the list one row longer than the cases.
    show(rows);

    // Down the column through the bubble's middle, from a point inside it near its bottom: the
    // bubble ends where the chat's grey begins (four pixels of it in a row), and the grey runs
    // on to the row's end. `edgeDrawn`: the pixel above is the bubble's border (neither its
    // white inside nor the grey), not a bubble cut off.
    struct Bottom {
        // The gap stays at -1 when anything but grey lies between the bubble's end and the row's
        // end.
        int gap = -1;  // pixels of grey below the bubble within its row
        bool edgeDrawn = false;
    };
    // The cell is fetched and the UI run until idle before rendering, so the shot shows the row as
    // currently laid out. A row ending below the shot is reported by the rowEnd check.
    auto bottomOf = [&](int index, const std::shared_ptr<ui::View>& inside, bool bordered) {
        screen->cellAt(index);
        app.runUntilIdle();
        const gfx::Image shot = ui::Renderer::render(app.window());
        const double scale = shot.pixelWidth() / screenWidth();
        const auto isGrey = [](gfx::Color c) {
            // The chat background counts as grey when every channel is within 2 of 235 out of 255.
            auto near = [](double v) { return std::abs(v * 255 - 235) < 2; };
            return near(c.r) && near(c.g) && near(c.b);
        };
        const auto isWhite = [](gfx::Color c) { return c.r > 0.98 && c.g > 0.98 && c.b > 0.98; };
        const gfx::Rect rowRect = screen->table()->convertRectTo(screen->table()->rectForRowAtIndexPath({0, index}), nullptr);
        const gfx::Rect start = inside->convertRectTo(inside->bounds(), nullptr);
        const int x = static_cast<int>(start.midX() * scale);
        const int rowEnd = static_cast<int>(std::lround(rowRect.maxY() * scale));
        EXPECT_LE(rowEnd, shot.pixelHeight()) << "row " << index << " on the screen";
        // The scan starts at the last pixel row inside the view it is given, then moves down.
        int y = static_cast<int>(std::ceil(start.maxY() * scale)) - 1;
        auto greyRun = [&](int from) {
            for (int k = 0; k < 4; ++k)
                if (!isGrey(shot.pixel(x, from + k))) return false;
            return true;
        };
        while (y < rowEnd && !greyRun(y)) ++y;
        Bottom bottom;
        // Any non-grey pixel between that run and the row's end returns a gap of -1. This means
        // part of the bubble or something else was drawn below the grey.
        for (int below = y; below < rowEnd; ++below)
            if (!isGrey(shot.pixel(x, below))) return bottom;
        bottom.gap = rowEnd - y;
        const gfx::Color edge = shot.pixel(x, y - 1);
        // For a bordered bubble, the pixel above the grey must be neither grey nor the white
        // inside. White there would mean the inside runs straight into grey, a bubble cut off. For
        // pictures, not grey is enough.
        bottom.edgeDrawn = !isGrey(edge) && (!bordered || !isWhite(edge));
        return bottom;
    };
    auto measure = [&](int index, Kind kind) {
        auto shown = screen->cellAt(index);
        switch (kind) {
            case Kind::Text:
                if (auto mine = std::dynamic_pointer_cast<MyTextCell>(shown)) return bottomOf(index, mine->textContentLable, true);
                if (auto theirs = std::dynamic_pointer_cast<TextCell>(shown)) return bottomOf(index, theirs->textContentLable, true);
                break;
            case Kind::Picture:
                // Two points inside the picture's lower edge.
                if (auto picture = std::dynamic_pointer_cast<MyImageCell>(shown)) {
                    // A 2 by 2 view is placed 3 points above the picture's bottom at its middle,
                    // so the scan starts inside the picture. It is removed again before the cell
                    // is used further.
                    auto probe = ui::View::create({{picture->bgImageView->bounds().midX() - 1, picture->bgImageView->bounds().maxY() - 3}, {2, 2}});
                    picture->bgImageView->addSubview(probe);
                    Bottom bottom = bottomOf(index, probe, false);
                    probe->removeFromSuperview();
                    return bottom;
                }
                break;
            case Kind::Voice:
                if (auto mine = std::dynamic_pointer_cast<MyVoiceCell>(shown)) return bottomOf(index, mine->voiceImageView, true);
                if (auto theirs = std::dynamic_pointer_cast<HeVoiceCell>(shown)) return bottomOf(index, theirs->heVoiceImageView, true);
                break;
        }
        // Reached when the row's cell does not match the kind the case names.
        ADD_FAILURE() << "no bubble cell in row " << index;
        return Bottom{};
    };

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The own row of the same kind is measured first, so the received bubble's gap is compared
        // with it pixel for pixel.
        const Bottom own = measure(c.ownRow, c.kind);
        const Bottom bottom = measure(static_cast<int>(i), c.kind);
        EXPECT_TRUE(bottom.edgeDrawn) << c.what << ": the bubble's bottom edge is drawn";
        EXPECT_GT(own.gap, 0) << c.what;
        EXPECT_EQ(bottom.gap, own.gap) << c.what << ": the gap below the bubble";
    }
}
