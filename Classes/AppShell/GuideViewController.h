#pragma once
// The launch guide: three full-screen pictures to page through; the button on them, or
// dragging past the last one, opens the login form. Nothing opens it yet.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Button.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"

class GuideViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<GuideViewController> create() { return std::make_shared<GuideViewController>(); }
    std::string className() const override { return "GuideViewController"; }

    void loginAction(ui::Button& button);
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    const std::vector<std::string>& guideImages() const { return _guideImages; }
    const std::shared_ptr<ui::ScrollView>& pageScroll() const { return pageScroll_; }

protected:
    void viewDidLoad() override;

private:
    void openLogin();

    std::vector<std::string> _guideImages;
    std::shared_ptr<ui::ScrollView> pageScroll_;
};
