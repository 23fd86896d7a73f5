// The readers of a new class message: the range screen opened from the post screen.

#include <gtest/gtest.h>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Notice/AddMessageViewController.h"
#include "Classes/Notice/FMDataBase.h"
#include "Classes/Notice/RangeViewController.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Platform/UI/NavigationController.h"
#include "Tests/Notice/NoticeTestSupport.h"

namespace {

using support::ScriptedReply;

// Exercises the reader chooser reached from the post screen. The fixture signs in with class 12,
// opens an empty class list and then the post screen. open() serves a roster reply before tapping
// the range row, so RangeViewController loads it. Selections are read back from DataManager's
// shared rangeArr and from the mark image of each table row. marks() takes that image from the
// first subview of each cell's content view. Because rangeArr is shared, a choice survives leaving
// and reopening the chooser.
struct NoticeRange : ::testing::Test {
    AppHarness app;
    std::shared_ptr<RangeViewController> range;

    void SetUp() override {
        notices::signInWithClass(app);
        app.server.reply("queryMessageList", notices::page({}));
        auto list = notices::openList(app);
        ASSERT_TRUE(list);
        app.ui.tap(list->navigationItem().rightBarButtonItem()->customView);
        app.runUntilIdle();
    }
    void TearDown() override { FMDataBase::close(); }

    // The roster is served before the tap because the screen asks for queryStudentList as it
    // opens. The button parameter lets a test reopen the screen through the chosen-readers label.
    void open(const nlohmann::json& pupils, const std::string& button = "班级公开>") {
        app.server.reply("queryStudentList", pupils);
        app.ui.tap(button);
        app.runUntilIdle();
        range = std::dynamic_pointer_cast<RangeViewController>(app.ui.visibleViewController());
        ASSERT_TRUE(range);
    }
    // The mark picture of each row ("" for none).
    std::vector<std::string> marks() {
        // Lays the window out first so the table's cells are current before they are read.
        app.ui.layout();
        std::vector<std::string> out;
        for (int row = 0; row < range->numberOfRowsInSection(*range->tableView(), 0); ++row) {
            auto cell = range->tableView()->cellForRowAtIndexPath({0, row});
            // A missing cell, or a first subview that is no image view, gives "?", which matches
            // no expected mark.
            auto mark = cell ? std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->subviews().front()) : nullptr;
            out.push_back(mark ? mark->image().name() : "?");
        }
        return out;
    }
    // Returned by reference, so it reflects the screen's edits to the shared list.
    static std::vector<std::string>& readers() { return DataManager::sharedManager().rangeArr; }
};

// Numeric ids mixed with one given as text; every reader id must come out as text.
const nlohmann::json kPupils = {{"result", 1},
                                {"returnResult",
                                 {{{"stuId", 12}, {"stuName", "王子涵"}},
                                  {{"stuId", "40"}, {"stuName", "李怡"}},
                                  {{"stuId", 7}, {"stuName", "张然"}}}}};

TEST_F(NoticeRange, EveryTapEditsTheReadersAndTheMarksFollow) {
    nlohmann::json pupils = kPupils;
    pupils["returnResult"].push_back({{"stuName", "无学号"}});  // a pupil without an id has no box
    open(pupils);
    const auto request = app.server.last("queryStudentList");
    EXPECT_EQ(request.form.names(), (std::vector<std::string>{"accountId", "accountToken", "classId"}));
    EXPECT_EQ(request.form.at("classId"), "12");
    EXPECT_TRUE(app.ui.shows("权限限制"));

    const std::string radio = "permision_radio_selected", on = "permision_check_selected",
                      off = "permision_check_noselected";
    struct Step {
        const char* tap;
        std::vector<std::string> readers;
        std::vector<std::string> marks;
    };
    // Rows are whole class, chosen readers, then one per pupil, and the pupil without an id has an
    // empty mark. Tapping the chosen-readers row or the id-less pupil changes nothing. Readers
    // keep tap order. Removing the last reader falls back to whole class, and the whole-class row
    // clears them all.
    const std::vector<Step> steps = {
        {nullptr, {}, {radio, "", off, off, off, ""}},
        {"张然", {"7"}, {"", radio, off, off, on, ""}},
        {"张然", {}, {radio, "", off, off, off, ""}},
        {"指定学员可见", {}, {radio, "", off, off, off, ""}},
        {"无学号", {}, {radio, "", off, off, off, ""}},
        {"王子涵", {"12"}, {"", radio, on, off, off, ""}},
        {"李怡", {"12", "40"}, {"", radio, on, on, off, ""}},
        {"王子涵", {"40"}, {"", radio, off, on, off, ""}},
        {"张然", {"40", "7"}, {"", radio, off, on, on, ""}},
        {"全班可见", {}, {radio, "", off, off, off, ""}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tap ? step.tap : "(start)");
        if (step.tap) {
            ASSERT_TRUE(app.ui.tap(step.tap));
        }
        app.runUntilIdle();
        EXPECT_EQ(readers(), step.readers);
        EXPECT_EQ(marks(), step.marks);
    }

    // The choice outlives the screen: back on the post screen and in again.
    app.ui.tap("李怡");
    app.ui.tapBack();
    app.runUntilIdle();
    EXPECT_TRUE(app.ui.shows("指定人可见>"));
    // Reopened through the chosen-readers label, the screen marks the reader kept in rangeArr.
    open(pupils, "指定人可见>");
    EXPECT_EQ(marks(), (std::vector<std::string>{"", radio, off, on, off, ""}));
}

TEST_F(NoticeRange, WithoutPupilsOnlyTheTwoRowsRemain) {
    struct Case {
        const char* what;
        std::function<void(AppHarness&)> prepare;
        const char* toast;
    };
    // A refusal toasts its msg. A server error and a lost network toast fixed texts, and a null
    // list toasts nothing. In every case only the two choice rows remain.
    const std::vector<Case> cases = {
        {"refused", [](AppHarness& a) { a.server.reply("queryStudentList", {{"result", 0}, {"msg", "班级不存在"}}); },
         "班级不存在"},
        {"failed", [](AppHarness& a) { a.server.reply("queryStudentList", ScriptedReply::status(500)); }, "获取班级信息失败"},
        {"no list", [](AppHarness& a) { a.server.reply("queryStudentList", {{"result", 1}, {"returnResult", nullptr}}); },
         ""},
        {"offline", [](AppHarness&) { net::NetworkMonitor::shared().setType(net::NetworkType::None); }, "无网络连接"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int asked = app.server.count("queryStudentList");
        c.prepare(app);
        app.ui.tap("班级公开>");
        app.runUntilIdle();
        range = std::dynamic_pointer_cast<RangeViewController>(app.ui.visibleViewController());
        ASSERT_TRUE(range);
        EXPECT_EQ(app.ui.toastText().value_or(""), c.toast);
        EXPECT_EQ(range->numberOfRowsInSection(*range->tableView(), 0), 2);
        // Offline, no roster request is made at all.
        EXPECT_EQ(app.server.count("queryStudentList"), asked + (std::string(c.what) == "offline" ? 0 : 1));
        app.advance(2);  // the toast over the window goes
        // Back to the post screen, so the next case opens the range screen afresh. The offline
        // case comes last because it leaves the network off.
        app.ui.tapBack();
        app.runUntilIdle();
    }
}

}  // namespace
