/*
 * Builds the signed-in tab bar. When the view loads, it subscribes to a notification that jumps to
 * the second tab. It then adds four screens, each wrapped in its own green navigation controller,
 * and selects the first. The order of the setup calls fixes each tab's index, and tongzhi depends
 * on that order.
 */
#include "Classes/AppShell/MainTabBarController.h"

#include "Classes/AppShell/WXNavigationController.h"
#include "Classes/Kindergarten/KindergartenVController.h"
#include "Classes/Message/MessageContainerViewController.h"
#include "Classes/Personal/PersonalViewController.h"
#include "Classes/SchoolClass/ClassMainViewController.h"

void MainTabBarController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    // The observer captures only a weak pointer, so the subscription does not keep the controller
    // alive. A notification arriving after the controller is gone does nothing. The returned token
    // is kept in tongzhiObserver_.
    std::weak_ptr<MainTabBarController> weak = weakSelf<MainTabBarController>();
    tongzhiObserver_ = fnd::NotificationCenter::defaultCenter().addObserver("TCTongzhi_Message", [weak](const fnd::Notification&) {
        if (auto self = weak.lock()) self->tongzhi();
    });
    // Tabs are appended in call order: 0 home, 1 messages, 2 kindergarten, 3 more. Reordering
    // these calls changes which tab tongzhi selects.
    setUpWithChildTableViewController(ClassMainViewController::create(), "tab_home", "首页", "tab_home_selected");
    setUpWithChildTableViewController(MessageContainerViewController::create(), "tab_mes-1", "消息",
                                      "tab_mes_selected-1");
    setUpWithChildTableViewController(KindergartenVController::create(), "tab_kindergarten", "幼儿园",
                                      "tab_kindergarten_selected");
    setUpWithChildTableViewController(PersonalViewController::create(), "tab_more", "更多", "tab_more_selected");
    setSelectedIndex(0);
}

void MainTabBarController::setUpWithChildTableViewController(const std::shared_ptr<ui::ViewController>& vc,
                                                             const std::string& image, const std::string& title,
                                                             const std::string& selImage) {
    vc->tabBarItem().image = gfx::Image::named(image);
    vc->setTitle(title);
    vc->tabBarItem().selectedImage = gfx::Image::named(selImage);
    // Both colours apply to every tab item, not just this one. Each of the four calls sets the
    // same unselected grey and selected green again.
    ui::TabBarItem::setTitleColorForAllItems(gfx::Color::gray(), false);
    ui::TabBarItem::setTitleColorForAllItems(gfx::Color::rgb(0.132, 0.756, 0.428), true);

    auto nav = WXNavigationController::create(vc);
    nav->navigationBar().setBarTintColor(gfx::Color::rgb255(33, 189, 107));
    nav->navigationBar().setBarStyle(ui::BarStyle::Black);
    addTab(nav);
}

void MainTabBarController::tongzhi() {
    // Index 1 is the messages tab only because viewDidLoad adds that screen second.
    setSelectedIndex(1);
}
