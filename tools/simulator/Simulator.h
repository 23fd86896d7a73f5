#pragma once
// The simulator's loop: the window's events become touches, typing and the simulator's own
// keys; the main run loop runs what is ready; the tour takes its next step; and the key
// window is drawn again whenever an event or the run loop changed something. Without a
// window (no display) only the run loop and the tour turn.
//
//   mouse            click = tap, drag = scroll / pan / swipe / turn a picker, a sideways drag
//                    from the left edge = the swipe back, hold = long press
//   mouse wheel      scrolls the list under the pointer or turns the picker wheel under it
//   typing           text (and input-method text) into the field being edited;
//                    Backspace deletes, Return is the keyboard's return key
//   Escape           the edge swipe back
//   F1               data network on / off
//   F2               a demo chat message through the broker
//   F3               a screenshot into $TOVIRA_SCREENSHOT_DIR (default ./screenshots)

#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Platform/UI/UITestDriver.h"
#include "tools/simulator/DemoChat.h"
#include "tools/simulator/TouchInput.h"
#include "tools/simulator/TourRunner.h"

class SimulatorWindow;

class Simulator {
public:
    // `window` may be null (headless); it must outlive the simulator.
    Simulator(SimulatorWindow* window, std::ostream& log);

    void setTour(std::unique_ptr<TourRunner> tour) { tour_ = std::move(tour); }
    void setDemoChat(std::unique_ptr<DemoChat> chat) { chat_ = std::move(chat); }

    // How tour steps reach the app: as window events (a click at the view, text input, Escape)
    // when there is a window, else straight through the test driver.
    TourRunner::Actions tourActions();

    // One turn; answers false once the window was closed or the tour ended.
    bool turn();
    // Turns until then. Answers the process's exit status: 1 when the tour failed.
    int run();
    void quit() { quit_ = true; }

    // The simulator's own keys, also for tests.
    void toggleDataNetwork();
    void deliverChatMessage();
    void takeScreenshot();

private:
    void handle(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& key);
    void handleText(const std::string& text);
    void paste();
    // Runs the main loop's ready work; answers whether it ran any.
    bool pumpRunLoop();
    void render();
    std::vector<std::string> panelLines() const;
    void say(const std::string& message);

    SimulatorWindow* window_;
    std::ostream& log_;
    ui::UITestDriver driver_;
    TouchInput touch_;
    std::unique_ptr<TourRunner> tour_;
    std::unique_ptr<DemoChat> chat_;
    bool quit_ = false;
    bool dirty_ = true;
    double lastRender_ = -1;
    int idleChecks_ = -1;  // how often the run loop asks its question when nothing is ready
    int screenshots_ = 0;
    std::string message_;
    std::string composing_;  // the input method's text not yet committed
};
