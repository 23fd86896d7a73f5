// One frame at scale 2 through Renderer::renderFrame (the view tree walked, every view drawn
// through DrawingContext, text laid out with Pango) beside the same drawing done directly: the
// frame's Cairo operations, recorded once, replayed onto a canvas of the same size, and every
// text of the frame laid out anew with plain Pango, as a hand-written drawing would each frame.
// Screens: the 30-row attendance list and the class home tab of the signed-in demo teacher.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Classes/AppShell/MainTabBarController.h"
#include "Platform/Graphics/AppFont.h"
#include "Platform/Graphics/DrawingCapture.h"
#include "Platform/UI/Renderer.h"
#include "Tests/Support/App/AppHarness.h"
#include "tools/bench/Support/Comparison.h"
#include "tools/bench/Support/Pixels.h"

namespace {

// Both the capture and the renderer draw at this scale, so the replay target has the same pixel
// size as the renderer's canvas.
constexpr double kScale = 2;

// Builds a server answer of `rows` attendance entries, with ids from 500, numbered names and
// atteResult cycling 0, 1, 2. With 30 rows, each result appears ten times.
nlohmann::json attendanceList(int rows) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back({{"atteId", 500 + i}, {"stuName", "王子涵" + std::to_string(i + 1)}, {"atteResult", i % 3},
                        {"shImgNormal", nullptr}});
    return {{"result", 1}, {"returnResult", list}};
}

// The frame's drawing without the renderer: the recorded operations and the texts to lay out.
class DirectDrawing {
public:
    // Renders the frame twice. The first render runs under a DrawingCapture, keeping the recording
    // and the texts past the capture's scope. The second is plain, to size the target and to
    // compare the replay with the renderer's own pixels.
    explicit DirectDrawing(const std::shared_ptr<ui::Window>& window) {
        {
            gfx::DrawingCapture capture;
            ui::Renderer::renderFrame(window, kScale);
            // The extra reference keeps the recording alive after the capture is destroyed at the
            // end of this block. The destructor releases it.
            recording_ = cairo_surface_reference(capture.recording());
            texts_ = capture.texts();
        }
        const gfx::Canvas& canvas = ui::Renderer::renderFrame(window, kScale);
        // The image target takes the canvas's pixel width and height, so the replay can be
        // compared with the renderer's output pixel by pixel.
        target_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(canvas.surface()),
                                             cairo_image_surface_get_height(canvas.surface()));
        context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
        gfx::setTextOptions(context_);
        // One draw fills the target before the comparison. compareFrame prints the count of pixels
        // where the replay and the renderer disagree.
        draw();
        differingPixels_ = bench::differingPixels(target_, canvas.surface());
    }
    ~DirectDrawing() {
        g_object_unref(context_);
        cairo_surface_destroy(target_);
        cairo_surface_destroy(recording_);
    }

    // This is the baseline's timed work. It paints the whole recording onto the target at its
    // origin, then lays out every captured text; each layout's result is thrown away, because only
    // its cost counts.
    void draw() {
        cairo_t* cr = cairo_create(target_);
        cairo_set_source_surface(cr, recording_, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        for (const auto& text : texts_) layOut(text);
    }

    size_t texts() const { return texts_.size(); }
    long differingPixels() const { return differingPixels_; }

private:
    void layOut(const gfx::DrawingCapture::Text& text) {
        // Builds a layout as the captured style asks: the app's font family, bold or normal, and
        // an absolute size in Pango units (15 points becomes 15 * PANGO_SCALE). Asking for the
        // extents forces the layout to actually be computed.
        PangoLayout* layout = pango_layout_new(context_);
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, gfx::kFontFamily);
        pango_font_description_set_weight(font, text.style.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_absolute_size(font, text.style.font.pointSize * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(layout, text.text.c_str(), static_cast<int>(text.text.size()));
        // A text with an infinite width gets no width, wrapping or ellipsis. A finite width wraps
        // by word, falling back to characters.
        if (std::isfinite(text.width)) {
            pango_layout_set_width(layout, static_cast<int>(text.width * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            if (text.style.maxLines > 0 && text.style.lineBreak == gfx::LineBreakMode::TruncateTail) {
                pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
                // A negative height tells Pango to count lines, so maxLines 2 becomes -2, and the
                // second line ends in an ellipsis.
                pango_layout_set_height(layout, -text.style.maxLines);
            }
        }
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        g_object_unref(layout);
    }

    cairo_surface_t* recording_ = nullptr;
    cairo_surface_t* target_ = nullptr;
    PangoContext* context_ = nullptr;
    std::vector<gfx::DrawingCapture::Text> texts_;
    long differingPixels_ = 0;
};

// Builds the direct drawing from the window as it is now and reports its text count and pixel
// difference. Then it times renderFrame against draw on that same window.
void compareFrame(const std::string& work, AppHarness& app) {
    auto window = app.window();
    DirectDrawing direct(window);
    std::printf("%s: %zu texts; the replay differs from the frame in %ld pixels\n", work.c_str(), direct.texts(),
                direct.differingPixels());
    bench::Comparison frame;
    frame.work = work;
    frame.baselineName = "the same drawing with Cairo/Pango directly";
    frame.goal = 1.3;
    frame.minRepeats = 20;
    frame.project = [&] { return bench::seconds([&] { ui::Renderer::renderFrame(window, kScale); }); };
    frame.baseline = [&] { return bench::seconds([&] { direct.draw(); }); };
    bench::run(frame);
}

}  // namespace

int main() {
    const std::string attendance = "one frame of the 30-row attendance list, scale 2";
    const std::string home = "one frame of the class home tab, scale 2";
    // Each screen gets its own harness, signed in as a teacher with a class chosen in the
    // defaults. The home case installs the tab bar controller as root.
    if (bench::wanted(home)) {
        AppHarness app;
        app.signInAs(Role::Teacher);
        app.defaults().setInteger(12, "TCClassesID");
        app.defaults().setString("小一班", "TCClassesName");
        app.delegate->window->setRootViewController(MainTabBarController::create());
        // Lets loading and layout finish before the frame is captured and timed.
        app.runUntilIdle();
        compareFrame(home, app);
    }
    if (bench::wanted(attendance)) {
        AppHarness app;
        app.signInAs(Role::Teacher);
        app.defaults().setInteger(12, "TCClassesID");
        app.defaults().setString("小一班", "TCClassesName");
        // The reply is registered before the tap, so it is already there when the opened screen
        // asks for the list.
        app.server.reply("queryAtteList", attendanceList(30));
        app.ui.tap("每日考勤");
        app.runUntilIdle();
        compareFrame(attendance, app);
    }
    return 0;
}
