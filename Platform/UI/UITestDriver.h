#pragma once
// Drives the screens as a person would: finds what the key window shows, taps it, types into
// fields, long-presses, swipes back, answers alerts and reads the toast. Screen tests and the
// scripted simulator tour use it; everything happens on the main loop's thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Keyboard.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"

namespace ui {

class Window;
class TextField;
class TextView;
class ModalPanel;
class NavigationController;
class GestureRecognizer;
class Control;

class UITestDriver {
public:
    using Predicate = std::function<bool(const View&)>;

    UITestDriver() = default;

    std::shared_ptr<Window> window() const;  // the key window
    // Lays out the key window (as the phone does before it draws).
    void layout() const;

    // Finding, among the views a person can see: the key window's tree without hidden or
    // transparent views, the topmost layer first (alerts, overlays, presented screens, then
    // the screen below), each layer in tree order. Texts match exactly: a label's text, a
    // button's title, a field's text or placeholder, a segment's title.
    // When several views show the text, the first one a finger at its centre lands on wins
    // over one that lies covered under another view.
    std::shared_ptr<View> find(const std::string& text) const;
    std::vector<std::shared_ptr<View>> findAll(const std::string& text) const;
    std::shared_ptr<View> findTag(int tag) const;
    std::shared_ptr<View> find(const Predicate& predicate) const;
    std::vector<std::shared_ptr<View>> findAll(const Predicate& predicate) const;
    template <class T>
    std::shared_ptr<T> find() const {
        return std::dynamic_pointer_cast<T>(find([](const View& v) { return dynamic_cast<const T*>(&v) != nullptr; }));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> findAll() const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& v : findAll([](const View& v) { return dynamic_cast<const T*>(&v) != nullptr; }))
            out.push_back(std::dynamic_pointer_cast<T>(v));
        return out;
    }
    bool shows(const std::string& text) const { return find(text) != nullptr; }
    // Views that show no text, by the name of a picture they show ("more_operate1"; ".png" and
    // "@2x" left out on both sides) or by the accessibility label a screen gave them.
    std::vector<std::shared_ptr<View>> findAllNamed(const std::string& name) const;
    // Every visible text, topmost layer first (for messages when a find fails).
    std::vector<std::string> visibleTexts() const;

    // A tap at the centre of the view, delivered to whatever a finger there would reach. A view
    // that a finger cannot reach where it is now (scrolled out of its list, below the fold,
    // under a bar) is first scrolled into reach, as a person drags the list to it. The tap goes to
    // a control (touch down, touch up inside), a tap recognizer, or a view that handles taps
    // (a field takes the keyboard). Answers whether anything took it.
    bool tap(const std::shared_ptr<View>& view);
    // The tap on what shows the text: for a segmented control the segment of that title, for
    // any other view its centre.
    bool tap(const std::string& text);
    bool tap(const std::shared_ptr<View>& view, const std::string& text);
    bool tapTag(int tag);
    // A tap at a point of the view (in its own coordinates), as a finger there: into a text
    // being edited it puts the caret at the nearest character boundary.
    bool tapAt(const std::shared_ptr<View>& view, gfx::Point inView);
    // Where, in the key window, a finger aims to tap what shows the text in the view.
    gfx::Point tapPoint(const std::shared_ptr<View>& view, const std::string& text = {}) const;

    // Long press on the view (a long-press recognizer, or a control held down).
    bool longPressBegin(const std::shared_ptr<View>& view);
    bool longPressMove(const std::shared_ptr<View>& view, gfx::Point inView);
    bool longPressEnd(const std::shared_ptr<View>& view);

    // Typing: the field takes the keyboard, then each character is a key press that goes
    // through the delegate's question. Answers whether every key was taken.
    bool type(const std::shared_ptr<View>& field, const std::string& text);
    bool type(const std::string& fieldTextOrPlaceholder, const std::string& text);
    bool typeTag(int tag, const std::string& text);
    // Empties the field key by key from its end (the delegate is asked each time).
    bool clearText(const std::shared_ptr<View>& field);
    bool pressReturn(const std::shared_ptr<View>& field);
    bool pressReturn();  // on the field being edited
    // An editing key on the field being edited (caret moves, Backspace, Delete): answers
    // whether its text or caret changed.
    bool pressKey(EditingKey key);
    // Pastes the text at the caret of the field being edited: one change, as the delegate is
    // asked. Answers whether it went in.
    bool paste(const std::string& text);

    // The edge swipe back on the visible navigation stack. Answers whether it popped.
    bool swipeBack();
    // The back button (or the custom left item) of the visible screen.
    bool tapBack();

    std::shared_ptr<ViewController> visibleViewController() const;
    std::shared_ptr<NavigationController> visibleNavigationController() const;

    // The text of the topmost shown progress overlay anywhere in the key window (its label,
    // else its custom label, else its details); nullopt when none is shown.
    std::optional<std::string> toastText() const;

    // The alert or action sheet on top of the key window, and answering it by button title.
    std::shared_ptr<ModalPanel> visiblePanel() const;
    bool answerAlert(const std::string& buttonTitle);

    // A text tree of what is visible (for failure messages).
    std::string dump() const;

    // Whether a finger at the view's centre reaches the view (or one of its subviews), and
    // inside a list lands on the list, not on a bar or a view lying over its edge.
    bool reaches(const std::shared_ptr<View>& view) const;
    // Scrolls the enclosing scroll views, innermost first, until a finger reaches the view.
    void scrollIntoReach(const std::shared_ptr<View>& view);

private:
    std::vector<std::shared_ptr<View>> visibleInOrder() const;
    std::shared_ptr<View> resolveField(const std::shared_ptr<View>& view) const;
    // The point at the view's centre in the key window, and the view a finger there reaches.
    std::shared_ptr<View> hitAtCentre(const std::shared_ptr<View>& view, gfx::Point* inWindow) const;
    // The view at that point of the key window.
    std::shared_ptr<View> hitAt(const std::shared_ptr<View>& view, gfx::Point inWindow) const;
    // A tap at that point of the key window, aimed at the view.
    bool tapAtWindowPoint(const std::shared_ptr<View>& view, gfx::Point inWindow);

    // the press in progress
    std::weak_ptr<GestureRecognizer> pressRecognizer_;
    std::weak_ptr<Control> pressControl_;
    gfx::Point pressPoint_;  // in the pressed view's coordinates
};

}  // namespace ui
