/*
 * Checks the frame, border, radius and view-tree helpers that work on ui::View, plus the app
 * window helper. The plain geometry tests run without the UI fixture. Tests that need a window, a
 * view controller or the main loop use UITest.
 */
#include <gtest/gtest.h>

#include "Classes/Other/UIView+Extend.h"
#include "Classes/Other/UIView+ViewController.h"
#include "Classes/Other/UIView+ViewGeometry.h"
#include "Classes/Other/UIWindow+Launch.h"
#include "Platform/UI/NavigationController.h"
#include "Tests/UI/UITestFixture.h"

using namespace UIView_ViewGeometry;
using namespace UIView_Extend;

TEST(ViewGeometry, SettersChangeOnePartAndKeepTheRest)
{
    auto view = ui::View::create({10, 20, 100, 44});
    // bottom is y + height, 20 + 44 = 64, and right is x + width, 10 + 100 = 110.
    EXPECT_EQ(bottom(*view), 64);
    EXPECT_EQ(right(*view), 110);
    setTop(*view, 100);
    EXPECT_EQ(view->frame(), gfx::Rect(10, 100, 100, 44));
    setLeft(*view, 5);
    // setBottom moves the view and keeps its height, so y becomes 200 - 44 = 156.
    setBottom(*view, 200);
    EXPECT_EQ(view->frame(), gfx::Rect(5, 156, 100, 44));
    // setRight moves x the same way: 300 - 100 = 200.
    setRight(*view, 300);
    EXPECT_EQ(view->frame(), gfx::Rect(200, 156, 100, 44));
    EXPECT_EQ(bottomLeft(*view), (gfx::Point{200, 200}));
    EXPECT_EQ(topRight(*view), (gfx::Point{300, 156}));
    EXPECT_EQ(bottomRight(*view), (gfx::Point{300, 200}));

    setWidth(*view, 50);
    setHeight(*view, 30);
    setX(*view, 1);
    setY(*view, 2);
    EXPECT_EQ(view->frame(), gfx::Rect(1, 2, 50, 30));
    moveBy(*view, {10, -2});
    EXPECT_EQ(view->frame(), gfx::Rect(11, 0, 50, 30));
    // scaleBy multiplies width and height and leaves the origin in place.
    scaleBy(*view, 2);
    EXPECT_EQ(view->frame(), gfx::Rect(11, 0, 100, 60));
}

TEST(ViewGeometry, FitInSizeKeepsTheAspectRatio)
{
    struct Case {
        gfx::Size size, maximum, fitted;
    };
    // The size shrinks to fit the maximum and keeps its ratio. For 400×400 into 100×200, the
    // height step first scales to 200×200, then the width step scales to 100×100. The origin stays
    // at (7, 8), and a zero size stays zero.
    const Case cases[] = {
        {{100, 50}, {200, 100}, {100, 50}},  // already fits
        {{100, 200}, {300, 100}, {50, 100}},  // too tall
        {{400, 100}, {200, 300}, {200, 50}},  // too wide
        {{400, 400}, {100, 200}, {100, 100}},  // both: height first, then width
        {{200, 50}, {200, 100}, {200, 50}},  // exactly as wide: scaled by 1
        {{0, 0}, {10, 10}, {0, 0}},
    };
    for (const auto& c : cases) {
        auto view = ui::View::create({{7, 8}, c.size});
        fitInSize(*view, c.maximum);
        EXPECT_EQ(view->frame(), gfx::Rect({7, 8}, c.fitted)) << c.size.width << "x" << c.size.height;
    }
}

TEST(ViewExtend, RadiusBordersAndSingleBorders)
{
    auto view = ui::View::create({0, 0, 40, 30});
    // A radius of 0 means half the width, 40 / 2 = 20, and it turns on clipping.
    setRadius(*view, 0);
    EXPECT_EQ(view->cornerRadius(), 20);
    EXPECT_TRUE(view->clipsToBounds());
    setRadius(*view, 5);
    EXPECT_EQ(view->cornerRadius(), 5);
    EXPECT_EQ(radius(*view), 0);

    struct Case {
        int type;
        gfx::Rect frame;
    };
    // Types 0 to 3 put a line of the given width along the top, left, bottom and right edge. The
    // bottom line sits at 30 - 1 = 29, and the right one at x = 40, just outside the bounds.
    const Case cases[] = {
        {0, {0, 0, 40, 1}}, {1, {0, 0, 1, 30}}, {2, {0, 29, 40, 1}}, {3, {40, 0, 1, 30}},
    };
    for (const auto& c : cases) {
        auto line = addSingleBorder(*view, c.type, gfx::Color::gray(), 1);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->frame(), c.frame) << c.type;
        EXPECT_EQ(line->backgroundColor(), gfx::Color::gray());
        EXPECT_EQ(line->superview(), view);
    }
    // Type 4 adds nothing and returns null, so only the four lines are subviews.
    EXPECT_FALSE(addSingleBorder(*view, 4, gfx::Color::gray(), 1));
    EXPECT_EQ(view->subviews().size(), 4u);
}

using ViewCategoriesOnScreen = UITest;

// ViewController walks up the superviews until it reaches a controller's view. The label finds
// screen through cell, and a view outside any controller's tree gives null.
TEST_F(ViewCategoriesOnScreen, OwningViewControllerFollowsTheViewTreeUp)
{
    auto screen = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(screen);
    window()->setRootViewController(navigation);
    window()->makeKeyAndVisible();

    auto cell = ui::View::create();
    auto label = ui::View::create();
    cell->addSubview(label);
    screen->view()->addSubview(cell);
    EXPECT_EQ(UIView_ViewController::ViewController(*label), screen);
    EXPECT_EQ(UIView_ViewController::ViewController(*screen->view()), screen);
    EXPECT_EQ(UIView_ViewController::ViewController(*navigation->view()), navigation);

    auto loose = ui::View::create();
    loose->addSubview(ui::View::create());
    EXPECT_EQ(UIView_ViewController::ViewController(*loose->subviews()[0]), nullptr);
}

TEST_F(ViewCategoriesOnScreen, RemoveViewsWaitsForTheMainLoop)
{
    auto parent = ui::View::create();
    auto a = ui::View::create(), b = ui::View::create();
    addSubviewsWithArray(*parent, {a, b});
    ASSERT_EQ(parent->subviews().size(), 2u);
    EXPECT_EQ(parent->subviews()[1], b);
    // removeViews only schedules the removal on the main loop, so the views stay until the loop
    // runs.
    removeViews({a, b});
    EXPECT_EQ(parent->subviews().size(), 2u);
    loop.runUntilIdle();
    EXPECT_TRUE(parent->subviews().empty());
}

TEST_F(ViewCategoriesOnScreen, AppWindowIsKeyWhiteAndFullScreen)
{
    // The status bar is hidden first so that appWindow can be seen to show it again.
    ui::Application::shared().setStatusBarHidden(true);
    // appWindow makes the window key, sizes it to the screen, paints it white and sets the light
    // status bar style.
    auto window = UIWindow_Launch::appWindow();
    EXPECT_EQ(ui::Application::shared().keyWindow(), window);
    EXPECT_EQ(window->frame(), ui::Screen::bounds());
    EXPECT_EQ(window->backgroundColor(), gfx::Color::whiteColor());
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
}
