/*
 * Shows the phone's screen at a zoom on the left of an SDL window and a text panel on its right.
 * All coordinate work goes through phoneRect(), which recomputes the zoom from the window's
 * current size on each call, so mouse mapping, placement of the tour's events, the pixel scale and
 * drawing agree after any resize. present() uploads the phone's canvas, redraws the panel canvas
 * only when its lines or scale change, then copies both textures into output pixels. The
 * constructor brings up SDL's video subsystem; the destructor takes it down and quits SDL once no
 * subsystem is left.
 */
#include "tools/simulator/SimulatorWindow.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Platform/Graphics/DrawingContext.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Screen.h"

namespace {

gfx::Size phoneSize() { return ui::Screen::size(); }

double layoutWidth() { return phoneSize().width + SimulatorWindow::kPanelWidth; }

}  // namespace

SimulatorWindow::SimulatorWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("no display for the simulator: ") + SDL_GetError());
    // The phone at scale 2 when the display is tall enough, else as large as fits.
    double zoom = 2;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // For a phone of 400 by 800 points with a 640-point layout on a 1920 by 1000 usable area:
        // min(960 / 800, 1900 / 640) = 1.2, rounded down to quarters gives zoom 1.0.
        double fits = std::min((usable.h - 40) / phoneSize().height, (usable.w - 20) / layoutWidth());
        zoom = std::clamp(std::floor(fits * 4) / 4, 0.5, 2.0);
    }
    // The size is in window units; with high DPI allowed the renderer's output can be larger,
    // which pixelsPerPoint() accounts for.
    window_ = SDL_CreateWindow("Tovira", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               int(std::lround(layoutWidth() * zoom)), int(std::lround(phoneSize().height * zoom)),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open the simulator's window: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        // A constructor that throws gets no destructor call, so the window is destroyed here.
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("cannot draw in the simulator's window: ") + SDL_GetError());
    }
    // Typing then arrives as text-input and text-editing events, so input methods work.
    SDL_StartTextInput();
}

SimulatorWindow::~SimulatorWindow() {
    // Must come before SDL_Quit, which would otherwise unload these libraries.
    keepLoadedLibrariesMapped();
    SDL_StopTextInput();
    if (phoneTexture_) SDL_DestroyTexture(phoneTexture_);
    if (panelTexture_) SDL_DestroyTexture(panelTexture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL itself (its connection to the session bus among it) ends with the last subsystem.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// The libraries SDL loaded for the display (X11, the session bus, input methods) keep tables
// for the whole process that SDL_Quit does not free; it unloads the libraries instead, and
// the leak checker then sees those tables as lost. Kept mapped until exit, they stay theirs.
void SimulatorWindow::keepLoadedLibrariesMapped() {
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t, void*) {
            // The entry with an empty name is skipped; RTLD_NOLOAD takes only libraries already
            // loaded and RTLD_NODELETE keeps them mapped. Returning 0 continues the walk.
            if (library->dlpi_name && *library->dlpi_name)
                dlopen(library->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

SDL_Rect SimulatorWindow::phoneRect(double* zoomOut) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // The smaller fit wins and the phone sits at the left, centred vertically: a 640 by 1000
    // window with a 640-point layout and an 800-point phone gives zoom 1 and a top of (1000 - 800)
    // / 2 = 100.
    double zoom = std::min(w / layoutWidth(), h / phoneSize().height);
    if (zoomOut) *zoomOut = zoom;
    int phoneHeight = int(std::lround(phoneSize().height * zoom));
    return {0, (h - phoneHeight) / 2, int(std::lround(phoneSize().width * zoom)), phoneHeight};
}

double SimulatorWindow::pixelsPerPoint() const {
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    double zoom = 1;
    phoneRect(&zoom);
    // Zoom times output pixels per window unit: zoom 1 on a display whose output is twice the
    // window's size gives 2.
    return zoom * (windowWidth > 0 ? double(outputWidth) / windowWidth : 1.0);
}

std::optional<gfx::Point> SimulatorWindow::phonePoint(int x, int y) const {
    double zoom = 1;
    SDL_Rect phone = phoneRect(&zoom);
    // A zero-sized window gives zoom 0; the right and bottom edges are outside, as the rect is
    // half-open.
    if (zoom <= 0 || x < phone.x || y < phone.y || x >= phone.x + phone.w || y >= phone.y + phone.h)
        return std::nullopt;
    // The pixel's centre is taken: window x 0 at zoom 2 becomes point 0.25.
    return gfx::Point{(x - phone.x + 0.5) / zoom, (y - phone.y + 0.5) / zoom};
}

SDL_Point SimulatorWindow::windowPosition(gfx::Point point) const {
    double zoom = 1;
    SDL_Rect phone = phoneRect(&zoom);
    // Flooring undoes phonePoint(): point 0.25 at zoom 2 is 0.5, which floors to window x 0 again.
    return {phone.x + int(std::floor(point.x * zoom)), phone.y + int(std::floor(point.y * zoom))};
}

// The pixels go straight from the canvas into the texture: no copy of the frame in between.
void SimulatorWindow::upload(SDL_Texture*& texture, const gfx::Canvas& pixels) {
    // An empty canvas leaves the texture and its last picture as they were.
    if (pixels.isEmpty()) return;
    int width = pixels.pixelWidth(), height = pixels.pixelHeight();
    int textureWidth = 0, textureHeight = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    // A texture is made again only when the canvas changes size; if that fails it stays null and
    // present() skips it.
    if (!texture || textureWidth != width || textureHeight != height) {
        if (texture) SDL_DestroyTexture(texture);
        // Cairo's ARGB32 is SDL's ARGB8888 in the machine's byte order.
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture) return;
        // Without blending the canvas's alpha is ignored and the pixels are copied as they are.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    // The canvas's stride is the row pitch, so padded rows are read correctly.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), pixels.stride());
}

void SimulatorWindow::present(const gfx::Canvas* phone, const std::vector<std::string>& panelLines) {
    double zoom = 1;
    SDL_Rect phoneArea = phoneRect(&zoom);
    double scale = pixelsPerPoint();
    if (phone) upload(phoneTexture_, *phone);
    // The scale includes the zoom, so resizing the window or moving it to another display also
    // redraws the panel, at the new pixel density.
    if (panelLines != panelLines_ || scale != panelScale_ || !panelTexture_) {
        panelLines_ = panelLines;
        panelScale_ = scale;
        panel_.setSize({kPanelWidth, phoneSize().height}, scale);
        gfx::DrawingContext context(panel_);
        context.setFillColor(gfx::Color{0.16, 0.17, 0.19, 1});
        context.fillRect({0, 0, kPanelWidth, phoneSize().height});
        double y = 16;
        for (size_t i = 0; i < panelLines_.size(); ++i) {
            gfx::Font font = i == 0 ? gfx::Font::boldSystem(15) : gfx::Font::system(12);
            gfx::TextStyle style;
            style.font = font;
            style.color = i == 0 ? gfx::Color{1, 1, 1, 1} : gfx::Color{0.85, 0.87, 0.9, 1};
            // Each line wraps in a box 200 points high, and the next one starts 6 points below the
            // height the text took.
            y += context.drawText(panelLines_[i], gfx::Rect(14, y, kPanelWidth - 24, 200), style).height + 6;
        }
        upload(panelTexture_, panel_);
    }
    SDL_SetRenderDrawColor(renderer_, 40, 43, 48, 255);
    SDL_RenderClear(renderer_);
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    // phoneRect() works in window units; this ratio turns its rects into the renderer's output
    // pixels.
    double ratio = windowWidth > 0 ? double(outputWidth) / windowWidth : 1.0;
    auto toOutput = [ratio](SDL_Rect r) {
        return SDL_Rect{int(r.x * ratio), int(r.y * ratio), int(std::lround(r.w * ratio)), int(std::lround(r.h * ratio))};
    };
    SDL_Rect phoneOut = toOutput(phoneArea);
    if (phoneTexture_) SDL_RenderCopy(renderer_, phoneTexture_, nullptr, &phoneOut);
    // The panel sits right of the phone, at the same height, with its width in points times the
    // zoom.
    SDL_Rect panelOut = toOutput({phoneArea.x + phoneArea.w, phoneArea.y, int(std::lround(kPanelWidth * zoom)),
                                  phoneArea.h});
    if (panelTexture_) SDL_RenderCopy(renderer_, panelTexture_, nullptr, &panelOut);
    SDL_RenderPresent(renderer_);
}

void SimulatorWindow::setTextInputRect(const gfx::Rect& inPhone) {
    // Both corners go through the zoom, so the rect is in window units as SDL expects and follows
    // resizes.
    SDL_Point topLeft = windowPosition(inPhone.origin);
    SDL_Point bottomRight =
        windowPosition({inPhone.origin.x + inPhone.size.width, inPhone.origin.y + inPhone.size.height});
    SDL_Rect rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    SDL_SetTextInputRect(&rect);
}
