/*
 * Runs the simulator one turn at a time. With a window, each turn drains SDL's events into
 * touches, typing and the simulator's own keys; without one, the main run loop waits for the same
 * short time instead. Each turn then advances touch timing and the demo chat, pumps the run loop,
 * lets the tour step, and redraws when something changed or a second has passed. Tour steps either
 * become synthetic SDL events that go through the same handling as the user's mouse and keys, or
 * go straight to the test driver and touch input when there is no window. The dirty flag, the last
 * render time, the composing text and the run loop's idle baseline carry over from turn to turn.
 */
#include "tools/simulator/Simulator.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <cmath>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextRange.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"
#include "tools/simulator/SimulatorWindow.h"

namespace {

// A steady clock, so long-press timing and the refresh interval do not jump when the wall clock is
// set.
double secondsNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

constexpr double kRefreshSeconds = 1.0;  // a fresh picture now and then, whatever happened
// How long one turn may block waiting for an event or run-loop work, so an idle simulator still
// turns about a hundred times a second and notices long presses and tour timing.
constexpr int kWaitMilliseconds = 10;

// The points a finger passes on its way (a few points apart, as the mouse reports them).
std::vector<gfx::Point> dragPath(gfx::Point from, gfx::Point to) {
    // The start point is left out and the last point is always `to`; from (0,0) to (20,0), 20 / 8
    // = 2.5 rounds up to 3 steps: about (6.7,0), (13.3,0), (20,0). When `from` equals `to` there
    // is one step, at `to`.
    constexpr double kStep = 8;
    int steps = std::max(1, int(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / kStep)));
    std::vector<gfx::Point> path;
    for (int i = 1; i <= steps; ++i)
        path.push_back({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    return path;
}

}  // namespace

Simulator::Simulator(SimulatorWindow* window, std::ostream& log) : window_(window), log_(log) {}

TourRunner::Actions Simulator::tourActions() {
    TourRunner::Actions actions;
    // Without a window, steps go straight to the test driver and to touch input, skipping SDL's
    // queue.
    if (!window_) {
        // A step naming a view is tapped through the driver; otherwise press and release at one
        // point, which ends in the touch input's tap chain. No tick runs between them, so this
        // never becomes a long press.
        actions.tap = [this](const std::shared_ptr<ui::View>& view, gfx::Point point, const std::string& text) {
            if (view) {
                driver_.tap(view, text);
                return;
            }
            touch_.press(point, secondsNow());
            touch_.release(point);
        };
        // Press, the moves and the release all happen in this one call, so no tick sees a held
        // finger and no long press can start.
        actions.drag = [this](gfx::Point from, gfx::Point to) {
            touch_.press(from, secondsNow());
            for (gfx::Point point : dragPath(from, to)) touch_.move(point);
            touch_.release(to);
        };
        // The same notches value that the window branch produces: it pushes -notches and handle()
        // negates it again.
        actions.scroll = [this](gfx::Point at, double notches) { touch_.wheel(at, {0, notches}); };
        actions.type = [this](const std::string& text) { driver_.type(ui::View::firstResponder(), text); };
        actions.back = [this] { driver_.swipeBack(); };
        actions.pressReturn = [this] { driver_.pressReturn(); };
        return actions;
    }
    // With a window, each step becomes SDL events handled by handle() in a later turn, just like
    // the user's input.
    Uint32 windowId = window_->id();
    // The phone point goes to window coordinates, which handle() maps back with phonePoint(); only
    // the left button is used because handle() ignores the others.
    auto button = [this, windowId](Uint32 type, gfx::Point point) {
        SDL_Point at = window_->windowPosition(point);
        SDL_Event event{};
        event.button.type = type;
        event.button.windowID = windowId;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
        SDL_PushEvent(&event);
    };
    // The view and text are ignored: the click lands at the point and is hit-tested like a real
    // one.
    actions.tap = [button](const std::shared_ptr<ui::View>&, gfx::Point point, const std::string&) {
        button(SDL_MOUSEBUTTONDOWN, point);
        button(SDL_MOUSEBUTTONUP, point);
    };
    // Each motion event carries the left-button mask; handle() only moves the finger once the
    // earlier button-down has pressed it, which queue order ensures.
    actions.drag = [this, windowId, button](gfx::Point from, gfx::Point to) {
        button(SDL_MOUSEBUTTONDOWN, from);
        for (gfx::Point point : dragPath(from, to)) {
            SDL_Point at = window_->windowPosition(point);
            SDL_Event event{};
            event.motion.type = SDL_MOUSEMOTION;
            event.motion.windowID = windowId;
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = at.x;
            event.motion.y = at.y;
            SDL_PushEvent(&event);
        }
        button(SDL_MOUSEBUTTONUP, to);
    };
    actions.scroll = [this, windowId](gfx::Point point, double notches) {
        SDL_Point at = window_->windowPosition(point);
        SDL_Event event{};
        event.wheel.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = windowId;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        // SDL counts a turn away from the user as up (positive).
        event.wheel.y = int(-notches);
        // int() truncates, so half a notch gives y 0 but preciseY -0.5; handle() reads only
        // preciseY, which keeps fractional notches.
        event.wheel.preciseY = float(-notches);
        event.wheel.mouseX = at.x;
        event.wheel.mouseY = at.y;
        SDL_PushEvent(&event);
    };
    // Each key press is its own text-input event; SDL_strlcpy cuts a press to the event's fixed
    // text buffer.
    actions.type = [windowId](const std::string& text) {
        for (const auto& key : ui::keyPresses(text)) {
            SDL_Event event{};
            event.text.type = SDL_TEXTINPUT;
            event.text.windowID = windowId;
            SDL_strlcpy(event.text.text, key.c_str(), sizeof event.text.text);
            SDL_PushEvent(&event);
        }
    };
    // Only key-down is sent, because handleKey() acts on key-down alone.
    auto key = [windowId](SDL_Keycode sym, SDL_Scancode scancode) {
        SDL_Event event{};
        event.key.type = SDL_KEYDOWN;
        event.key.windowID = windowId;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    };
    actions.back = [key] { key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); };
    actions.pressReturn = [key] { key(SDLK_RETURN, SDL_SCANCODE_RETURN); };
    return actions;
}

int Simulator::run() {
    // Each call does one turn until turn() answers false.
    while (turn()) {
    }
    // Closing the window, or running without a tour, exits with 0; only a tour that failed gives
    // 1.
    return tour_ && tour_->status() == TourRunner::Status::Failed ? 1 : 0;
}

bool Simulator::turn() {
    if (window_) {
        SDL_Event event;
        bool input = false;
        // Waits up to the turn's time for the first event, then drains the rest without waiting,
        // so a burst of mouse motion is handled in one turn.
        if (SDL_WaitEventTimeout(&event, kWaitMilliseconds)) {
            handle(event);
            input = true;
            while (SDL_PollEvent(&event)) handle(event);
        }
        // Any event marks the picture dirty, even one that changed nothing.
        if (input) dirty_ = true;
    } else {
        // The predicate never stops the loop early, so this stands in for the event wait.
        fnd::RunLoop::main().runUntil([] { return false; }, kWaitMilliseconds / 1000.0);
    }
    double now = secondsNow();
    touch_.tick(now);
    if (chat_) chat_->tick();
    // Run-loop work may have changed the view tree, so it forces a redraw.
    if (pumpRunLoop()) dirty_ = true;
    if (tour_) {
        // The tour gets the time and whether the run loop answers idle; any status other than
        // Running, pass or fail, ends the loop after this turn.
        bool idle = fnd::RunLoop::main().runUntilIdle(0);
        auto status = tour_->advance(now, idle);
        if (status != TourRunner::Status::Running) quit_ = true;
    }
    // lastRender_ starts at -1 and dirty_ at true, so the first windowed turn always draws;
    // without a window nothing is drawn.
    if (window_ && (dirty_ || now - lastRender_ > kRefreshSeconds)) {
        render();
        lastRender_ = now;
        dirty_ = false;
    }
    return !quit_;
}

// The loop asks its question once after every task it runs, plus a fixed number of times
// around its single pass; the fewest questions seen so far are a pass with nothing to do.
bool Simulator::pumpRunLoop() {
    // Worked through: a first pass asking 2 times sets the baseline to 2 and answers true; a later
    // pass asking 3 times ran work and answers true; one asking 2 times answers false.
    int checks = 0;
    fnd::RunLoop::main().runUntil(
        [&checks] {
            ++checks;
            return false;
        },
        0);
    // The first pass, or a pass with fewer questions than the baseline, lowers the baseline and
    // counts as work, which costs at most an extra redraw.
    if (idleChecks_ < 0 || checks < idleChecks_) {
        idleChecks_ = checks;
        return true;
    }
    return checks > idleChecks_;
}

// Mouse cases use window_, which is fine because turn() only calls this when there is a window.
void Simulator::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        // Clicks on the panel, outside the phone, are ignored.
        if (auto point = window_->phonePoint(event.button.x, event.button.y)) touch_.press(*point, secondsNow());
        break;
    case SDL_MOUSEMOTION:
        // Motion outside the phone is dropped, so the finger's last point stays its last point on
        // the phone.
        if (touch_.isPressed())
            if (auto point = window_->phonePoint(event.motion.x, event.motion.y)) touch_.move(*point);
        break;
    case SDL_MOUSEBUTTONUP:
        // A release with no finger down, as when the press landed on the panel, is ignored.
        if (event.button.button != SDL_BUTTON_LEFT || !touch_.isPressed()) break;
        if (auto point = window_->phonePoint(event.button.x, event.button.y)) touch_.release(*point);
        else touch_.release(gfx::Point{-1, -1});
        break;
    case SDL_MOUSEWHEEL: {
        // SDL reports flipped wheels with inverted values; flip restores their natural sign, and y
        // is negated so a turn toward the user gives positive notches: preciseY -1 becomes 1.
        // Wheel turns over the panel are dropped.
        double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        gfx::Point notches{flip * event.wheel.preciseX, -flip * event.wheel.preciseY};
        if (auto point = window_->phonePoint(event.wheel.mouseX, event.wheel.mouseY)) touch_.wheel(*point, notches);
        break;
    }
    case SDL_TEXTINPUT:
        // Committed text ends the composition, so the composing line leaves the panel.
        composing_.clear();
        handleText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        // Each editing event replaces the uncommitted text; while it is non-empty, editing keys,
        // Return and paste are left to the input method.
        composing_ = event.edit.text;
        break;
    case SDL_KEYDOWN:
        handleKey(event.key);
        break;
    default:
        break;
    }
}

void Simulator::handleText(const std::string& text) {
    // With no first responder the text is dropped; only text fields and text views take it, one
    // key press at a time.
    auto field = ui::View::firstResponder();
    if (!field) return;
    for (const auto& key : ui::keyPresses(text)) {
        if (auto textField = std::dynamic_pointer_cast<ui::TextField>(field)) textField->insertText(key);
        else if (auto textView = std::dynamic_pointer_cast<ui::TextView>(field)) textView->insertText(key);
    }
}

namespace {

// The editing key an SDL key stands for, if any.
std::optional<ui::EditingKey> editingKey(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_LEFT: return ui::EditingKey::Left;
    case SDLK_RIGHT: return ui::EditingKey::Right;
    case SDLK_HOME: return ui::EditingKey::Home;
    case SDLK_END: return ui::EditingKey::End;
    case SDLK_UP: return ui::EditingKey::Up;
    case SDLK_DOWN: return ui::EditingKey::Down;
    case SDLK_BACKSPACE: return ui::EditingKey::Backspace;
    case SDLK_DELETE: return ui::EditingKey::Delete;
    default: return std::nullopt;
    }
}

}  // namespace

void Simulator::handleKey(const SDL_KeyboardEvent& key) {
    if (auto editing = editingKey(key.keysym.sym)) {
        if (composing_.empty()) driver_.pressKey(*editing);  // else the input method's own
        return;
    }
    switch (key.keysym.sym) {
    case SDLK_ESCAPE:
        driver_.swipeBack();
        break;
    case SDLK_v:
        // Any Ctrl key counts; a plain v arrives as text input instead.
        if ((key.keysym.mod & KMOD_CTRL) && composing_.empty()) paste();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (composing_.empty() && ui::View::firstResponder()) driver_.pressReturn();
        break;
    case SDLK_F1:
        toggleDataNetwork();
        break;
    case SDLK_F2:
        deliverChatMessage();
        break;
    case SDLK_F3:
        takeScreenshot();
        break;
    default:
        break;
    }
}

// The desktop's clipboard stands in for the phone's: its text goes in at the caret.
void Simulator::paste() {
    if (!SDL_HasClipboardText()) return;
    // SDL's clipboard text is SDL's allocation and is freed with SDL_free once the paste returns.
    char* text = SDL_GetClipboardText();
    if (!text) return;
    driver_.paste(text);
    SDL_free(text);
}

void Simulator::toggleDataNetwork() {
    auto& monitor = net::NetworkMonitor::shared();
    // The toggle follows reachability, not the network type: any reachable network goes off, and
    // an unreachable one comes back as Wi-Fi.
    bool on = !monitor.isReachable();
    monitor.setType(on ? net::NetworkType::WiFi : net::NetworkType::None);
    // The status bar is set from the monitor after the change, so it shows what the monitor now
    // reports.
    ui::Application::shared().setStatusBarDataNetworkType(monitor.dataNetworkType());
    say(on ? "Data network on (Wi-Fi)" : "Data network off");
}

void Simulator::deliverChatMessage() {
    say(chat_ ? chat_->deliver() : "Chat message: no broker (start with tools/run)");
}

void Simulator::takeScreenshot() {
    // The counter increments first, so names count from 1 and each press gets a new one; an empty
    // path means the file could not be written.
    std::string path = ui::Renderer::saveScreenshot("simulator-" + std::to_string(++screenshots_));
    say(path.empty() ? "Screenshot: could not write it" : "Screenshot: " + path);
}

// The message stays on the panel until the next one, goes to the log flushed, and forces a redraw
// so it shows on the next turn.
void Simulator::say(const std::string& message) {
    message_ = message;
    log_ << message << std::endl;
    dirty_ = true;
}

std::vector<std::string> Simulator::panelLines() const {
    // Reachability is read on every call, so the F1 line shows the current state; present()
    // redraws the panel only when these lines change.
    bool online = net::NetworkMonitor::shared().isReachable();
    std::vector<std::string> lines = {
        "Tovira simulator",
        "Click: tap    Drag: scroll, pan, turn a picker    Hold: long press",
        "Mouse wheel: scroll the view under the pointer, turn a picker",
        "Drag sideways from the left edge or Esc: back",
        "Type into the field being edited (input methods work); Backspace, Delete, Return",
        "Click in the text: place the caret    Left/Right, Home/End, Up/Down: move it    Ctrl+V: paste",
        std::string("F1: data network on/off (now ") + (online ? "on" : "off") + ")",
        "F2: a chat message from 芳芳老师",
        "F3: screenshot",
    };
    if (!composing_.empty()) lines.push_back("Composing: " + composing_);
    if (!message_.empty()) lines.push_back(message_);
    return lines;
}

void Simulator::render() {
    // With no key window the frame stays null and present() shows the last picture again.
    auto window = ui::Application::shared().keyWindow();
    const gfx::Canvas* frame = nullptr;
    if (window) {
        frame = &ui::Renderer::renderFrame(window, window_->pixelsPerPoint());
        // The input method's candidate rect follows the field being edited, but only when that
        // field is in the window being drawn.
        if (auto field = ui::View::firstResponder(); field && field->window() == window)
            window_->setTextInputRect(field->convertRectTo(field->bounds(), window.get()));
    }
    window_->present(frame, panelLines());
}
