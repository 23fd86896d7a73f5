#pragma once
// A one-line text field. Typing goes through the delegate's question first, as on the phone.
// It keeps an insertion point (the caret): typing, paste and the editing keys act there, and a
// text wider than the field scrolls sideways to keep the caret in sight. It never holds a line
// break: each one of a text put in becomes a space.

#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/TextStyle.h"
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
    void setText(const std::string& t);  // no delegate question, no event; the caret goes to the end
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

    // The insertion point, in UTF-16 units; set onto the nearest character boundary before it.
    size_t caretLocation() const { return caret_; }
    void setCaretLocation(size_t location);

    // The keyboard. Each answers whether the text changed; the delegate is asked about the text
    // with its line breaks made spaces, and may refuse, which leaves text and caret as they
    // were. A change puts the caret after its replacement.
    bool insertText(const std::string& s);  // at the caret (typed, composed or pasted text)
    bool deleteBackward();                  // the character before the caret
    bool deleteForward();                   // the character after it
    bool replaceRange(TextRange range, const std::string& replacement);
    // An editing key: answers whether the text or the caret changed. Up and Down do nothing
    // in a field of one line.
    bool pressKey(EditingKey key);
    bool clear();         // the clear button
    bool pressReturn();   // answers the delegate's verdict

    // What is drawn: the text (bullets when secure) or, when empty, the placeholder.
    std::string displayedText() const;
    bool showsPlaceholder() const { return text_.empty(); }

    // Where the text is drawn in the field's bounds, and how: the area between the border or the
    // side views, the style, and how far a text wider than the area is scrolled to the left.
    gfx::Rect textRect() const;
    gfx::TextStyle textStyle() const;
    double textScroll() const;
    // How wide the shown text is laid out: the text area, or no bound while editing a text
    // wider than it (it scrolls instead of wrapping).
    double layoutWidth() const;
    // The caret before the UTF-16 `location`, in the field's bounds, as it is drawn: after the
    // character before it, or in the room before the first one.
    gfx::Rect caretRect(size_t location) const;

    // Begins editing with the caret at the end, or goes on editing with the caret at the tap.
    bool handleTap(gfx::Point p) override;
    bool handlesTapsBesideRecognizers() const override { return true; }
    std::vector<std::string> searchableTexts() const override { return {text_, placeholder_}; }

private:
    // The byte in the shown text (bullets when secure) of the UTF-16 `location`, and back.
    size_t shownIndex(size_t location) const;
    size_t locationOfShownIndex(size_t index) const;
    void keepCaretInSight();

    std::string text_, placeholder_;
    size_t caret_ = 0;
    double scroll_ = 0;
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
