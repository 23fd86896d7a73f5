#pragma once
// The base of alerts and action sheets: a panel over the whole window with a row of
// buttons; a tap on a button dismisses it and reports the button's index.

#include <functional>

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace ui {

class ModalPanel : public View {
public:
    ModalPanel();
    std::string className() const override { return "ModalPanel"; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t) { title_ = t; }
    size_t numberOfButtons() const { return buttonTitles_.size(); }
    std::string buttonTitleAtIndex(size_t i) const { return i < buttonTitles_.size() ? buttonTitles_[i] : std::string(); }
    // Adds a button; answers its index. The handler (optional) runs when it is chosen.
    size_t addButton(const std::string& title, std::function<void()> handler = nullptr);
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int i) { cancelIndex_ = i; }

    bool isVisible() const { return superviewPointer() != nullptr && !isHidden(); }
    // The panel's button views (for the renderer and the test driver).
    std::shared_ptr<Button> buttonAt(size_t i) const { return i < buttons_.size() ? buttons_[i] : nullptr; }
    // Chooses a button as a tap would: dismisses, then reports the index.
    void dismissWithClickedButtonIndex(int index, bool animated = true);

protected:
    // Shows the panel on the key window (above everything), building its views.
    void showInWindow(const std::shared_ptr<View>& host);
    virtual void buildContent(View& box) = 0;
    virtual void report(int index) = 0;
    std::shared_ptr<View> box_;
    std::vector<std::shared_ptr<Button>> buttons_;

private:
    std::string title_;
    std::vector<std::string> buttonTitles_;
    std::vector<std::function<void()>> handlers_;
    int cancelIndex_ = -1;
};

}  // namespace ui
