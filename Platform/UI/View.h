#pragma once
// The base of the view tree. A superview owns its subviews; a view knows its superview weakly.
// Headless: nothing is drawn here, but everything a renderer needs is readable.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"

namespace gfx {
class DrawingContext;
}

namespace ui {

class GestureRecognizer;
class Window;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

class View : public std::enable_shared_from_this<View> {
public:
    explicit View(const gfx::Rect& frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    static std::shared_ptr<View> create(const gfx::Rect& frame = {});

    // The type name the test driver and the renderer see ("View", "Label", "Button"...).
    virtual std::string className() const { return "View"; }

    template <class T = View>
    std::weak_ptr<T> weakSelf() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    template <class T = View>
    std::shared_ptr<T> sharedSelf() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

    // Geometry. The frame is in the superview's coordinates; the bounds origin is where the
    // view's own content starts (a scroll view moves it).
    const gfx::Rect& frame() const { return frame_; }
    virtual void setFrame(const gfx::Rect& frame);
    gfx::Rect bounds() const { return {boundsOrigin_, frame_.size}; }
    void setBounds(const gfx::Rect& bounds);
    gfx::Point center() const { return frame_.center(); }
    void setCenter(gfx::Point center);
    const gfx::AffineTransform& transform() const { return transform_; }
    void setTransform(const gfx::AffineTransform& t) { transform_ = t; }

    // Appearance.
    const gfx::Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const gfx::Color& c) { backgroundColor_ = c; }
    double alpha() const { return alpha_; }
    void setAlpha(double a) { alpha_ = a; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool h) { hidden_ = h; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { borderWidth_ = w; }
    const gfx::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const gfx::Color& c) { borderColor_ = c; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool c) { clipsToBounds_ = c; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { contentMode_ = m; }
    const gfx::Color& tintColor() const { return tintColor_; }
    void setTintColor(const gfx::Color& c) { tintColor_ = c; }

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }

    // Hierarchy.
    std::shared_ptr<View> superview() const;
    View* superviewPointer() const { return superview_; }  // also valid while the superview is being built
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }  // back to front
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    bool isDescendantOf(const View* ancestor) const;
    // This view or the first descendant (depth first, back to front) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    // The window the view is in, if any.
    std::shared_ptr<Window> window() const;
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}

    // Coordinates (translation only; transforms are for drawing).
    gfx::Point convertPointTo(gfx::Point p, const View* view) const;
    gfx::Point convertPointFrom(gfx::Point p, const View* view) const;
    gfx::Rect convertRectTo(const gfx::Rect& r, const View* view) const;

    // Hit testing, in the view's own coordinates: the deepest visible, interactive view
    // containing the point, front to back.
    virtual std::shared_ptr<View> hitTest(gfx::Point p);
    virtual bool pointInside(gfx::Point p) const;
    // Visible to a person: not hidden, not transparent, and so are all its superviews.
    bool isVisibleInTree() const;

    // The view's own content, drawn by the renderer in the view's bounds coordinates after
    // the background and before the subviews. Views that draw themselves (a gauge) override it.
    virtual void draw(gfx::DrawingContext&, const gfx::Rect& /*rect*/) {}

    // Layout.
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();  // lays out this view and its subviews where needed
    virtual void layoutSubviews() {}
    virtual gfx::Size sizeThatFits(gfx::Size size) const { return size.isEmpty() ? frame_.size : size; }
    void sizeToFit();

    // Gesture recognizers attached to this view.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }

    // The first responder (a field being edited) gives up the keyboard if it is in this tree.
    bool endEditing();
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return true; }
    bool isFirstResponder() const;
    // The one view editing text now (there is one keyboard), if any.
    static std::shared_ptr<View> firstResponder();

    // A tap delivered by the test driver or the simulator to a view that handles taps itself
    // (a field taking focus, a table selecting a row). Answers whether it was handled.
    virtual bool handleTap(gfx::Point) { return false; }
    // Whether handleTap runs also when a tap recognizer attached to this view took the tap (and
    // cancelled the view's touches): a text field or text view keeps or takes the keyboard where
    // it is tapped, after whatever the recognizers a screen added to it did.
    virtual bool handlesTapsBesideRecognizers() const { return false; }

    // The texts a person reads on this view itself (not its subviews), for finding it.
    virtual std::vector<std::string> searchableTexts() const { return {}; }
    // The names of the pictures this view itself shows (named assets), for finding a view that
    // shows no text.
    virtual std::vector<std::string> pictureNames() const { return {}; }
    // What a screen reader says for the view; set by screens on views without a text.
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }

    // Animations apply the end state at once; the completion runs on the main loop after
    // the duration (with true).
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool)> completion = nullptr);
    static void animate(double duration, double delay, const std::function<void()>& changes,
                        std::function<void(bool)> completion = nullptr);

protected:
    // Responders record themselves here when they take or give up the keyboard.
    static void setFirstResponder(const std::shared_ptr<View>& view);
    void notifyMovedToWindow();

private:
    void attach(const std::shared_ptr<View>& view, size_t index);

    gfx::Rect frame_;
    gfx::Point boundsOrigin_;
    gfx::AffineTransform transform_;
    gfx::Color backgroundColor_ = gfx::Color::clear();
    double alpha_ = 1.0;
    bool hidden_ = false;
    bool opaque_ = true;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    gfx::Color borderColor_ = gfx::Color::black();
    bool clipsToBounds_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    gfx::Color tintColor_ = gfx::Color::rgb255(0, 122, 255);
    int tag_ = 0;
    std::string accessibilityLabel_;
    bool userInteractionEnabled_ = true;
    bool needsLayout_ = true;
    View* superview_ = nullptr;  // cleared by the superview when it goes
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
};

}  // namespace ui
