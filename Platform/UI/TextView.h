#pragma once
// A multi-line text view. Typing goes through the delegate's question first.

#include "Platform/Graphics/Font.h"
#include "Platform/UI/AttributedText.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextAlignment.h"
#include "Platform/UI/TextRange.h"

namespace ui {

class TextView;

class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    virtual bool shouldChangeTextInRange(TextView&, TextRange, const std::string& /*replacement*/) { return true; }
    virtual void textViewDidChange(TextView&) {}
};

class TextView : public ScrollView {
public:
    explicit TextView(const gfx::Rect& frame = {});
    static std::shared_ptr<TextView> create(const gfx::Rect& frame = {});
    std::string className() const override { return "TextView"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& t);  // no delegate question, no change call
    const AttributedText& attributedText() const { return attributed_; }
    void setAttributedText(const AttributedText& t);
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& f);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    bool isEditable() const { return editable_; }
    void setEditable(bool e) { editable_ = e; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool s) { selectable_ = s; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType k) { keyboardType_ = k; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType r) { returnKeyType_ = r; }
    const gfx::EdgeInsets& textContainerInset() const { return containerInset_; }
    void setTextContainerInset(const gfx::EdgeInsets& e) { containerInset_ = e; }

    // Shown instead of the keyboard while editing (an emoji or "more" panel); null = keyboard.
    std::shared_ptr<View> inputView() const { return inputView_; }
    void setInputView(const std::shared_ptr<View>& v) { inputView_ = v; }
    // Shows the input view set now (the keyboard host docks it while this view edits).
    void reloadInputViews();
    int inputViewReloadCount() const { return inputReloads_; }

    std::shared_ptr<TextViewDelegate> textDelegate() const { return textDelegate_.lock(); }
    void setDelegate(const std::weak_ptr<TextViewDelegate>& d);

    bool isEditing() const { return isFirstResponder(); }
    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The keyboard; the return key types "\n". Each answers whether the text changed.
    bool insertText(const std::string& s);
    bool deleteBackward();
    bool replaceRange(TextRange range, const std::string& replacement);

    // The size the text needs at the view's width (with the container insets).
    gfx::Size textContentSize() const;

    bool handleTap(gfx::Point p) override;  // begins editing, or goes on editing
    bool handlesTapsBesideRecognizers() const override { return true; }
    std::vector<std::string> searchableTexts() const override { return {text_}; }

private:
    void updateContentSize();
    std::string text_;
    AttributedText attributed_;
    gfx::Font font_ = gfx::Font::system(12);
    gfx::Color textColor_ = gfx::Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    bool selectable_ = true;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    gfx::EdgeInsets containerInset_{8, 0, 8, 0};
    std::shared_ptr<View> inputView_;
    int inputReloads_ = 0;
    std::weak_ptr<TextViewDelegate> textDelegate_;
};

}  // namespace ui
