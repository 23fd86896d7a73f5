#pragma once
// A paging container: its children's views side by side in a paging scroll view under a bar
// of their titles, whose underline follows the pages. Nothing opens it yet.

#include <memory>
#include <vector>

#include "Classes/AppShell/SCNavTabBar1.h"
#include "Classes/AppShell/SCNavTabBarDelegate.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"

class SCNavTabBar1Controller : public ui::ViewController,
                               public ui::ScrollViewDelegate,
                               public SCNavTabBarDelegate {
public:
    static std::shared_ptr<SCNavTabBar1Controller> initWithShowArrowButton(bool showArrowButton);
    static std::shared_ptr<SCNavTabBar1Controller> initWithSubViewControllers(
        std::vector<std::shared_ptr<ui::ViewController>> subViewControllers);
    static std::shared_ptr<SCNavTabBar1Controller> initWithParentViewController(
        const std::shared_ptr<ui::ViewController>& parent);
    static std::shared_ptr<SCNavTabBar1Controller> initWithSubViewControllers(
        std::vector<std::shared_ptr<ui::ViewController>> subViewControllers,
        const std::shared_ptr<ui::ViewController>& parent, bool showArrowButton);
    std::string className() const override { return "SCNavTabBar1Controller"; }

    std::vector<std::shared_ptr<ui::ViewController>> subViewControllers;
    bool showArrowButton = false;
    bool scrollAnimation = false;
    bool mainViewBounces = false;
    gfx::Color navTabBarColor = gfx::Color::rgb255(240, 230, 230);  // kept, not applied to the bar
    gfx::Color navTabBarLineColor;
    gfx::Image navTabBarArrowImage;

    void addParentController(const std::shared_ptr<ui::ViewController>& parent);
    // A fully transparent black falls back to the default colour.
    void setNavTabbarColor(const gfx::Color& color);

    void itemDidSelectedWithIndex(int index) override;
    void shouldPopNavgationItemMenu(bool pop, double height) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    const std::shared_ptr<SCNavTabBar1>& navTabBar() const { return navTabBar_; }
    const std::shared_ptr<ui::ScrollView>& mainView() const { return mainView_; }
    double currentIndex() const { return currentIndex_; }

protected:
    void viewDidLoad() override;

private:
    std::vector<std::string> titles_;
    std::shared_ptr<SCNavTabBar1> navTabBar_;
    std::shared_ptr<ui::ScrollView> mainView_;
    double currentIndex_ = 1;
};
