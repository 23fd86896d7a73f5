#pragma once
// Screens side by side behind a tab bar; one is shown at a time.

#include "Platform/UI/TabBar.h"
#include "Platform/UI/ViewController.h"

namespace ui {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;
    static std::shared_ptr<TabBarController> create() { return std::make_shared<TabBarController>(); }
    std::string className() const override { return "TabBarController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    void addTab(const std::shared_ptr<ViewController>& vc);
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;

    TabBar& tabBar() { return *bar_; }
    // Hides the bar while the selected navigation stack shows a screen that asks for it.
    void updateTabBarVisibility();
    // Rebuilds the bar's buttons from the tab items (after a tab item changed).
    void refreshTabBar();

    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<TabBarControllerDelegate>& d) { delegate_ = d; }

    std::shared_ptr<ViewController> visibleChild() const override { return selectedViewController(); }

protected:
    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

private:
    void layoutContainer();
    void select(int index, bool fromBar);

    std::vector<std::shared_ptr<ViewController>> tabs_;
    int selected_ = -1;
    std::shared_ptr<TabBar> bar_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace ui
