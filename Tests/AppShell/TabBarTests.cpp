/*
 * Checks the main tab bar built for a signed-in teacher. The bar has four tabs, each a
 * WXNavigationController around a root screen. The tests also cover the TCTongzhi_Message notice
 * that switches to the messages tab, and the back button and swipe that pushed screens get. tabBar
 * and tab find these controllers from the window's root by dynamic cast.
 */
#include <gtest/gtest.h>

#include "Classes/AppShell/MainTabBarController.h"
#include "Classes/AppShell/WXNavigationController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

std::shared_ptr<MainTabBarController> tabBar(AppHarness& app) {
    // Yields null when the root is not a MainTabBarController.
    return std::dynamic_pointer_cast<MainTabBarController>(app.window()->rootViewController());
}

// at() throws on an index past the tabs, and the cast yields null if that tab is not a
// WXNavigationController.
std::shared_ptr<WXNavigationController> tab(AppHarness& app, int index) {
    return std::dynamic_pointer_cast<WXNavigationController>(tabBar(app)->viewControllers().at(index));
}

// A bare screen with its own class name, used only as something to push onto a tab's stack.
class PushedScreen : public ui::ViewController {
public:
    std::string className() const override { return "PushedScreen"; }
};

}  // namespace

TEST(TabBar, FourTabsInTheirNavigationStacks) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    auto bar = tabBar(app);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->viewControllers().size(), 4u);
    struct Tab {
        const char* title;
        const char* root;
        const char* image;
        const char* selected;
    };
    // Each tab's root class, title and normal and selected image names, in tab order.
    const Tab tabs[] = {{"首页", "ClassMainViewController", "tab_home", "tab_home_selected"},
                        {"消息", "MessageContainerViewController", "tab_mes-1", "tab_mes_selected-1"},
                        {"幼儿园", "KindergartenVController", "tab_kindergarten", "tab_kindergarten_selected"},
                        {"更多", "PersonalViewController", "tab_more", "tab_more_selected"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(tabs[i].title);
        auto nav = tab(app, i);
        ASSERT_NE(nav, nullptr);
        auto root = nav->viewControllers().front();
        EXPECT_EQ(root->className(), tabs[i].root);
        EXPECT_EQ(root->title(), tabs[i].title);
        EXPECT_EQ(root->tabBarItem().image.name(), tabs[i].image);
        EXPECT_EQ(root->tabBarItem().selectedImage.name(), tabs[i].selected);
        // Every tab's navigation bar shares the green tint and black style, and no root screen has
        // a left button.
        EXPECT_EQ(nav->navigationBar().barTintColor(), gfx::Color::rgb255(33, 189, 107));
        EXPECT_EQ(nav->navigationBar().barStyle(), ui::BarStyle::Black);
        EXPECT_EQ(root->navigationItem().leftBarButtonItem(), nullptr);
    }
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_TRUE(app.ui.shows("首页"));
    EXPECT_EQ(ui::TabBarItem().titleColor(true), gfx::Color::rgb(0.132, 0.756, 0.428));
}

TEST(TabBar, MessagesNoticeSelectsTheMessagesTabAndKeepsOtherStacks) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    auto pushed = std::make_shared<PushedScreen>();
    // Pushes onto tab 3 and selects it, so the notice below must switch to tab 1 without popping
    // tab 3's stack.
    tab(app, 3)->pushViewController(pushed, false);
    tabBar(app)->setSelectedIndex(3);
    app.runUntilIdle();

    fnd::NotificationCenter::defaultCenter().post("TCTongzhi_Message");
    app.runUntilIdle();
    EXPECT_EQ(tabBar(app)->selectedIndex(), 1);
    EXPECT_EQ(tab(app, 3)->topViewController(), pushed);
}

TEST(TabBar, AGoneTabBarNoLongerFollowsTheMessagesNotice) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    // Holds the old tab bar only weakly. Replacing the root must free it, and a notice posted
    // afterwards must not reach it.
    std::weak_ptr<MainTabBarController> old = tabBar(app);
    app.window()->setRootViewController(ui::ViewController::create());
    app.runUntilIdle();
    EXPECT_TRUE(old.expired());
    fnd::NotificationCenter::defaultCenter().post("TCTongzhi_Message");  // must not reach it
    SUCCEED();
}

TEST(TabBar, PushedScreensGetTheBackButtonAndTheSwipe) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    auto nav = tab(app, 0);
    // A swipe with only the root on the stack does nothing and returns false.
    EXPECT_FALSE(app.ui.swipeBack());  // the root stays
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    auto pushed = std::make_shared<PushedScreen>();
    nav->pushViewController(pushed, true);
    // Lets a second pass so the animated push has finished before its back item is read.
    app.advance(1);
    auto back = pushed->navigationItem().leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    auto button = std::dynamic_pointer_cast<ui::Button>(back->customView);
    ASSERT_NE(button, nullptr);
    // The back button is a 25 by 25 button showing activity_back_image, and tapping it pops back
    // to the root.
    EXPECT_EQ(button->frame().size, (gfx::Size{25, 25}));
    EXPECT_EQ(button->imageForState(ui::ControlState::Normal).name(), "activity_back_image");
    EXPECT_TRUE(app.ui.tapBack());
    app.advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    nav->pushViewController(std::make_shared<PushedScreen>(), true);
    app.advance(1);
    // The swipe pops a pushed screen too, and with only the root left it is refused again.
    EXPECT_TRUE(app.ui.swipeBack());
    app.advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(app.ui.swipeBack());
}
