#pragma once
// An alert over the window: title, message, buttons (the cancel button first), optionally
// text fields; its delegate is told the index of the chosen button.

#include "Platform/UI/ModalPanel.h"
#include "Platform/UI/TextField.h"

namespace ui {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, int /*index*/) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, int /*index*/) {}
};

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class AlertView : public ModalPanel {
public:
    AlertView(const std::string& title, const std::string& message, const std::string& cancelButtonTitle,
              const std::vector<std::string>& otherButtonTitles);
    static std::shared_ptr<AlertView> create(const std::string& title, const std::string& message,
                                             const std::string& cancelButtonTitle,
                                             const std::vector<std::string>& otherButtonTitles = {});
    std::string className() const override { return "AlertView"; }

    const std::string& message() const { return message_; }
    void setMessage(const std::string& m) { message_ = m; }
    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle s);
    std::shared_ptr<TextField> textFieldAtIndex(size_t i) const { return i < fields_.size() ? fields_[i] : nullptr; }

    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<AlertViewDelegate>& d) { delegate_ = d; }

    // Shows the alert on the key window.
    void show();
    // The alert currently shown on top of the key window, if any.
    static std::shared_ptr<AlertView> visibleAlert();

protected:
    void buildContent(View& box) override;
    void report(int index) override;

private:
    std::string message_;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<std::shared_ptr<TextField>> fields_;
    std::weak_ptr<AlertViewDelegate> delegate_;
};

}  // namespace ui
