#pragma once
// The window's root while signed in: four tabs, each in its own WXNavigationController.
// "TCTongzhi_Message" selects the messages tab.

#include <memory>
#include <string>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TabBarController.h"

class MainTabBarController : public ui::TabBarController {
public:
    static std::shared_ptr<MainTabBarController> create() { return std::make_shared<MainTabBarController>(); }
    std::string className() const override { return "MainTabBarController"; }

    // Titles the screen (and so its tab and bar), sets its tab images and the tab title
    // colours, wraps it in a new WXNavigationController and adds it as the next tab.
    void setUpWithChildTableViewController(const std::shared_ptr<ui::ViewController>& vc, const std::string& image,
                                           const std::string& title, const std::string& selImage);
    // Selects the messages tab.
    void tongzhi();

protected:
    void viewDidLoad() override;

private:
    fnd::ObserverToken tongzhiObserver_;
};
