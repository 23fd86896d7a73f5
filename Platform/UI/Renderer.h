#pragma once
// Draws a view tree the way a person would see it on the phone, into a picture: backgrounds,
// borders, rounded corners, clipping, alpha, pictures, texts and the standard controls, then
// whatever a view draws itself (View::draw). A window is drawn with the status bar on top.

#include <functional>
#include <memory>
#include <string>

#include "Platform/Graphics/Canvas.h"
#include "Platform/Graphics/DrawingContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace ui {

class ViewController;
class Window;

class Renderer {
public:
    // The window, laid out first, at its size, with the status bar.
    static gfx::Image render(const std::shared_ptr<Window>& window, double scale = Screen::scale());
    // The same drawing as a frame to show: drawn in place into the window's own canvas, which
    // lives as long as the window; answers that canvas.
    static const gfx::Canvas& renderFrame(const std::shared_ptr<Window>& window, double scale = Screen::scale());
    // A screen's view at the screen size (laid out first), without a status bar.
    static gfx::Image render(const std::shared_ptr<ViewController>& controller, gfx::Size size = Screen::size(),
                             double scale = Screen::scale());
    // Any view at its own size (its position in its superview is ignored).
    static gfx::Image render(const std::shared_ptr<View>& view, double scale = Screen::scale());

    // Draws the view and its subviews at the context's current origin (the view's frame
    // origin is applied), with `alpha` from the views around it.
    static void drawView(gfx::DrawingContext& context, View& view, double alpha = 1.0);
    // The phone's status bar across the top of the picture: white text on dark pictures.
    static void drawStatusBar(gfx::DrawingContext& context, double width);
    // What the status bar's clock reads: "9:41" until a clock is set (the simulator shows the
    // real local time; tests keep the fixed text). An empty function puts the fixed text back.
    static void setStatusBarClock(std::function<std::string()> clock);

    // The key window as a PNG named `name` in $TOVIRA_SCREENSHOT_DIR (default: "screenshots"
    // in the working directory). Answers the path written, "" when nothing could be written.
    static std::string saveScreenshot(const std::string& name);
};

}  // namespace ui
