/*
 * Declares the search bar's delegate protocol and the SearchBar view, which wraps a TextField and
 * a cancel Button. Text, placeholder and first-responder calls are forwarded to the field, so the
 * bar keeps no text state of its own. The bar tint is stored here and also applied as the
 * background colour. The delegate is held weakly and looked up again on each event.
 */
#pragma once
// A search field in a grey bar: typing is reported to the delegate, the keyboard's search
// key runs the search, an optional cancel button ends it.

#include "Platform/UI/Button.h"
#include "Platform/UI/TextField.h"

namespace ui {

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // Only this question has a non-empty default: editing is allowed unless the delegate says no.
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual void textDidChange(SearchBar&, const std::string& /*text*/) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

class SearchBar : public View, public TextFieldDelegate {
public:
    explicit SearchBar(const gfx::Rect& frame = {});
    static std::shared_ptr<SearchBar> create(const gfx::Rect& frame = {});
    std::string className() const override { return "SearchBar"; }

    // Text lives in the field; reading it always answers the field's current contents.
    std::string text() const { return field_->text(); }
    void setText(const std::string& t) { field_->setText(t); }
    std::string placeholder() const { return field_->placeholder(); }
    void setPlaceholder(const std::string& p) { field_->setPlaceholder(p); }
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool s, bool animated = false);
    bool translucent = true;
    const gfx::Color& barTintColor() const { return barTint_; }
    // Sets both the stored tint and the background, so the bar shows the new colour at once.
    void setBarTintColor(const gfx::Color& c) { barTint_ = c; setBackgroundColor(c); }
    std::shared_ptr<TextField> searchField() const { return field_; }
    std::shared_ptr<Button> cancelButton() const { return cancel_; }

    // Empty when no delegate was set or it has been destroyed.
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<SearchBarDelegate>& d) { delegate_ = d; }

    // Focus goes to the inner field, so the keyboard and editing events come from it.
    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }

    void layoutSubviews() override;

    // the field's questions
    bool textFieldShouldBeginEditing(TextField&) override;
    void textFieldDidBeginEditing(TextField&) override;
    void textFieldDidEndEditing(TextField&) override;
    bool textFieldShouldReturn(TextField&) override;

private:
    void attach();
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    bool showsCancel_ = false;
    // Set once the bar is the field's delegate.
    bool attached_ = false;
    gfx::Color barTint_ = gfx::Color::rgb255(201, 201, 206);
    std::weak_ptr<SearchBarDelegate> delegate_;
};

}  // namespace ui
