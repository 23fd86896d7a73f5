/*
 * Records the app's first frame so that a separate program can draw it again. It starts the app on
 * the main run loop and posts one task, which renders the delegate's window once while a
 * DrawingCapture is alive. The task writes the captured fill, picture and text steps as a
 * tab-separated script, one line per step, and writes each distinct picture once as its own PNG.
 * It also saves the rendered frame as a PNG for comparison. recordFirstFrame returns 0 only if a
 * window existed when the task ran.
 */
#include "tools/bench/Start/FirstFrameRecorder.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "Classes/AppShell/AppDelegate.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/DrawingCapture.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Window.h"
#include "tools/bench/Start/FrameScript.h"

namespace {

// The script keeps one step per line and one field per tab, so a real newline or tab inside a text
// would split that line or field. Backslashes are doubled so that the escapes can be read back
// without ambiguity; for example, a text holding a\b followed by a newline is written as a\\b\n.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

// Writes four decimals, so 1.23456 becomes "1.2346". An infinite value is written as "inf" in
// place of the printf text.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return std::isinf(value) ? "inf" : text;
}

// Each picture drawn, written once as a PNG of its own pixels.
class PictureFiles {
public:
    explicit PictureFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // Searches the pictures already written, comparing each with sameAs, so a picture drawn again
    // reuses its file. A new picture is named from the count so far: picture0.png, then
    // picture1.png, and so on.
    std::string fileFor(const gfx::Image& picture) {
        for (const auto& [name, written] : written_)
            if (written.sameAs(picture)) return name;
        std::string name = "picture" + std::to_string(written_.size()) + ".png";
        if (!picture.writePng((folder_ / name).string())) throw std::runtime_error("cannot write " + name);
        written_.emplace_back(name, picture);
        return name;
    }

private:
    std::filesystem::path folder_;
    std::vector<std::pair<std::string, gfx::Image>> written_;
};

void writeScript(const gfx::DrawingCapture& capture, const gfx::Canvas& canvas, const std::filesystem::path& folder) {
    // The first line gives the canvas size ("size\tW\tH"), and every following line is one step in
    // drawing order.
    std::ofstream script(folder / frame_script::kScriptFile);
    script << "size\t" << cairo_image_surface_get_width(canvas.surface()) << "\t"
           << cairo_image_surface_get_height(canvas.surface()) << "\n";
    PictureFiles pictures(folder);
    for (const auto& step : capture.steps()) {
        const gfx::Rect& r = step.pixels;
        switch (step.kind) {
        case gfx::DrawingCapture::Step::Kind::Fill:
            script << "fill\t" << number(r.x()) << "\t" << number(r.y()) << "\t" << number(r.width()) << "\t"
                   << number(r.height()) << "\t" << number(step.color.r) << "\t" << number(step.color.g) << "\t"
                   << number(step.color.b) << "\t" << number(step.color.a) << "\n";
            break;
        case gfx::DrawingCapture::Step::Kind::Picture:
            script << "picture\t" << number(r.x()) << "\t" << number(r.y()) << "\t" << number(r.width()) << "\t"
                   << number(r.height()) << "\t" << number(step.alpha) << "\t" << pictures.fileFor(step.picture) << "\n";
            break;
        case gfx::DrawingCapture::Step::Kind::Text: {
            const auto& s = step.text.style;
            script << "text\t" << number(r.x()) << "\t" << number(r.y()) << "\t" << number(step.scale) << "\t"
                   << number(step.text.width) << "\t" << number(s.font.pointSize) << "\t" << (s.font.bold ? 1 : 0)
                   << "\t" << static_cast<int>(s.alignment) << "\t" << static_cast<int>(s.lineBreak) << "\t"
                   << s.maxLines << "\t" << number(s.color.r) << "\t" << number(s.color.g) << "\t"
                   << number(s.color.b) << "\t" << number(s.color.a) << "\t" << escaped(step.text.text) << "\n";
            break;
        }
        }
    }
    // The stream is checked only once, after all the lines, so a failed write anywhere in the
    // script shows up here.
    if (!script) throw std::runtime_error("cannot write the frame's script");
}

}  // namespace

int recordFirstFrame(const std::filesystem::path& folder) {
    // The app's own start (App/main.cpp), with the first frame drawn under a capture.
    fnd::RunLoop& loop = fnd::RunLoop::main();
    loop.adoptCurrentThread();
    auto& application = ui::Application::shared();
    auto delegate = AppDelegate::create();
    application.setDelegate(delegate);
    application.launch();
    int status = 1;
    // The task runs from the loop after the work that launch set up. The capture must exist before
    // renderFrame so that it sees the drawing steps.
    loop.post([&] {
        if (delegate->window) {
            gfx::DrawingCapture capture;
            const gfx::Canvas& canvas = ui::Renderer::renderFrame(delegate->window);
            writeScript(capture, canvas, folder);
            cairo_surface_write_to_png(canvas.surface(), (folder / frame_script::kAppFrameFile).c_str());
            status = 0;
        }
        // The loop is stopped whether or not there was a window, so run returns and the status
        // reaches the caller.
        loop.stop();
    });
    loop.run();
    application.terminate();
    return status;
}
