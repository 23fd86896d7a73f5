#pragma once
// A one-line text field. Typing goes through the delegate's question first, as on the phone.

#include "Platform/Graphics/Font.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TextAlignment.h"
#include "Platform/UI/TextRange.h"

namespace ui {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool shouldChangeCharacters(TextField&, TextRange, const std::string& /*replacement*/) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

class TextField : public Control {
public:
    explicit TextField(const gfx::Rect& frame = {});
    static std::shared_ptr<TextField> create(const gfx::Rect& frame = {});
    std::string className() const override { return "TextField"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& t) { text_ = t; }  // no delegate question, no event
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& p) { placeholder_ = p; }
    const gfx::Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const gfx::Color& c) { placeholderColor_ = c; }
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& f) { font_ = f; }
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    TextFieldBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextFieldBorderStyle s) { borderStyle_ = s; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool s) { secure_ = s; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType k) { keyboardType_ = k; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType r) { returnKeyType_ = r; }
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode m) { clearButtonMode_ = m; }
    bool clearsOnBeginEditing = false;
    bool enablesReturnKeyAutomatically = false;

    std::shared_ptr<View> leftView() const { return leftView_; }
    void setLeftView(const std::shared_ptr<View>& v);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode m) { leftViewMode_ = m; }
    std::shared_ptr<View> rightView() const { return rightView_; }
    void setRightView(const std::shared_ptr<View>& v);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode m) { rightViewMode_ = m; }
    // Shown instead of the keyboard while editing (a date picker).
    std::shared_ptr<View> inputView() const { return inputView_; }
    void setInputView(const std::shared_ptr<View>& v) { inputView_ = v; }
    std::shared_ptr<View> inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(const std::shared_ptr<View>& v) { inputAccessoryView_ = v; }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<TextFieldDelegate>& d) { delegate_ = d; }

    bool isEditing() const { return isFirstResponder(); }
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The keyboard. Each answers whether the text changed; the delegate may refuse.
    bool insertText(const std::string& s);  // at the end of the text (where the caret is)
    bool deleteBackward();
    bool replaceRange(TextRange range, const std::string& replacement);
    bool clear();         // the clear button
    bool pressReturn();   // answers the delegate's verdict

    // What is drawn: the text (bullets when secure) or, when empty, the placeholder.
    std::string displayedText() const;
    bool showsPlaceholder() const { return text_.empty(); }

    bool handleTap(gfx::Point p) override;  // begins editing, or goes on editing
    bool handlesTapsBesideRecognizers() const override { return true; }
    std::vector<std::string> searchableTexts() const override { return {text_, placeholder_}; }

private:
    std::string text_, placeholder_;
    gfx::Color placeholderColor_ = gfx::Color::rgb255(199, 199, 205);
    gfx::Font font_ = gfx::Font::system(17);
    gfx::Color textColor_ = gfx::Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    TextFieldBorderStyle borderStyle_ = TextFieldBorderStyle::None;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> leftView_, rightView_, inputView_, inputAccessoryView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never, rightViewMode_ = TextFieldViewMode::Never;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace ui
