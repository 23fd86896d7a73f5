#pragma once
// What the class chooser tells its opener when a class is tapped.

#include <cstdint>
#include <string>

class TCChooseClassViewController;

class TCChooseClassViewControllerDelegate {
public:
    virtual ~TCChooseClassViewControllerDelegate() = default;
    virtual void viewControllerWithChooseClassViewController(TCChooseClassViewController& chooser,
                                                             const std::string& claName, int32_t claId) = 0;
};
