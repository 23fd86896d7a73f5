#pragma once
// "班级选择": the classes the user may work on, as tags. A manager first picks a kindergarten
// (the kindergarten chooser opens by itself until one was picked under this chooser's key);
// an administrator sees the classes of "schoolId", a teacher those of "teacherId". Every
// successful list rewrites "classfile.txt" and "permission.data"; the tags come from the
// first, a tapped tag's record from the second, by position.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/TCChooseRegionViewControllerDelegate.h"
#include "Classes/SchoolClass/TCChooseClassViewControllerDelegate.h"
#include "Classes/AppShell/TCTagListView.h"
#include "Platform/UI/ViewController.h"

class TCChooseClassViewController : public ui::ViewController, public TCChooseRegionViewControllerDelegate {
public:
    // The tag list starts below the navigation bar.
    static std::shared_ptr<TCChooseClassViewController> create() {
        auto vc = std::make_shared<TCChooseClassViewController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    // `content` "1" marks a manager; `separate` picks the key set ("TCTag" when non-zero).
    static std::shared_ptr<TCChooseClassViewController> initWithContent(std::optional<std::string> content,
                                                                        int32_t separate);
    std::string className() const override { return "TCChooseClassViewController"; }

    void setDelegate(const std::weak_ptr<TCChooseClassViewControllerDelegate>& d) { delegate_ = d; }

    void viewControllerWithRegionViewController(TCChooseRegionViewController&, int32_t schoolId,
                                                const std::string& scoolName) override;
    // The manager's "选园所".
    void rightBtnCliock();

    // The tag list on the screen (owned by the screen's view).
    std::shared_ptr<TCTagListView> tagListView() const { return tagListView_.lock(); }

protected:
    void viewDidLoad() override;

private:
    std::string tagKey() const { return separate_ != 0 ? "TCTag" : "separateTCTag"; }
    void openRegionChooser(bool withContent);
    void requestClassList(const std::string& idField, int64_t id);
    void showClassList(const nlohmann::json& reply);
    void reloadTags();
    void tagTapped(int64_t index);

    std::optional<std::string> stringID_;
    int32_t separate_ = 0;
    std::weak_ptr<TCChooseClassViewControllerDelegate> delegate_;
    std::weak_ptr<TCTagListView> tagListView_;
};
