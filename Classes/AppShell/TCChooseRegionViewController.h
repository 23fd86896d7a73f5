#pragma once
// Placeholder until the kindergarten chooser is built with its own issue: keeps what its
// openers give it and can hand a choice to its delegate.

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/AppShell/TCChooseRegionViewControllerDelegate.h"
#include "Platform/UI/ViewController.h"

class TCChooseRegionViewController : public ui::ViewController {
public:
    static std::shared_ptr<TCChooseRegionViewController> create() { return initWithContent(0); }
    static std::shared_ptr<TCChooseRegionViewController> initWithContent(int separate) {
        auto vc = std::make_shared<TCChooseRegionViewController>();
        vc->separate = separate;
        return vc;
    }
    std::string className() const override { return "TCChooseRegionViewController"; }

    void setA(int layoutFlag) { a = layoutFlag; }
    void setDelegate(const std::weak_ptr<TCChooseRegionViewControllerDelegate>& d) { delegate = d; }

    // Tells the delegate the kindergarten, as a tap on its row does, and closes.
    void choose(int32_t schoolId, const std::string& schoolName, int32_t provinceId);

    int separate = 0;
    int a = 0;
    std::weak_ptr<TCChooseRegionViewControllerDelegate> delegate;

protected:
    void viewDidLoad() override;
};
