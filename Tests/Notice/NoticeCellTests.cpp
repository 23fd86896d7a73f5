// The class message row: its layout, its time label and what a built cell shows.

#include <gtest/gtest.h>

#include "Classes/Notice/TCTableViewCell.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/UI/Screen.h"
#include "Tests/Notice/NoticeTestSupport.h"

namespace {

// Runs a message dictionary through BaseModel1::initWithDictionary and then TCCalculateFrame, so
// each layout test checks frames computed from parsed JSON alone, with no cell or view built.
TCCalculateFrame layout(const nlohmann::json& message) { return TCCalculateFrame(BaseModel1::initWithDictionary(message)); }

TEST(NoticeRowLayout, HeightGrowsWithPhotoRowsAndText) {
    // Thumbnail side as the expected values assume it: screen width minus 90 points, split into
    // three columns. On a 375-point screen the side is 95.
    const double side = (ui::Screen::size().width - 90) / 3;
    struct Case {
        int photos;
        double gridHeight;
    };
    // Baseline with no photos: the picture frame stays empty, the time sits 10 below the content,
    // and the cell ends 10 below the time. Every photo case is measured against this height.
    const TCCalculateFrame none = layout(notices::message("1", "2016-03-05 08:00:00"));
    EXPECT_TRUE(none.pictureViewF.isEmpty());
    EXPECT_DOUBLE_EQ(none.cellViewF, none.timeViewF.maxY() + 10);
    EXPECT_DOUBLE_EQ(none.timeViewF.y(), none.contentViewF.maxY() + 10);
    // Grid height is rows × side plus 5 per row plus 5, with three photos to a row and no more
    // than three rows. With side 95, four photos give two rows and 2 × 95 + 15 = 205. Twelve
    // photos still give three rows, and the cell grows by the grid height plus 10.
    for (const Case& c : {Case{1, side + 10}, Case{3, side + 10}, Case{4, 2 * side + 15}, Case{6, 2 * side + 15},
                          Case{7, 3 * side + 20}, Case{9, 3 * side + 20}, Case{12, 3 * side + 20}}) {
        SCOPED_TRACE(c.photos);
        TCCalculateFrame f = layout(notices::message("1", "2016-03-05 08:00:00", 100, c.photos));
        EXPECT_DOUBLE_EQ(f.pictureViewF.height(), c.gridHeight);
        EXPECT_DOUBLE_EQ(f.cellViewF - none.cellViewF, c.gridHeight + 10);
    }

    nlohmann::json longer = notices::message("1", "2016-03-05 08:00:00");
    // Forty ASCII characters followed by a long Chinese sentence force wrapping. The check only
    // needs the content to exceed twice the one-line height.
    longer["cmeContent"] = std::string(40, 'x') + "一段很长的班级通知内容，会在这一行里折到下一行，再折到第三行去。";
    EXPECT_GT(layout(longer).contentViewF.height(), none.contentViewF.height() * 2);
    EXPECT_GT(layout(longer).cellViewF, none.cellViewF);
}

TEST(NoticeRowLayout, ReplyLinesStackUnderTheTime) {
    // Three lines: a plain parent reply, a reply by account 100 with the extra "1" argument, and a
    // raw dictionary with cmcType "1". The expected names show the second rendered as
    // "name回复name:" and the third as a system line whose text is prefixed with the creator's
    // nickname.
    nlohmann::json message = notices::message(
        "8", "2016-03-05 08:00:00", 100, 0,
        {notices::reply(1, "8", "2001", "子涵妈妈", "收到"), notices::reply(2, "8", "100", "梅子老师", "谢谢", "1"),
         {{"cmcId", 3}, {"cmcType", "1"}, {"cmcCreatorNickname", "然然妈妈"}, {"cmcContent", "已阅读此通知"}}});
    TCCalculateFrame f = layout(message);
    ASSERT_EQ(f.replyLines.size(), 3u);
    EXPECT_EQ(f.replyLines[0].name, "子涵妈妈:");
    EXPECT_EQ(f.replyLines[1].name, "梅子老师回复梅子老师:");
    EXPECT_EQ(f.replyLines[2].name, "系统通知:");
    EXPECT_EQ(f.replyLines[2].text, "然然妈妈已阅读此通知");
    // Reply lines stack downward. Each text frame starts 13 points down plus the heights of the
    // earlier lines, and each sits 5 points to the right of its own name frame.
    double heights = 0;
    for (const auto& line : f.replyLines) {
        EXPECT_DOUBLE_EQ(line.textFrame.y(), 13 + heights);
        EXPECT_DOUBLE_EQ(line.textFrame.x(), line.nameFrame.width() + 5);
        heights += line.textFrame.height();
    }
    // The reply block starts 5 below the time and is the summed line heights plus 20 tall. The
    // cell ends 20 below it, so replies replace the 10-point time margin of the plain layout.
    EXPECT_DOUBLE_EQ(f.thumbUpViewF.y(), f.timeViewF.maxY() + 5);
    EXPECT_DOUBLE_EQ(f.thumbUpViewF.height(), heights + 20);
    EXPECT_DOUBLE_EQ(f.cellViewF, f.thumbUpViewF.maxY() + 20);
}

TEST(NoticeRowTime, RelativeToNow) {
    // Held for the whole test body; the parsed "now" and every expected label assume the zone it
    // sets.
    notices::ChinaTime zone;
    const fnd::Date now = *fnd::DateFormatter::parse("2016-03-02 18:00:00", "yyyy-MM-dd HH:mm:ss");
    struct Case {
        const char* time;
        const char* shown;
    };
    // On the same day, the label splits 上午 and 下午 at noon and keeps two-digit hours: 13:05 shows
    // as 01:05, while 12:30 and 00:05 stay as written. The day before shows 昨天. 2016-02-29 is two
    // days before 03-02, yet only its date is shown. Unparsable input yields an empty string.
    for (const Case& c : {Case{"2016-03-02 12:30:00", "下午 12:30"}, Case{"2016-03-02 13:05:00", "下午 01:05"},
                          Case{"2016-03-02 11:59:59", "上午 11:59"}, Case{"2016-03-02 00:05:00", "上午 00:05"},
                          Case{"2016-03-01 08:05:00", "昨天 08:05"}, Case{"2016-02-29 08:05:00", "2016-02-29"},
                          Case{"2015-03-02 08:05:00", "2015-03-02"}, Case{"not a time", ""}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(TCTableViewCell::timeText(c.time, now), c.shown);
    }
    // A mid-month "now": two days back gives 前天, three days back falls back to the full date.
    // Compare the cross-month case above, which shows only the date.
    const fnd::Date later = *fnd::DateFormatter::parse("2016-03-20 09:00:00", "yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(TCTableViewCell::timeText("2016-03-18 21:40:00", later), "前天 21:40");
    EXPECT_EQ(TCTableViewCell::timeText("2016-03-17 21:40:00", later), "2016-03-17");
}

// Signs in as a teacher before each test. build drains the run loop after creating the cell so
// image requests and other queued work have happened before any check.
struct NoticeCell : ::testing::Test {
    AppHarness app;
    void SetUp() override { app.signInAs(Role::Teacher); }
    std::shared_ptr<TCTableViewCell> build(const nlohmann::json& message) {
        auto cell = TCTableViewCell::initWithLYMultiPicture(
            std::make_shared<TCCalculateFrame>(BaseModel1::initWithDictionary(message)));
        app.runUntilIdle();
        return cell;
    }
};

TEST_F(NoticeCell, NineThumbnailsAtMostAndOnlyOwnMessagesDelete) {
    // Account 100's own message with twelve photos. It gets a delete button, but only nine
    // thumbnail views (tags up to 108, none at 109) and only nine downloads. All twelve URLs are
    // still kept for the browser.
    auto own = build(notices::message("1", "2016-03-05 08:00:00", 100, 12));
    ASSERT_TRUE(own->deletebtn);
    EXPECT_EQ(own->deletebtn->currentTitle(), "删除");
    EXPECT_EQ(own->photo->subviews().size(), 9u);
    EXPECT_EQ(own->photo->imageURLS.size(), 12u);
    EXPECT_EQ(own->photo->imageURLS[0], app.server.rootUrl() + "pics/1_0.png");
    EXPECT_TRUE(own->photo->viewWithTag(108));
    EXPECT_FALSE(own->photo->viewWithTag(109));
    EXPECT_EQ(app.server.count("/pics/1_8.png"), 1);
    EXPECT_EQ(app.server.count("/pics/1_9.png"), 0);

    // A message by account 1002 gets no delete button, and with no replies there is no reply view
    // either.
    auto others = build(notices::message("2", "2016-03-05 08:00:00", 1002));
    EXPECT_FALSE(others->deletebtn);
    EXPECT_FALSE(others->replImageV);
}

TEST_F(NoticeCell, AMissingOrForeignAvatarShowsThePlaceholder) {
    // Both an empty avatar path and one pointing at another host fall back to the bundled image
    // "01_179".
    for (const char* path : {"", "//elsewhere.example/a.png"}) {
        nlohmann::json message = notices::message("1", "2016-03-05 08:00:00");
        message["ahImgNormal"] = path;
        auto cell = build(message);
        EXPECT_EQ(cell->imageV->image().name(), "01_179") << path;
    }
}

TEST_F(NoticeCell, ReplyCountAndWhichNamesAnswer) {
    // Four replies: a parent's, account 100's plain reply, account 100's reply with "1", and a
    // system line. The name buttons are matched by tag, which is the reply's index.
    auto cell = build(notices::message(
        "8", "2016-03-05 08:00:00", 100, 0,
        {notices::reply(1, "8", "2001", "子涵妈妈", "收到"), notices::reply(2, "8", "100", "王老师", "好", ""),
         notices::reply(3, "8", "100", "王老师", "谢谢", "1"),
         {{"cmcId", 4}, {"cmcType", "1"}, {"cmcCreatorNickname", "然然妈妈"}, {"cmcContent", "已阅读"}}}));
    // Collects the non-empty searchable texts of the view's direct children, so the count label
    // can be compared as a single string.
    auto texts = [&](const std::shared_ptr<ui::View>& v) {
        std::vector<std::string> out;
        for (auto& s : v->subviews())
            for (auto& t : s->searchableTexts())
                if (!t.empty()) out.push_back(t);
        return out;
    };
    // The count in parentheses includes the system line, so four replies show "(4)".
    EXPECT_EQ(texts(cell->comments), std::vector<std::string>{"(4)"});
    ASSERT_TRUE(cell->replImageV);
    auto nameOf = [&](int index) -> std::shared_ptr<ui::Button> {
        for (auto& v : cell->replImageV->subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(v); button && button->tag() == index) return button;
        return nullptr;
    };
    ASSERT_TRUE(nameOf(0) && nameOf(1) && nameOf(2));
    EXPECT_GT(nameOf(0)->actionCount(ui::ControlEvent::TouchUpInside), 0u);  // someone else's reply
    EXPECT_EQ(nameOf(1)->actionCount(ui::ControlEvent::TouchUpInside), 0u);  // own plain reply
    EXPECT_GT(nameOf(2)->actionCount(ui::ControlEvent::TouchUpInside), 0u);  // own answer
    EXPECT_FALSE(nameOf(3));  // the system line's name is a label
    // A message without replies still shows the counter, as "(0)".
    EXPECT_EQ(texts(build(notices::message("9", "2016-03-05 08:00:00"))->comments), std::vector<std::string>{"(0)"});
}

}  // namespace
