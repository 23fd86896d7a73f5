#pragma once
// A sheet of choices from the bottom of the screen: title, buttons, the cancel button last;
// its delegate is told the index of the chosen button (in the order they were given:
// the destructive button, the others, then cancel).

#include "Platform/UI/ModalPanel.h"

namespace ui {

class ActionSheet;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, int /*index*/) {}
};

class ActionSheet : public ModalPanel {
public:
    ActionSheet(const std::string& title, const std::string& cancelButtonTitle,
                const std::string& destructiveButtonTitle, const std::vector<std::string>& otherButtonTitles);
    static std::shared_ptr<ActionSheet> create(const std::string& title, const std::string& cancelButtonTitle,
                                               const std::string& destructiveButtonTitle,
                                               const std::vector<std::string>& otherButtonTitles = {});
    std::string className() const override { return "ActionSheet"; }

    int destructiveButtonIndex() const { return destructiveIndex_; }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ActionSheetDelegate>& d) { delegate_ = d; }

    // Shows the sheet over the whole window that `view` is in (the key window when none).
    void showInView(const std::shared_ptr<View>& view);

protected:
    void buildContent(View& box) override;
    void report(int index) override;

private:
    int destructiveIndex_ = -1;
    std::weak_ptr<ActionSheetDelegate> delegate_;
};

}  // namespace ui
