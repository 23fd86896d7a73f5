#pragma once
// A screen: a lazily loaded root view, appearance calls in the phone's order, a navigation
// item and a tab bar item, child controllers and modal presentation.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/View.h"

namespace ui {

class NavigationController;
class TabBarController;

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;
    static std::shared_ptr<ViewController> create() { return std::make_shared<ViewController>(); }
    virtual std::string className() const { return "ViewController"; }

    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

    // The root view, loaded on first use (loadView, then viewDidLoad once).
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(const std::shared_ptr<View>& v) { view_ = v; }

    // Appearance. Every will-appear is followed by a did-appear, every will-disappear by a
    // did-disappear; a screen already on screen is not told again.
    bool isOnScreen() const { return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing; }

    const std::string& title() const { return title_; }
    // Also titles the navigation item and the tab item.
    void setTitle(const std::string& t);
    NavigationItem& navigationItem() { return *navigationItem_; }
    std::shared_ptr<NavigationItem> navigationItemPointer() const { return navigationItem_; }
    TabBarItem& tabBarItem() { return tabBarItem_; }
    bool hidesBottomBarWhenPushed = false;
    // Which edges the view extends under the bars (false: it starts below the navigation bar).
    bool extendsUnderBars = true;

    // Containment.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController*) {}
    virtual void didMoveToParentViewController(ViewController*) {}
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Modal presentation over the whole screen. Presenting from a screen inside a container
    // presents from the container (or over what it already presents); the completion runs
    // when the new screen is shown.
    void presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                               std::function<void()> completion = nullptr);
    // Dismisses what this screen presents, or this screen when it presents nothing.
    void dismissViewController(bool animated, std::function<void()> completion = nullptr);
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

    // The child shown now by a container (navigation top, selected tab), if any.
    virtual std::shared_ptr<ViewController> visibleChild() const { return nullptr; }

    // The platform's appearance machinery (containers and the window call these).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // The children that appear and disappear with this controller (all by default;
    // containers answer only the shown one).
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const { return children_; }

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    std::shared_ptr<View> view_;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    TabBarItem tabBarItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    Appearance appearance_ = Appearance::Disappeared;
    bool animatedTransition_ = false;
};

}  // namespace ui
