/*
 * Checks the view-controller lifecycle through gtest cases built on the ControllerTest fixture.
 * Screen_ appends each lifecycle callback to a log that the fixture owns, as the screen name plus
 * the event. Each test makes screens with screen(), drives pushes, pops, tab switches, presents
 * and root changes, then compares the drained log from take() with the exact expected order.
 * Because take() empties the log, each expectation covers only the calls made since the previous
 * take(). The other cases use the fixture's driver and window() to check the pop gesture, back
 * buttons, the tab bar and navigation delegates.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "UITestFixture.h"

using namespace ui;

namespace {
using Log = std::vector<std::string>;

// Logs every lifecycle call into a log it does not own, so the fixture's log must outlive every
// screen that writes to it.
class Screen_ : public ViewController {
public:
    Screen_(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    static std::shared_ptr<Screen_> make(const std::string& name, Log* log) { return std::make_shared<Screen_>(name, log); }
    // Counts viewDidLoad calls so a test can check that the view was built exactly once.
    int loads = 0;

protected:
    // Logs the load as well as counting it, so order tests see where loading falls between the
    // outgoing screen's willDisappear and its own willAppear.
    void viewDidLoad() override {
        ++loads;
        log_->push_back(name_ + ".load");
    }
    // The animated flag is ignored; only the order of calls is recorded.
    void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + ".didDisappear"); }

private:
    std::string name_;
    Log* log_;
};

class ControllerTest : public UITest {
protected:
    // Filled by every screen made through screen() and emptied by take().
    Log log;
    std::shared_ptr<Screen_> screen(const std::string& name) { return Screen_::make(name, &log); }
    // std::exchange returns the collected entries and leaves log empty, so each take() sees only
    // the events since the previous one.
    Log take() { return std::exchange(log, {}); }
};
}  // namespace

// The view is built on the first view() access rather than at construction, and the second access
// reuses it, so loads stays at 1.
TEST_F(ControllerTest, ViewLoadsLazilyAndOnce) {
    auto a = screen("A");
    EXPECT_FALSE(a->isViewLoaded());
    a->view();
    a->view();
    EXPECT_EQ(a->loads, 1);
}

// Each transition follows one pattern: outgoing willDisappear, incoming load (first time only) and
// willAppear, outgoing didDisappear, incoming didAppear.
TEST_F(ControllerTest, AppearanceOrderAcrossPushPopTabSwitchAndPresent) {
    auto home = screen("Home"), detail = screen("Detail"), other = screen("Other"), modal = screen("Modal");
    auto nav = NavigationController::create(home);
    auto tabs = TabBarController::create();
    tabs->setViewControllers({nav, other});
    window()->setRootViewController(tabs);
    // Only the visible leaf, Home, loads and appears; Other sits in the unselected tab and logs
    // nothing until it is selected.
    EXPECT_EQ(take(), (Log{"Home.load", "Home.willAppear", "Home.didAppear"}));

    nav->pushViewController(detail, true);
    EXPECT_EQ(take(), (Log{"Home.willDisappear", "Detail.load", "Detail.willAppear", "Home.didDisappear",
                           "Detail.didAppear"}));

    tabs->setSelectedIndex(1);
    EXPECT_EQ(take(), (Log{"Detail.willDisappear", "Other.load", "Other.willAppear", "Detail.didDisappear",
                           "Other.didAppear"}));
    // Coming back to tab 0 shows Detail again with no load entry, because its view stays loaded.
    tabs->setSelectedIndex(0);
    EXPECT_EQ(take(), (Log{"Other.willDisappear", "Detail.willAppear", "Other.didDisappear", "Detail.didAppear"}));

    bool presented = false;
    // The completion has already run when the call returns, even with animation on, as the next
    // check shows.
    detail->presentViewController(modal, true, [&] { presented = true; });
    EXPECT_TRUE(presented);
    EXPECT_EQ(take(), (Log{"Detail.willDisappear", "Modal.load", "Modal.willAppear", "Detail.didDisappear",
                           "Modal.didAppear"}));
    EXPECT_EQ(modal->presentingViewController(), tabs);  // presented from the root container
    // The visible controller follows the presented modal rather than the selected tab's top
    // screen.
    EXPECT_EQ(driver.visibleViewController(), modal);

    bool dismissed = false;
    // Dismissal mirrors presentation: Detail appears again without reloading.
    modal->dismissViewController(true, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(take(), (Log{"Modal.willDisappear", "Detail.willAppear", "Modal.didDisappear", "Detail.didAppear"}));
    EXPECT_EQ(tabs->presentedViewController(), nullptr);

    // Pop returns the removed controller and detaches it from the stack, which the
    // parentViewController check confirms.
    auto popped = nav->popViewController(true);
    EXPECT_EQ(popped, detail);
    EXPECT_EQ(take(), (Log{"Detail.willDisappear", "Home.willAppear", "Detail.didDisappear", "Home.didAppear"}));
    EXPECT_EQ(detail->parentViewController(), nullptr);
}

// Pushes made while the stack is outside any window send no callbacks and load no views.
TEST_F(ControllerTest, ScreensOffScreenAreNotToldAndPopToRootTellsOnlyTheEnds) {
    auto a = screen("A"), b = screen("B"), c = screen("C");
    auto nav = NavigationController::create(a);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    EXPECT_TRUE(take().empty());  // not in a window yet
    window()->setRootViewController(nav);
    // Only the top screen C loads when the stack enters the window; A and B stay unloaded.
    EXPECT_EQ(take(), (Log{"C.load", "C.willAppear", "C.didAppear"}));
    // The removed controllers come back in stack order, B then C. B was never shown and logs
    // nothing, while A loads here for the first time.
    auto popped = nav->popToRootViewController(false);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{b, c}));
    EXPECT_EQ(take(), (Log{"C.willDisappear", "A.load", "A.willAppear", "C.didDisappear", "A.didAppear"}));
    // With only the root left, pop removes nothing and returns null.
    EXPECT_EQ(nav->popViewController(false), nullptr);  // the root stays
}

// Stack arithmetic: popping a,b,c,d to b removes c and d (2); after pushing c, popping to index 0
// removes b and c (2); setViewControllers replaces the stack and sets d's navigation controller;
// an unknown target pops nothing.
TEST_F(ControllerTest, PopToControllerAndIndexAndSetStack) {
    auto a = screen("A"), b = screen("B"), c = screen("C"), d = screen("D");
    auto nav = NavigationController::create(a);
    for (auto& vc : {b, c, d}) nav->pushViewController(vc, false);
    EXPECT_EQ(nav->popToViewController(b, false).size(), 2u);
    EXPECT_EQ(nav->topViewController(), b);
    nav->pushViewController(c, false);
    EXPECT_EQ(nav->popToIndex(0, false).size(), 2u);
    nav->setViewControllers({a, d}, false);
    EXPECT_EQ(nav->topViewController(), d);
    EXPECT_EQ(d->navigationController(), nav);
    EXPECT_EQ(nav->popToViewController(screen("stranger"), false).size(), 0u);
}

// The test drops its own references before replacing the root, so the expired checks show the
// window held the last references to the old root and its modal and released them.
TEST_F(ControllerTest, ReplacingTheRootTellsBothAndDropsThePresentedScreen) {
    auto a = screen("A"), modal = screen("M"), b = screen("B");
    window()->setRootViewController(a);
    a->presentViewController(modal, false);
    // Discards the setup events so the next expectation covers only the replacement.
    take();
    std::weak_ptr<ViewController> weakModal = modal;
    std::weak_ptr<ViewController> weakA = a;
    a.reset();
    modal.reset();
    window()->setRootViewController(b);
    // Only M logs a disappearance because it was the visible screen; A, covered by the modal, gets
    // no callbacks.
    EXPECT_EQ(take(), (Log{"M.willDisappear", "B.load", "B.willAppear", "M.didDisappear", "B.didAppear"}));
    EXPECT_TRUE(weakA.expired());
    EXPECT_TRUE(weakModal.expired());
    EXPECT_EQ(driver.visibleViewController(), b);
}

namespace {
// Records each controller the navigation controller reports as shown, by raw pointer; the pointers
// are only compared and never dereferenced.
struct ShownRecorder : NavigationControllerDelegate {
    std::vector<ViewController*> shown;
    void didShowViewController(NavigationController&, ViewController& vc, bool) override { shown.push_back(&vc); }
};
}  // namespace

TEST_F(ControllerTest, PopGestureIsRefusedAtTheRootAndOverCustomBackButtons) {
    auto root = screen("Root"), pushed = screen("Pushed");
    auto nav = NavigationController::create(root);
    window()->setRootViewController(nav);
    EXPECT_FALSE(driver.swipeBack());  // root: refused by the gesture's own delegate

    nav->pushViewController(pushed, false);
    auto custom = Button::create({0, 0, 25, 25});
    pushed->navigationItem().setLeftBarButtonItem(BarButtonItem::withCustomView(custom));
    EXPECT_FALSE(driver.swipeBack());  // a custom back button switches the swipe off

    // the app's stack clears the delegate below the root and gives it back at the root
    auto gesture = nav->interactivePopGestureRecognizer();
    auto original = gesture->delegate();
    ASSERT_NE(original, nullptr);
    // With the delegate cleared, neither refusal applies, so the swipe pops even while the custom
    // left item is showing.
    gesture->setDelegate({});
    EXPECT_TRUE(driver.swipeBack());
    EXPECT_EQ(nav->topViewController(), root);
    // Restoring the delegate brings back the refusal at the root, so the stack stays at one
    // controller.
    gesture->setDelegate(original);
    EXPECT_FALSE(driver.swipeBack());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ControllerTest, DelegateIsToldWhichScreenWasShown) {
    auto root = screen("Root"), pushed = screen("Pushed");
    auto nav = NavigationController::create(root);
    auto recorder = std::make_shared<ShownRecorder>();
    nav->setDelegate(recorder);
    window()->setRootViewController(nav);
    nav->pushViewController(pushed, true);
    nav->popViewController(true);
    EXPECT_EQ(recorder->shown, (std::vector<ViewController*>{pushed.get(), root.get()}));
    recorder.reset();  // a delegate that is gone is not called
    // After the recorder is released, the push must still complete normally.
    nav->pushViewController(pushed, true);
    EXPECT_EQ(nav->topViewController(), pushed);
}

TEST_F(ControllerTest, BackButtonOnPushedScreensAndTitleInTheBar) {
    auto root = screen("Root"), pushed = screen("Pushed");
    root->setTitle("首页");
    pushed->setTitle("详情");
    auto nav = NavigationController::create(root);
    window()->setRootViewController(nav);
    EXPECT_TRUE(driver.shows("首页"));
    // At the root there is no back button to tap, so tapBack reports false.
    EXPECT_FALSE(driver.tapBack());
    nav->pushViewController(pushed, true);
    EXPECT_TRUE(driver.shows("详情"));
    // The pushed screen gets a back button, and tapping it pops to the root.
    EXPECT_TRUE(driver.tapBack());
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(ControllerTest, TabBarHidesForPushedScreensThatAskAndTitlesTakeStateColours) {
    auto home = screen("Home"), pushed = screen("Pushed"), messages = screen("Messages");
    home->setTitle("首页");
    messages->setTitle("消息");
    messages->tabBarItem().image = gfx::Image::filled({25, 25}, gfx::Color::gray());
    messages->tabBarItem().selectedImage = gfx::Image::filled({25, 25}, gfx::Color::green());
    // Sets one shared title colour per state: false for normal items, true for the selected one.
    TabBarItem::setTitleColorForAllItems(gfx::Color::gray(), false);
    TabBarItem::setTitleColorForAllItems(gfx::Color::rgb(0.132, 0.756, 0.428), true);
    auto homeNav = NavigationController::create(home);
    auto tabs = TabBarController::create();
    tabs->setViewControllers({homeNav, NavigationController::create(messages)});
    window()->setRootViewController(tabs);

    auto& bar = tabs->tabBar();
    // Tab 0 is selected after setup, so its button takes the selected colour and tab 1 the normal
    // gray.
    EXPECT_EQ(bar.buttonAt(0)->titleLabel()->textColor(), gfx::Color::rgb(0.132, 0.756, 0.428));
    EXPECT_EQ(bar.buttonAt(1)->titleLabel()->textColor(), gfx::Color::gray());

    // While a screen asking for this is on top, the tab bar and its buttons are hidden; popping it
    // shows the bar again.
    pushed->hidesBottomBarWhenPushed = true;
    homeNav->pushViewController(pushed, true);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_FALSE(driver.shows("消息"));
    homeNav->popViewController(true);
    EXPECT_FALSE(bar.isHidden());

    ASSERT_TRUE(driver.tap("消息"));  // the tab's button
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(driver.visibleViewController(), messages);
    // Selecting the tab swaps its button image for the item's selectedImage.
    EXPECT_TRUE(bar.buttonAt(1)->imageView()->image().sameAs(messages->tabBarItem().selectedImage));
}

namespace {
// A screen that puts its own back button in the bar when its view loads.
class OwnBackScreen : public ViewController {
public:
    // Created together with the screen, before any load, so the test can check where it ends up in
    // the view tree.
    std::shared_ptr<Button> back = Button::create({0, 0, 25, 25});

protected:
    // Sets the left item during the load, which happens before the push or inside it depending on
    // the case.
    void viewDidLoad() override { navigationItem().setLeftBarButtonItem(BarButtonItem::withCustomView(back)); }
};
}  // namespace

// Crosses two conditions: whether the view loads before the push, and whether the stack is already
// in a window. In every case the custom left item must replace the default back button and sit
// visibly in the bar.
TEST_F(ControllerTest, OwnLeftItemShowsWhetherTheViewLoadedBeforeOrDuringThePush) {
    struct Case {
        const char* name;
        bool loadFirst;
        bool navOnScreen;
    };
    for (auto c : {Case{"loaded before, nav on screen", true, true}, Case{"loaded before, nav off screen", true, false},
                   Case{"loaded by the push", false, true}, Case{"loaded by the push, nav off screen", false, false}}) {
        SCOPED_TRACE(c.name);
        // Resets the shared application so each case starts from fresh window state.
        Application::shared().resetForTesting();
        auto root = screen("Root");
        root->setTitle("首页");
        auto nav = NavigationController::create(root);
        if (c.navOnScreen) window()->setRootViewController(nav);
        auto own = std::make_shared<OwnBackScreen>();
        if (c.loadFirst) own->view();
        nav->pushViewController(own, false);
        // In the off-screen cases the stack reaches the window only after the push.
        if (!c.navOnScreen) window()->setRootViewController(nav);
        // Forces layout so the bar's subviews reflect the top item before they are checked.
        window()->layoutIfNeeded();
        auto& bar = nav->navigationBar();
        EXPECT_EQ(bar.backButton(), nullptr);
        EXPECT_EQ(own->back->superviewPointer(), &bar);
        EXPECT_TRUE(own->back->isVisibleInTree());
    }
}
