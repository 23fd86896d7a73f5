// The simulator's window on a virtual display: a click at a control's place is its touch, a
// drag away is not a tap, typed and input-method text reaches the field being edited (a click
// on that field keeps it editing and puts the caret where it lands; the editing keys and Ctrl+V
// act at the caret), Escape is the swipe back, and the simulator's own keys act.
// On a pushed screen a drag scrolls and only a sideways drag from the left edge goes back; the
// mouse wheel scrolls the list under the pointer; pickers turn with a drag and the wheel; a
// windowed tour scrolls a row into reach and fails a tap that would land off the screen.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Tests/Simulator/XvfbDisplay.h"
#include "tools/simulator/Simulator.h"
#include "tools/simulator/SimulatorWindow.h"
#include "tools/simulator/TourRunner.h"
#include "tools/simulator/TourScript.h"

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

    // A mouse drag in the phone's points, reported every few points as a mouse does.
    void drag(gfx::Point from, gfx::Point to) {
        push(SDL_MOUSEBUTTONDOWN, window->windowPosition(from));
        for (int i = 1; i <= 10; ++i)
            push(SDL_MOUSEMOTION, window->windowPosition({from.x + (to.x - from.x) * i / 10,
                                                          from.y + (to.y - from.y) * i / 10}));
        push(SDL_MOUSEBUTTONUP, window->windowPosition(to));
        turns(2);
    }

    // The wheel turned `notches` towards the user (negative: away) with the pointer at `at`.
    void wheel(gfx::Point at, float notches) {
        SDL_Point where = window->windowPosition(at);
        SDL_Event event{};
        event.wheel.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = window->id();
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.y = int(-notches);
        event.wheel.preciseY = -notches;
        event.wheel.mouseX = where.x;
        event.wheel.mouseY = where.y;
        SDL_PushEvent(&event);
        turns(2);
    }

    // A pushed screen holding a list 2000 points long under the navigation bar.
    std::shared_ptr<ui::ScrollView> pushListScreen() {
        auto screen = ui::ViewController::create();
        auto list = ui::ScrollView::create({0, 64, 375, 603});
        list->setContentSize({375, 2000});
        screen->view()->addSubview(list);
        navigation->pushViewController(screen, false);
        turns(2);
        return list;
    }

    void click(SDL_Point where) {
        push(SDL_MOUSEBUTTONDOWN, where);
        push(SDL_MOUSEBUTTONUP, where);
        turns(2);
    }

    void key(SDL_Keycode code, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.key.type = SDL_KEYDOWN;
        event.key.windowID = window->id();
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = code;
        event.key.keysym.mod = modifiers;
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

// Type, Return, click the field again, type: the click keeps the field editing and the text
// arrives, in a plain field and in a text view whose screen toggles the keyboard with a tap
// recognizer of its own (as the chat's input bar does).
TEST_F(SimulatorWindowTest, AClickOnTheFieldBeingEditedKeepsItEditing) {
    auto bar = ui::TextView::create(gfx::Rect(40, 300, 260, 40));
    auto toggle = ui::TapGestureRecognizer::create();
    toggle->addAction([bar = std::weak_ptr(bar)](ui::GestureRecognizer&) {
        auto view = bar.lock();
        if (view->isEditing()) view->resignFirstResponder();
        else view->becomeFirstResponder();
    });
    bar->addGestureRecognizer(toggle);
    navigation->topViewController()->view()->addSubview(bar);
    turns(2);
    struct Case {
        const char* what;
        std::shared_ptr<ui::View> view;
        std::function<std::string()> text;
    };
    const Case cases[] = {
        {"a text field", field, [this] { return field->text(); }},
        {"a text view with a toggling tap recognizer", bar, [bar] { return bar->text(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        click(at(c.view));
        ASSERT_TRUE(c.view->isFirstResponder());
        text("你好");
        key(SDLK_RETURN);
        click(at(c.view));
        EXPECT_TRUE(c.view->isFirstResponder()) << "the click ended editing";
        text("再见");
        EXPECT_NE(c.text().find("你好"), std::string::npos);
        EXPECT_NE(c.text().find("再见"), std::string::npos);
    }
}

namespace {
// Keeps what the field or text view holds when Return is pressed; a text view refuses the
// newline, as the chat's input bar does when it sends.
struct KeepOnReturn : ui::TextFieldDelegate, ui::TextViewDelegate {
    std::vector<std::string> kept;
    bool textFieldShouldReturn(ui::TextField& field) override {
        kept.push_back(field.text());
        return true;
    }
    bool shouldChangeTextInRange(ui::TextView& view, ui::TextRange, const std::string& replacement) override {
        if (replacement != "\n") return true;
        kept.push_back(view.text());
        return false;
    }
};
}  // namespace

// Type, click into the middle of the text, type there, then the editing keys and a paste from
// the desktop's clipboard, and Return: each acts at the caret, and Return takes the whole text.
TEST_F(SimulatorWindowTest, AClickInTheTextPlacesTheCaretWhereTypingAndTheKeysAct) {
    auto bar = ui::TextView::create(gfx::Rect(40, 300, 260, 40));
    navigation->topViewController()->view()->addSubview(bar);
    auto delegate = std::make_shared<KeepOnReturn>();
    field->setDelegate(delegate);
    bar->setDelegate(delegate);
    turns(2);
    struct Case {
        const char* what;
        std::shared_ptr<ui::View> view;
        std::function<gfx::Rect(size_t)> caretRect;  // in the view's own coordinates
    };
    const Case cases[] = {
        {"a text field", field, [this](size_t at) { return field->caretRect(at); }},
        {"a text view", bar, [bar](size_t at) { return bar->caretRect(at); }},
    };
    ASSERT_EQ(SDL_SetClipboardText("！"), 0) << SDL_GetError();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate->kept.clear();
        click(at(c.view));
        ASSERT_TRUE(c.view->isFirstResponder());
        text("你好世界");
        // Between 好 and 世.
        const gfx::Rect caret = c.caretRect(2);
        auto keyWindow = ui::Application::shared().keyWindow();
        click(window->windowPosition(c.view->convertPointTo({caret.x() + 1, caret.midY()}, keyWindow.get())));
        ASSERT_TRUE(c.view->isFirstResponder());
        text("，");
        key(SDLK_END);
        key(SDLK_v, KMOD_LCTRL);  // "你好，世界！"
        key(SDLK_HOME);
        key(SDLK_RIGHT);
        key(SDLK_RIGHT);
        key(SDLK_LEFT);
        key(SDLK_DELETE);  // 好
        key(SDLK_RETURN);
        EXPECT_EQ(delegate->kept, std::vector<std::string>{"你，世界！"});
    }
}

TEST_F(SimulatorWindowTest, EscapeIsTheSwipeBack) {
    navigation->pushViewController(ui::ViewController::create(), false);
    turns(2);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    key(SDLK_ESCAPE);
    fnd::RunLoop::main().runUntil([&] { return navigation->viewControllers().size() == 1u; }, 2);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(SimulatorWindowTest, OnAPushedScreenADragScrollsAndOnlyASidewaysDragFromTheLeftEdgeGoesBack) {
    auto list = pushListScreen();
    struct Case {
        const char* what;
        gfx::Point from, to;
        double offset;  // the list's offset after the drag
        size_t screens;
    };
    const Case cases[] = {
        {"up through the middle", {200, 500}, {200, 200}, 300, 2},
        {"down again", {200, 200}, {200, 350}, 150, 2},
        {"down along the left edge", {5, 200}, {5, 300}, 50, 2},
        {"sideways in the middle", {150, 300}, {350, 300}, 50, 2},
        {"a short way from the edge", {5, 300}, {45, 305}, 50, 2},
        {"sideways from the left edge", {5, 300}, {220, 320}, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drag(c.from, c.to);
        fnd::RunLoop::main().runUntilIdle(1);
        EXPECT_NEAR(list->contentOffset().y, c.offset, 1);  // the mouse moves by whole pixels
        EXPECT_EQ(navigation->viewControllers().size(), c.screens);
    }
}

TEST_F(SimulatorWindowTest, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
    auto list = pushListScreen();
    list->setFrame({0, 64, 375, 300});  // below it, plain screen
    wheel({180, 200}, 3);
    EXPECT_EQ(list->contentOffset().y, 3 * TouchInput::kWheelStep);
    wheel({180, 200}, -1);
    EXPECT_EQ(list->contentOffset().y, 2 * TouchInput::kWheelStep);
    wheel({180, 500}, 5);  // not over the list
    EXPECT_EQ(list->contentOffset().y, 2 * TouchInput::kWheelStep);
    wheel({180, 200}, -10);  // stops at the top: no bounce, no pull-to-refresh
    EXPECT_EQ(list->contentOffset().y, 0);
    wheel({180, 200}, 100);
    EXPECT_EQ(list->contentOffset().y, 2000 - 300);
}

TEST_F(SimulatorWindowTest, APickersWheelsTurnWithADragAndWithTheMouseWheel) {
    auto picker = ui::DatePicker::create({0, 400, 375, 216});
    picker->setDatePickerMode(ui::DatePickerMode::Date);
    fnd::Calendar calendar;
    picker->setDate(*calendar.date(2026, 6, 10));
    picker->setMaximumDate(calendar.date(2027, 12, 31));
    int changes = 0;
    picker->addAction([&changes](ui::Control&) { ++changes; }, ui::ControlEvent::ValueChanged);
    navigation->topViewController()->view()->addSubview(picker);
    turns(2);
    const double middle = 400 + 108, year = 60, month = 187, day = 310;

    drag({year, middle}, {year, middle - 36});  // one row up: the next year
    EXPECT_EQ(calendar.components(picker->date()).year, 2027);
    drag({month, middle}, {month, middle + 2 * 36});  // two rows down: two months earlier
    EXPECT_EQ(calendar.components(picker->date()).month, 4);
    wheel({day, middle}, 3);
    EXPECT_EQ(calendar.components(picker->date()).day, 13);
    wheel({year, middle}, 5);  // past the maximum: the wheel stops at the last allowed date
    EXPECT_EQ(picker->date(), *calendar.date(2027, 12, 31));
    EXPECT_EQ(changes, 4);
}

TEST_F(SimulatorWindowTest, ATourScrollsARowIntoReachAndFailsATapOffTheScreen) {
    auto list = pushListScreen();
    auto row = ui::Button::create({0, 1500, 375, 44});
    row->setTitle("最后一行", ui::ControlState::Normal);
    int taps = 0;
    row->addAction([&taps](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    list->addSubview(row);
    auto far = ui::Button::create({0, 680, 375, 44});  // below the screen's lower edge
    far->setTitle("远处", ui::ControlState::Normal);
    navigation->topViewController()->view()->addSubview(far);
    turns(2);

    std::ostringstream tourLog;
    simulator->setTour(std::make_unique<TourRunner>(TourScript::parse("tap 最后一行\ntap 远处\nscreenshot never\n"),
                                                    folder, simulator->tourActions(), tourLog, 1));
    for (int i = 0; i < 3000 && simulator->turn(); ++i) {
    }
    EXPECT_EQ(simulator->run(), 1) << tourLog.str();
    EXPECT_EQ(taps, 1) << tourLog.str();
    EXPECT_EQ(list->contentOffset().y, 1500 + 44 - 603);  // the row just in view
    EXPECT_NE(tourLog.str().find("line 2: tap 远处: FAILED: \"远处\" lies at 187.5,702, outside the phone's screen"),
              std::string::npos)
        << tourLog.str();
    EXPECT_FALSE(std::filesystem::exists(folder / "never.png"));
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
