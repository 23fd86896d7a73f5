#pragma once
// A multi-line text view. Typing goes through the delegate's question first. It keeps an
// insertion point (the caret): typing, paste and the editing keys act there, and after every
// change and caret move the view scrolls so that the caret's line is whole in sight.

#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/TextLayout.h"
#include "Platform/Graphics/TextStyle.h"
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
    void setText(const std::string& t);  // no delegate question, no change call; the caret goes to the end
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

    // The insertion point, in UTF-16 units; set onto the nearest character boundary before it
    // (where a line wraps, at the start of the lower line).
    size_t caretLocation() const { return caret_; }
    void setCaretLocation(size_t location);

    // The keyboard; the return key types "\n". Each answers whether the text changed; the
    // delegate may refuse, which leaves text and caret as they were. A change puts the caret
    // after its replacement.
    bool insertText(const std::string& s);  // at the caret (typed, composed or pasted text)
    bool deleteBackward();                  // the character before the caret
    bool deleteForward();                   // the character after it
    bool replaceRange(TextRange range, const std::string& replacement);
    // An editing key: answers whether the text or the caret changed.
    bool pressKey(EditingKey key);

    // The size the text needs at the view's width (with the container insets).
    gfx::Size textContentSize() const;

    // Where the text is drawn in the content, and how.
    gfx::Rect textRect() const;
    gfx::TextStyle textStyle() const;
    // The caret before the UTF-16 `location`, in the content, as it is drawn: after the
    // character before it, or in the margin before the first character of its line; where a
    // line wraps, on the line `affinity` chooses.
    gfx::Rect caretRect(size_t location, gfx::CaretAffinity affinity = gfx::CaretAffinity::Downstream) const;
    // The insertion point as it is drawn. Where a line wraps, it stays on the line that a key or
    // a tap put it on, or at the end of the text just typed.
    gfx::Rect caretRect() const { return caretRect(caret_, caretAffinity_); }

    void setFrame(const gfx::Rect& frame) override;  // the text wraps anew, the caret stays in sight
    bool handleTap(gfx::Point p) override;  // begins or goes on editing, the caret at the tap
    bool handlesTapsBesideRecognizers() const override { return true; }
    std::vector<std::string> searchableTexts() const override { return {text_}; }

private:
    void updateContentSize();
    void scrollCaretIntoSight();
    void moveCaret(gfx::CaretPlace place);  // `place` in UTF-16 units
    // The caret nearest to a point of the text area, on the line under the point.
    gfx::CaretPlace caretPlaceAt(gfx::Point inText) const;
    // The caret a line above or below, as near its place across as that line allows.
    gfx::CaretPlace caretPlaceOnNextLine(bool up) const;
    std::string text_;
    size_t caret_ = 0;
    gfx::CaretAffinity caretAffinity_ = gfx::CaretAffinity::Downstream;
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
