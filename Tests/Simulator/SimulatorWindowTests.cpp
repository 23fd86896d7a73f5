// The simulator's window on a virtual display: a click at a control's place is its touch, a
// drag away is not a tap, typed and input-method text reaches the field being edited, Escape
// is the swipe back, and the simulator's own keys act.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Tests/Simulator/XvfbDisplay.h"
#include "tools/simulator/Simulator.h"
#include "tools/simulator/SimulatorWindow.h"

namespace {

std::filesystem::path temporaryFolder() {
    char folder[] = "/tmp/tovira-simtest-XXXXXX";
    return ::mkdtemp(folder) ? folder : "/tmp";
}

class SimulatorWindowTest : public ::testing::Test {
protected:
    std::filesystem::path folder = temporaryFolder();
    XvfbDisplay display{folder};
    std::unique_ptr<SimulatorWindow> window;
    std::unique_ptr<Simulator> simulator;
    std::ostringstream log;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::TextField> field;
    std::vector<unsigned> events;  // the button's control events, in order

    void SetUp() override {
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        fnd::RunLoop::main().reset();
        fnd::RunLoop::main().adoptCurrentThread();
        ui::Application::shared().resetForTesting();
        auto screen = ui::ViewController::create();
        navigation = ui::NavigationController::create(screen);
        auto key = ui::Application::shared().keyWindow();
        key->setRootViewController(navigation);
        key->makeKeyAndVisible();
        button = ui::Button::create(gfx::Rect(40, 120, 120, 44));
        button->setTitle("发送", ui::ControlState::Normal);
        for (unsigned event : {ui::ControlEvent::TouchDown, ui::ControlEvent::TouchUpInside,
                               ui::ControlEvent::TouchUpOutside, ui::ControlEvent::TouchCancel})
            button->addAction([this, event](ui::Control&) { events.push_back(event); }, event);
        field = ui::TextField::create(gfx::Rect(40, 220, 260, 40));
        field->setPlaceholder("请输入内容");
        screen->view()->addSubview(button);
        screen->view()->addSubview(field);
        window = std::make_unique<SimulatorWindow>();
        simulator = std::make_unique<Simulator>(window.get(), log);
        turns(3);
    }

    void TearDown() override {
        simulator.reset();
        window.reset();
        ui::Application::shared().resetForTesting();
        net::NetworkMonitor::shared().setType(net::NetworkType::WiFi);
        fnd::RunLoop::main().reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void turns(int count) {
        for (int i = 0; i < count; ++i) simulator->turn();
    }

    SDL_Point at(const std::shared_ptr<ui::View>& view, gfx::Point offset = {}) {
        auto key = ui::Application::shared().keyWindow();
        gfx::Point centre = view->convertPointTo(view->bounds().center(), key.get());
        return window->windowPosition({centre.x + offset.x, centre.y + offset.y});
    }

    void push(Uint32 type, SDL_Point where) {
        SDL_Event event{};
        if (type == SDL_MOUSEMOTION) {
            event.motion.type = type;
            event.motion.windowID = window->id();
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = where.x;
            event.motion.y = where.y;
        } else {
            event.button.type = type;
            event.button.windowID = window->id();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = where.x;
            event.button.y = where.y;
        }
        SDL_PushEvent(&event);
    }

    void click(SDL_Point where) {
        push(SDL_MOUSEBUTTONDOWN, where);
        push(SDL_MOUSEBUTTONUP, where);
        turns(2);
    }

    void key(SDL_Keycode code) {
        SDL_Event event{};
        event.key.type = SDL_KEYDOWN;
        event.key.windowID = window->id();
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = code;
        SDL_PushEvent(&event);
        turns(2);
    }

    void text(const char* committed) {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = window->id();
        SDL_strlcpy(event.text.text, committed, sizeof event.text.text);
        SDL_PushEvent(&event);
        turns(2);
    }
};

TEST_F(SimulatorWindowTest, ClickAtAButtonIsTouchDownThenTouchUpInside) {
    click(at(button));
    EXPECT_EQ(events, (std::vector<unsigned>{ui::ControlEvent::TouchDown, ui::ControlEvent::TouchUpInside}));
    EXPECT_FALSE(button->isHighlighted());

    // Beside the button nothing reaches it.
    events.clear();
    click(at(button, {0, 60}));
    EXPECT_TRUE(events.empty());
}

TEST_F(SimulatorWindowTest, PressHighlightsAndADragFarAwayEndsOutside) {
    push(SDL_MOUSEBUTTONDOWN, at(button));
    turns(2);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(events, std::vector<unsigned>{ui::ControlEvent::TouchDown});
    push(SDL_MOUSEMOTION, at(button, {0, 250}));
    push(SDL_MOUSEBUTTONUP, at(button, {0, 250}));
    turns(2);
    EXPECT_EQ(events, (std::vector<unsigned>{ui::ControlEvent::TouchDown, ui::ControlEvent::TouchUpOutside}));
}

TEST_F(SimulatorWindowTest, TypedAndComposedTextReachesTheFieldBeingEdited) {
    text("ignored");  // nothing is being edited yet
    EXPECT_EQ(field->text(), "");
    click(at(field));
    ASSERT_TRUE(field->isFirstResponder());
    text("li");
    text("晓梅");  // an input method commits several characters at once
    EXPECT_EQ(field->text(), "li晓梅");
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "li晓");
}

TEST_F(SimulatorWindowTest, EscapeIsTheSwipeBack) {
    navigation->pushViewController(ui::ViewController::create(), false);
    turns(2);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    key(SDLK_ESCAPE);
    fnd::RunLoop::main().runUntil([&] { return navigation->viewControllers().size() == 1u; }, 2);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(SimulatorWindowTest, F1TogglesTheDataNetworkAndTheStatusBar) {
    key(SDLK_F1);
    EXPECT_FALSE(net::NetworkMonitor::shared().isReachable());
    EXPECT_EQ(ui::Application::shared().statusBarDataNetworkType(), 0);
    key(SDLK_F1);
    EXPECT_TRUE(net::NetworkMonitor::shared().isReachable());
    EXPECT_EQ(ui::Application::shared().statusBarDataNetworkType(), 5);
}

}  // namespace
