/*
 * Tests several app shell views under the harness: the paged title bar SCNavTabBar1Controller and
 * its underline, the wrapping button rows of SCPopView1, the launch guide that opens the login
 * form past its last picture, and LoadMoreCell with an empty FindTableViewController.
 */
#include <gtest/gtest.h>

#include "Classes/AppShell/FindTableViewController.h"
#include "Classes/AppShell/GuideViewController.h"
#include "Classes/AppShell/LoadMoreCell.h"
#include "Classes/AppShell/SCNavTabBar1Controller.h"
#include "Classes/AppShell/SCPopView1.h"
#include "Platform/UI/Screen.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// Creates a plain child screen whose title becomes its label in the title bar.
std::shared_ptr<ui::ViewController> page(const std::string& title) {
    auto child = ui::ViewController::create();
    child->setTitle(title);
    return child;
}

// Records each index passed to itemPressedWithIndex, in call order.
struct RecordingPopDelegate : SCPopViewDelegate {
    std::vector<int> pressed;
    void itemPressedWithIndex(int index) override { pressed.push_back(index); }
};

}  // namespace

TEST(TitleBar, TappingATitleShowsItsPageAndScrollingMovesTheUnderline) {
    AppHarness app;
    const double W = ui::Screen::size().width;
    auto host = ui::ViewController::create();
    app.window()->setRootViewController(host);
    // Three titles fit per row, each W / 3 wide, so the fourth starts a second row at y 42. Pages
    // sit side by side, so page 2 is at x 2W, and the paging view is 108 points shorter than the
    // screen.
    auto pages = SCNavTabBar1Controller::initWithSubViewControllers(
        {page("通知"), page("相册"), page("食谱"), page("考勤")}, host, false);
    app.runUntilIdle();

    auto bar = pages->navTabBar();
    ASSERT_EQ(bar->items().size(), 4u);
    EXPECT_EQ(bar->items()[3]->frame(), (gfx::Rect{{0, 42}, {W / 3, 40}})) << "the fourth title starts a second row";
    EXPECT_EQ(pages->mainView()->contentSize().width, 4 * W);
    EXPECT_EQ(pages->subViewControllers[2]->view()->frame().origin.x, 2 * W);
    EXPECT_EQ(pages->mainView()->frame().size.height, ui::Screen::size().height - 108);

    ASSERT_TRUE(app.ui.tap("食谱"));
    app.runUntilIdle();
    EXPECT_EQ(pages->mainView()->contentOffset().x, 2 * W);
    EXPECT_EQ(bar->currentItemIndex(), 2);

    // A scroll to 1.5W sets linlo to 1.5 and moves the underline to W * 1.5 * 0.333, still at y
    // 42, with current index 1.
    pages->mainView()->setContentOffset({1.5 * W, 0});
    app.advance(0.3);
    EXPECT_EQ(bar->currentItemIndex(), 1);
    EXPECT_FLOAT_EQ(bar->linlo, 1.5f);
    EXPECT_NEAR(bar->underline()->frame().origin.x, W * 1.5 * 0.333, 1e-3);
    EXPECT_EQ(bar->underline()->frame().origin.y, 42);

    // A clear colour given to setNavTabbarColor is replaced by rgb 240, 230, 230.
    pages->setNavTabbarColor(gfx::Color::clear());
    EXPECT_EQ(pages->navTabBarColor, gfx::Color::rgb255(240, 230, 230));
}

// Every button here is wider than a third of the screen, so each one after the first starts a new
// row 44 lower. A lone wide button stays at the origin, and 通知 fits while the wide button after it
// wraps.
TEST(TitleBar, PopViewWrapsOnlyWhenAnotherButtonFollows) {
    AppHarness app;
    const double W = ui::Screen::size().width;
    auto delegate = std::make_shared<RecordingPopDelegate>();
    auto pop = SCPopView1::create({{0, 0}, {W, 200}});
    pop->delegate = delegate;
    const std::string wide(40, 'W');  // each button wider than a third of the screen
    pop->setItemNames({wide, wide, wide});
    const auto& buttons = pop->subviews();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->frame().origin, (gfx::Point{0, 0}));
    EXPECT_EQ(buttons[1]->frame().origin, (gfx::Point{0, 44}));
    EXPECT_EQ(buttons[2]->frame().origin, (gfx::Point{0, 88}));

    auto last = SCPopView1::create({{0, 0}, {W, 200}});
    last->setItemNames({"通知", wide});
    EXPECT_EQ(last->subviews()[1]->frame().origin.y, 44) << "a following button that would overflow starts a row";
    auto single = SCPopView1::create({{0, 0}, {W, 200}});
    single->setItemNames({wide});
    EXPECT_EQ(single->subviews()[0]->frame().origin, (gfx::Point{0, 0}));

    // Tapping the third button reports index 2 to the delegate.
    std::dynamic_pointer_cast<ui::Button>(buttons[2])->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate->pressed, std::vector<int>{2});
}

// Ending a drag more than 20 points past the start of the third picture, at 2W, presents
// LoginMainViewController full screen; 2W + 20 does not.
TEST(LaunchGuide, DraggingPastTheLastPictureOpensTheLoginForm) {
    AppHarness app;
    auto guide = GuideViewController::create();
    app.window()->setRootViewController(guide);
    app.runUntilIdle();
    ASSERT_EQ(guide->guideImages().size(), 3u);
    const double W = ui::Screen::size().width;
    auto scroll = guide->pageScroll();
    scroll->setContentOffset({2 * W + 20, 0});
    guide->scrollViewDidEndDragging(*scroll, false);
    EXPECT_FALSE(guide->presentedViewController()) << "20 points past the end stays";
    scroll->setContentOffset({2 * W + 21, 0});
    guide->scrollViewDidEndDragging(*scroll, false);
    app.advance(0.6);
    ASSERT_TRUE(guide->presentedViewController());
    EXPECT_EQ(guide->presentedViewController()->className(), "LoginMainViewController");
    EXPECT_EQ(guide->presentedViewController()->view()->frame(), ui::Screen::bounds());
}

// LoadMoreCell starts as 更多.... Type 2 shows 更新中..., type 1 shows empty text, and 0 or any other
// value shows 更多.... A 320 by 44 frame puts the label at 160, 5 and the spinner at 230, 10.
TEST(UnopenedViews, LoadMoreCellAndEmptyTableCanBeShown) {
    AppHarness app;
    auto cell = LoadMoreCell::create("more");
    EXPECT_EQ(cell->label()->text(), "更多...");
    const std::pair<int, const char*> types[] = {{2, "更新中..."}, {1, ""}, {0, "更多..."}, {7, "更多..."}};
    for (auto [type, text] : types) {
        cell->setType(type);
        EXPECT_EQ(cell->label()->text(), text);
    }
    cell->setCellFrame({{0, 0}, {320, 44}});
    EXPECT_EQ(cell->label()->frame().origin, (gfx::Point{160, 5}));
    EXPECT_EQ(cell->spinner()->frame().origin, (gfx::Point{230, 10}));

    // Shown as root, the find table has no sections.
    auto empty = FindTableViewController::create();
    app.window()->setRootViewController(empty);
    app.runUntilIdle();
    EXPECT_EQ(empty->tableView()->numberOfSections(), 0);
}
