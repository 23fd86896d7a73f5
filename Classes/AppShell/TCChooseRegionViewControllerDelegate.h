#pragma once
// What the kindergarten chooser tells the screen that opened it when a kindergarten is tapped.

#include <cstdint>
#include <string>

class TCChooseRegionViewController;

class TCChooseRegionViewControllerDelegate {
public:
    virtual ~TCChooseRegionViewControllerDelegate() = default;
    virtual void viewControllerWithRegionViewController(TCChooseRegionViewController&, int32_t /*schoolId*/,
                                                        const std::string& /*scoolName*/) {}
    virtual void getSchoolInfo(int32_t /*schProvinceId*/) {}
};
