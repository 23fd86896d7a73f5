#pragma once
// The app's window: the root screen's view, the screens presented over it, and on top the
// alerts and overlays. A window starts hidden; makeKeyAndVisible shows it.

#include "Platform/Graphics/Canvas.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"

namespace ui {

class Window : public View {
public:
    explicit Window(const gfx::Rect& frame = Screen::bounds());
    ~Window() override;
    static std::shared_ptr<Window> create(const gfx::Rect& frame = Screen::bounds());
    std::string className() const override { return "Window"; }

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    // Replaces the window's content as a whole: the old root, what it presents and the
    // overlays go; alerts stay.
    void setRootViewController(const std::shared_ptr<ViewController>& vc);
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;

    // The screen a person sees: the root, then what is presented, then the shown child of
    // each container.
    std::shared_ptr<ViewController> visibleViewController() const;

    void layoutSubviews() override;

    // The pixels the window's frames are drawn into (Renderer::renderFrame).
    gfx::Canvas& frameCanvas() { return frameCanvas_; }

private:
    std::shared_ptr<ViewController> root_;
    gfx::Canvas frameCanvas_;
};

}  // namespace ui
