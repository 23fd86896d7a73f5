// Posting a class notice or album entry from the list, with photos and readers, against the
// stand-in server.

#include <gtest/gtest.h>

#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/GWLPhotoGroupDetailController.h"
#include "Classes/Notice/AddMessageViewController.h"
#include "Classes/Notice/FMDataBase.h"
#include "Classes/Notice/RangeViewController.h"
#include "Classes/Other/MyMD5.h"
#include "Platform/Device/Camera.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/UI/NavigationController.h"
#include "Tests/Notice/NoticeTestSupport.h"

namespace {

using support::ScriptedReply;

// Drives the post screen of the class list. The fixture signs in with class 12, serves one message
// page and the three-pupil roster in kPupils, opens the list and taps its right bar button to
// reach AddMessageViewController. Tests add photos through the sheet and the library picker, the
// camera or displayImages. They may choose readers on the range screen, then send and read back
// the recorded addMessage form fields and file parts. The reader choice lives in DataManager's
// shared rangeArr between screens. kPupils gives one id as text among numbers, and readerIds must
// turn both into plain digits.
const nlohmann::json kPupils = {{"result", 1},
                                {"returnResult",
                                 {{{"stuId", 12}, {"stuName", "王子涵"}},
                                  {{"stuId", "40"}, {"stuName", "李怡"}},
                                  {{"stuId", 7}, {"stuName", "张然"}}}}};

// Members are built in declaration order and destroyed in reverse. So zone sets China time before
// the harness exists, and it puts the old zone back only after the harness and both screens are
// gone.
struct NoticePost : ::testing::Test {
    notices::ChinaTime zone;
    AppHarness app;
    std::shared_ptr<ClaMessageViewController> list;
    std::shared_ptr<AddMessageViewController> post;

    void SetUp() override {
        notices::signInWithClass(app);
        // Served before the list opens so that its first load gets one message. The roster is
        // served up front for the range screen that the first test opens.
        app.server.reply("queryMessageList", notices::page({notices::message("1", "2016-03-04 09:00:00")}));
        app.server.reply("queryStudentList", kPupils);
        list = notices::openList(app);
        // A fatal failure here ends SetUp and gtest skips the test body, so the tests use list and
        // post without null checks.
        ASSERT_TRUE(list);
        openPost();
    }
    void TearDown() override {
        dev::Camera::reset();
        FMDataBase::close();
    }
    void openPost() {
        // runUntilIdle lets the push finish before the visible controller is read. The cast below
        // yields null if any other screen is on top.
        app.ui.tap(list->navigationItem().rightBarButtonItem()->customView);
        app.runUntilIdle();
        post = std::dynamic_pointer_cast<AddMessageViewController>(app.ui.visibleViewController());
        ASSERT_TRUE(post);
    }
    void fill(const std::string& title, const std::string& text) {
        app.ui.type(post->titleField(), title);
        app.ui.type(post->textView(), text);
    }
    // The photos at `rows` of an album's grid, through the sheet and the picker.
    void choosePhotos(const std::string& album, const std::vector<int>& rows) {
        // The add tile opens the photo sheet. Its library entry presents the picker, which must be
        // on screen before pickFromLibrary taps the album.
        app.ui.tap(post->addTile());
        app.ui.tap("从手机相册选择");
        app.runUntilIdle();
        notices::pickFromLibrary(app, album, rows);
    }
    void send() {
        app.ui.tap("发送");
        app.runUntilIdle();
    }
    // A missing toast reads as an empty string, so a check for a message also fails when none
    // shows. Tests that require no toast compare toastText() with nullopt instead.
    std::string toast() const { return app.ui.toastText().value_or(""); }
};

TEST_F(NoticePost, SendsTitleTextPhotosAndReadersInOnePost) {
    // Two pictures, each 300 high, 500 and 250 wide. The expected sizes below show that the first
    // file part carries the 500-wide one.
    notices::photoLibrary(app, {500, 250});
    choosePhotos("相机胶卷(2)", {0, 1});
    ASSERT_EQ(post->imgDataArr.size(), 2u);
    EXPECT_FALSE(post->photoSheet()->isShown());

    // The whole-class row opens RangeViewController. Two pupils tapped there become readers, and
    // on return the row shows the chosen-readers label.
    app.ui.tap("班级公开>");
    app.runUntilIdle();
    auto range = std::dynamic_pointer_cast<RangeViewController>(app.ui.visibleViewController());
    ASSERT_TRUE(range);
    app.ui.tap("王子涵");
    app.ui.tap("李怡");
    app.ui.tapBack();
    app.runUntilIdle();
    EXPECT_TRUE(app.ui.shows("指定人可见>"));

    // Title and text hold & and =, which mean something in form encoding, and must arrive
    // unchanged.
    fill("春游 & 通知", "周五去公园=春游");
    app.server.reply("addMessage", {{"result", 1}, {"msg", "发送成功"}});
    // Counted before sending, so the +1 check isolates the reload that a successful post triggers.
    const int listLoads = app.server.count("queryMessageList");
    send();
    ASSERT_EQ(app.server.count("addMessage"), 1);
    const auto request = app.server.last("addMessage");
    // names() fixes both the set and the order of the fields. The pictures travel as separate file
    // parts.
    EXPECT_EQ(request.form.names(), (std::vector<std::string>{"accountId", "accountToken", "classId", "type", "range",
                                                              "unionCheck", "readerIds", "title", "content"}));
    EXPECT_EQ(request.form.at("accountId"), "100");
    EXPECT_EQ(request.form.at("classId"), "12");
    EXPECT_EQ(request.form.at("type"), "2");
    // With chosen readers, range is 2. The whole-class post at the end sends 1 and no readerIds
    // field.
    EXPECT_EQ(request.form.at("range"), "2");
    // Ids are joined with commas in tap order; 12 came as a number and 40 as text, and both go out
    // as digits.
    EXPECT_EQ(request.form.at("readerIds"), "12,40");
    EXPECT_EQ(request.form.at("title"), "春游 & 通知");
    EXPECT_EQ(request.form.at("content"), "周五去公园=春游");
    // 32 characters, the length of an MD5 hex digest; how it is built is checked in
    // TwoPostsHaveTheirOwnGuards.
    EXPECT_EQ(request.form.at("unionCheck").size(), 32u);
    ASSERT_EQ(request.files.size(), 2u);
    // The pictures of 500 x 300 and 250 x 300 pixels go out at 0.4 of their pixels.
    const std::vector<gfx::Size> reduced = {{200, 120}, {100, 120}};
    for (size_t i = 0; i < 2; ++i) {
        const auto& file = request.files[i];
        const std::string n = std::to_string(i);
        // Parts are named by index. The file name is account id 100 followed by the index twice,
        // so the second is 100_1_1.png.
        EXPECT_EQ(file.name, "files" + n);
        EXPECT_EQ(file.filename, "100_" + n + "_" + n + ".png");
        EXPECT_EQ(file.contentType, "image/png");
        gfx::Image sent = gfx::Image::fromData(std::vector<uint8_t>(file.bytes.begin(), file.bytes.end()));
        ASSERT_FALSE(sent.isNull());
        EXPECT_EQ(sent.pixelWidth(), reduced[i].width);
        EXPECT_EQ(sent.pixelHeight(), reduced[i].height);
    }

    // A success toasts the reply's msg, pops back to the list and reloads it once.
    EXPECT_EQ(toast(), "发送成功");
    EXPECT_EQ(app.ui.visibleViewController(), list);
    EXPECT_EQ(app.server.count("queryMessageList"), listLoads + 1);  // the list refreshed

    // A new post starts again for the whole class.
    openPost();
    // Sending emptied the shared rangeArr, so the new screen starts at whole class. This post has
    // no photos and no readers.
    EXPECT_TRUE(app.ui.shows("班级公开>"));
    EXPECT_TRUE(DataManager::sharedManager().rangeArr.empty());
    fill("二", "二");
    send();
    EXPECT_EQ(app.server.last("addMessage").form.at("range"), "1");
    EXPECT_FALSE(app.server.last("addMessage").form.contains("readerIds"));
    EXPECT_TRUE(app.server.last("addMessage").files.empty());
}

TEST_F(NoticePost, ARefusedOrFailedPostKeepsTheFormAndRetriesWithTheSameGuard) {
    // Placed directly, so every attempt below also carries a file part.
    post->displayImages({gfx::Image::filled({100, 100}, gfx::Color::rgb(1, 0, 0), 1)});
    fill("标题", "内容");
    // Delayed 0.2 s so the second tap lands while the first request is in flight; only one request
    // is recorded.
    app.server.reply("addMessage", ScriptedReply::json({{"result", 0}, {"msg", "标题过长"}}).delayed(0.2));
    app.ui.tap("发送");
    app.ui.tap("发送");  // in flight: ignored
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("addMessage"), 1);
    // A refusal toasts its msg and keeps the screen, title, text and picture, with the send button
    // enabled again.
    EXPECT_EQ(toast(), "标题过长");
    EXPECT_EQ(app.ui.visibleViewController(), post);
    EXPECT_EQ(post->titleField()->text(), "标题");
    EXPECT_EQ(post->textView()->text(), "内容");
    EXPECT_EQ(post->imgDataArr.size(), 1u);
    EXPECT_TRUE(post->rightButton()->isEnabled());

    app.server.reply("addMessage", ScriptedReply::dropConnection());
    send();
    EXPECT_EQ(app.ui.visibleViewController(), post);
    EXPECT_EQ(post->imgDataArr.size(), 1u);

    app.server.reply("addMessage", {{"result", 1}});
    send();
    const auto sends = app.server.requests("addMessage");
    ASSERT_EQ(sends.size(), 3u);
    // All three attempts carry the first one's unionCheck: the guard belongs to the post, not to
    // each send.
    EXPECT_EQ(sends[1].form.at("unionCheck"), sends[0].form.at("unionCheck"));
    EXPECT_EQ(sends[2].form.at("unionCheck"), sends[0].form.at("unionCheck"));
    EXPECT_EQ(app.ui.visibleViewController(), list);
}

TEST_F(NoticePost, TwoPostsHaveTheirOwnGuards) {
    auto guardAt = [](const std::string& time) {
        const fnd::Date at = *fnd::DateFormatter::parse(time, "yyyy-MM-dd HH:mm:ss");
        return AddMessageViewController::unionCheckFor("iPhone", fnd::Calendar().components(at));
    };
    // Each component is written at full width, e.g. month 3 as 03 and hour 8 as 08, between the
    // device name and the suffix. The MD5 of that text is the guard.
    EXPECT_EQ(guardAt("2016-03-05 08:07:09"), MyMD5::md5("iPhone-20160305080709-ios"));
    // Seconds whose numbers would run together without their widths.
    for (const auto& [one, other] : std::vector<std::pair<std::string, std::string>>{
             {"2016-03-05 01:23:04", "2016-03-05 12:03:04"}, {"2016-01-11 08:00:00", "2016-11-01 08:00:00"}}) {
        // Unpadded, hour 1 minute 23 second 4 and hour 12 minute 3 second 4 would both read 1234.
        // Day 11 of month 1 and day 1 of month 11 would both read 111.
        EXPECT_NE(guardAt(one), guardAt(other)) << one << " / " << other;
    }

    // Two posts in one second.
    notices::PinnedNow pinned(*fnd::DateFormatter::parse("2016-03-05 08:07:09", "yyyy-MM-dd HH:mm:ss"));
    app.server.reply("addMessage", {{"result", 1}});
    fill("一", "一");
    send();
    openPost();
    fill("二", "二");
    send();
    const auto sends = app.server.requests("addMessage");
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_NE(sends[0].form.at("unionCheck"), sends[1].form.at("unionCheck"));
}

TEST_F(NoticePost, NothingIsSentWithoutTitleOrTextAndSignInEndsOn99) {
    // With nothing filled in, the title is checked first. Advancing 2.5 s lets each toast go
    // before the next one is read.
    send();
    EXPECT_EQ(toast(), "请填写标题");
    app.advance(2.5);
    // A title of spaces passes the title check and is sent as typed, so only an empty title is
    // refused.
    app.ui.type(post->titleField(), "   ");
    send();
    EXPECT_EQ(toast(), "请填写内容");
    EXPECT_EQ(app.server.count("addMessage"), 0);
    app.advance(2.5);

    app.ui.type(post->textView(), "内容");
    // result 0 with errorCode 99 ends the session: the root becomes the login screen and the msg
    // is not toasted.
    app.server.reply("addMessage", {{"result", 0}, {"errorCode", 99}, {"msg", "过期"}});
    send();
    EXPECT_EQ(app.server.last("addMessage").form.at("title"), "   ");
    EXPECT_EQ(app.rootClassName(), "LoginMainViewController");
    EXPECT_EQ(app.ui.toastText(), std::nullopt);
}

TEST_F(NoticePost, PhotoGridRowsAddTileAndDeletion) {
    const auto picture = gfx::Image::filled({40, 40}, gfx::Color::rgb(0, 0, 1), 1);
    // Tiles are 75 square on an 81-point column step and an 85-point row step from (1, 10). So the
    // add tile, in slot 5, sits at row 1, column 1, and the two rows make the content area 260
    // high.
    post->displayImages(std::vector<gfx::Image>(5, picture));
    EXPECT_EQ(post->contentArea()->frame().height(), 260);
    EXPECT_EQ(post->addTile()->frame(), gfx::Rect(1 + 81, 10 + 85, 75, 75));  // second row, second column
    EXPECT_EQ(post->rangeRow()->frame().y(), post->contentArea()->frame().maxY() + 15);

    // Eight pictures still show the add tile. Three more would make 11, which is cut to nine, and
    // at nine the tile hides.
    post->displayImages(std::vector<gfx::Image>(3, picture));
    EXPECT_FALSE(post->addTile()->isHidden());
    post->displayImages(std::vector<gfx::Image>(3, picture));  // nine at most
    EXPECT_EQ(post->imgDataArr.size(), 9u);
    EXPECT_TRUE(post->addTile()->isHidden());

    // Deleting the first of three moves the others back and re-tags them.
    app.ui.tapBack();
    app.runUntilIdle();
    openPost();
    post->displayImages({gfx::Image::filled({10, 10}, gfx::Color::rgb(1, 0, 0), 1),
                         gfx::Image::filled({20, 20}, gfx::Color::rgb(0, 1, 0), 1),
                         gfx::Image::filled({30, 30}, gfx::Color::rgb(0, 0, 1), 1)});
    // Tapping a picture asks whether to delete it. The remaining tiles then take tags from 250 by
    // position, and the add tile moves to slot 2, at x = 1 + 2 x 81.
    app.ui.tap(post->imgArray[0]);
    ASSERT_TRUE(app.ui.answerAlert("删除"));
    app.advance(0.5);
    ASSERT_EQ(post->imgArray.size(), 2u);
    EXPECT_EQ(post->imgArray[0]->tag(), 250);
    EXPECT_EQ(post->imgArray[1]->tag(), 251);
    EXPECT_EQ(post->imgArray[0]->frame().x(), 1);
    EXPECT_EQ(post->addTile()->frame().x(), 1 + 2 * 81);
    app.ui.tap(post->imgArray[0]);
    ASSERT_TRUE(app.ui.answerAlert("取消"));
    EXPECT_EQ(post->imgDataArr.size(), 2u);

    fill("t", "c");
    app.server.reply("addMessage", {{"result", 1}});
    send();
    // The two remaining pictures go out as files0 and files1, indexed anew, and the first part
    // matches the first remaining picture.
    const auto files = app.server.last("addMessage").files;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "files0");
    EXPECT_EQ(files[1].filename, "100_1_1.png");
    EXPECT_EQ(gfx::Image::fromData(std::vector<uint8_t>(files[0].bytes.begin(), files[0].bytes.end())).pixelWidth(),
              post->imgDataArr[0].pixelWidth());
}

TEST_F(NoticePost, CameraPhotosAndThePickersRemainingRoom) {
    // The sheet's camera entry opens the camera, whose shutter has the same label. The shot
    // becomes the first picture, and the post screen returns.
    dev::Camera::setRearCameraAvailable(true);
    dev::Camera::setSourceImage(gfx::Image::filled({200, 100}, gfx::Color::rgb(1, 1, 0), 1));
    app.ui.tap(post->addTile());
    app.ui.tap("拍照");
    app.runUntilIdle();
    ASSERT_TRUE(app.ui.tap("拍照"));  // the camera's shutter
    app.runUntilIdle();
    EXPECT_EQ(post->imgDataArr.size(), 1u);
    EXPECT_EQ(app.ui.visibleViewController(), post);

    // Seven more make eight of nine, so the picker opened on the album shows 0 chosen of the 1
    // place left.
    post->displayImages(std::vector<gfx::Image>(7, gfx::Image::filled({10, 10}, gfx::Color::rgb(0, 0, 0), 1)));
    notices::photoLibrary(app, {30, 20});
    app.ui.tap(post->addTile());
    app.ui.tap("从手机相册选择");
    app.runUntilIdle();
    app.ui.tap("相机胶卷(2)");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.visibleViewController()->title(), "0 / 1");
}

TEST_F(NoticePost, TheTextViewPlaceholderAndReturnKey) {
    EXPECT_FALSE(post->placeholderLabel()->isHidden());
    app.ui.type(post->textView(), "好");
    EXPECT_TRUE(post->placeholderLabel()->isHidden());
    // A typed return ends editing instead of being inserted.
    app.ui.type(post->textView(), "\n");
    EXPECT_FALSE(post->textView()->isEditing());
    EXPECT_EQ(post->textView()->text(), "好");
    app.ui.clearText(post->textView());
    EXPECT_FALSE(post->placeholderLabel()->isHidden());

    // Deleting the first character of a longer text leaves the rest to read: no placeholder
    // over it. Deleting the last one from the start shows it again.
    app.ui.type(post->textView(), "好的");
    // The cursor moves to the start, then past the first character. So backspace removes that
    // character, and forward delete then removes the last one.
    app.ui.pressKey(ui::EditingKey::Home);
    app.ui.pressKey(ui::EditingKey::Right);
    app.ui.pressKey(ui::EditingKey::Backspace);
    EXPECT_EQ(post->textView()->text(), "的");
    EXPECT_TRUE(post->placeholderLabel()->isHidden());
    app.ui.pressKey(ui::EditingKey::Delete);
    EXPECT_EQ(post->textView()->text(), "");
    EXPECT_FALSE(post->placeholderLabel()->isHidden());
}

}  // namespace
