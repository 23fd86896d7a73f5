/*
 * Tests controls and their touches: buttons' values per state and the layout of their image and
 * title, touch event sequences, targets held weakly, switches and segmented controls that report
 * changes only for taps, text fields and text views that ask their delegates in UTF-16 units,
 * gesture recognizers, and the test driver finding views by text, picture name or accessibility
 * label. Plain TEST cases call a control's methods directly, while UITest fixtures place views in
 * the window and drive them through the driver.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "UITestFixture.h"

using namespace ui;

namespace {
// Records each call in order: pressed receives the button, plain receives nothing, so both forms
// of addTarget are exercised.
struct Target {
    std::vector<std::string> calls;
    void pressed(Button& b) { calls.push_back("pressed:" + b.currentTitle()); }
    void plain() { calls.push_back("plain"); }
};
}  // namespace

// A value set only for Normal is used in every other state until that state gets its own.
TEST(Button, StateValuesFallBackToNormal) {
    auto b = Button::create();
    auto normal = gfx::Image::filled({10, 10}, gfx::Color::red());
    auto highlighted = gfx::Image::filled({10, 10}, gfx::Color::blue());
    b->setTitle("按 住 说 话");
    b->setTitleColor(gfx::Color::black());
    b->setTitleColor(gfx::Color::red(), ControlState::Highlighted);
    b->setBackgroundImage(normal);
    b->setBackgroundImage(highlighted, ControlState::Highlighted);
    b->setTitle("已选", ControlState::Selected);

    // Before any state change the title label already shows the Normal colour.
    EXPECT_EQ(b->titleLabel()->textColor(), gfx::Color::black());
    b->setHighlighted(true);
    EXPECT_EQ(b->currentTitleColor(), gfx::Color::red());
    EXPECT_EQ(b->titleLabel()->textColor(), gfx::Color::red());
    EXPECT_TRUE(b->currentBackgroundImage().sameAs(highlighted));
    EXPECT_EQ(b->currentTitle(), "按 住 说 话");
    b->setHighlighted(false);
    b->setSelected(true);
    EXPECT_EQ(b->currentTitle(), "已选");
    // Selected has no background image of its own, so it shows Normal's.
    EXPECT_TRUE(b->currentBackgroundImage().sameAs(normal));
    b->setSelected(false);
    b->setEnabled(false);
    EXPECT_EQ(b->currentTitle(), "按 住 说 话");
    // The fallback lives in the current values only: titleForState for Disabled still returns "".
    EXPECT_EQ(b->titleForState(ControlState::Disabled), "");
}

// The content rect is 300 by 300 in the button's own coordinates. Traced: 361 by 380 scales by
// 300/380 to 285 by 300 at x 7.5; 600 by 150 halves to 300 by 75 at y 112.5; 40 by 20 stays at
// (130, 140). With insets of 10 all round the room is 280, so 361 by 380 becomes 266 by 280 at
// (17, 10). A left inset of 20 moves the small image by 10, to x 140.
TEST(Button, ImageIsShrunkKeepingItsAspectToFitTheContentRectButNeverGrown) {
    struct Case {
        const char* what;
        gfx::Size image;
        gfx::EdgeInsets imageInsets;
        gfx::Rect want;
    } cases[] = {
        {"taller than the button", {361, 380}, {}, {7.5, 0, 285, 300}},
        {"wider than the button", {600, 150}, {}, {0, 112.5, 300, 75}},
        {"smaller: natural size, centred", {40, 20}, {}, {130, 140, 40, 20}},
        {"insets take room first", {361, 380}, {10, 10, 10, 10}, {17, 10, 266, 280}},
        {"insets move a small image by half their difference", {40, 20}, {0, 20, 0, 0}, {140, 140, 40, 20}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = Button::create({100, 100, 300, 300});
        b->setImageEdgeInsets(c.imageInsets);
        b->setImage(gfx::Image::filled(c.image, gfx::Color::red()));
        gfx::Rect got = b->imageView()->frame();
        const gfx::Rect& want = c.want;
        EXPECT_NEAR(got.x(), want.x(), 0.01);
        EXPECT_NEAR(got.y(), want.y(), 0.01);
        EXPECT_NEAR(got.width(), want.width(), 0.01);
        EXPECT_NEAR(got.height(), want.height(), 0.01);
        // The frame is relative to the button, whose frame starts at (100, 100), so its origin
        // must lie inside the bounds.
        EXPECT_TRUE(b->bounds().contains(got.origin));
    }
}

// The 80-point image is shrunk to the button's height of 40, and the title takes the room to its
// right, with 0.01 allowed for rounding at the right edge.
TEST(Button, ImageAndTitleShareTheContentRect) {
    auto b = Button::create({0, 0, 100, 40});
    b->setTitle("保存");
    b->setImage(gfx::Image::filled({80, 80}, gfx::Color::red()));
    gfx::Rect image = b->imageView()->frame(), title = b->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(image.height(), 40);
    EXPECT_DOUBLE_EQ(image.width(), 40);
    EXPECT_GE(title.minX(), image.maxX());
    EXPECT_LE(title.maxX(), 100.01);
    EXPECT_EQ(b->sizeThatFits({}).height, 80);  // the natural size still asks for room
}

// Each event a finger causes is logged, so a missing or extra exit, enter or up shows in the
// sequence.
TEST(Button, TouchEventsFollowTheFinger) {
    auto b = Button::create({0, 0, 100, 40});
    std::vector<unsigned> events;
    for (unsigned e : {ControlEvent::TouchDown, ControlEvent::TouchDragExit, ControlEvent::TouchDragEnter,
                       ControlEvent::TouchUpInside, ControlEvent::TouchUpOutside})
        b->addAction([&events, e](Control&) { events.push_back(e); }, e);
    b->touchBegan({50, 20});
    EXPECT_TRUE(b->isHighlighted());
    b->touchMoved({50, -100});  // well above: leaves
    EXPECT_FALSE(b->isHighlighted());
    b->touchMoved({50, 10});    // back in
    b->touchMoved({50, -200});  // out again
    // Lifting the finger outside sends TouchUpOutside, not TouchUpInside.
    b->touchEnded({50, -200});
    EXPECT_EQ(events, (std::vector<unsigned>{ControlEvent::TouchDown, ControlEvent::TouchDragExit,
                                             ControlEvent::TouchDragEnter, ControlEvent::TouchDragExit,
                                             ControlEvent::TouchUpOutside}));
    events.clear();
    b->setEnabled(false);
    // A disabled button refuses the tap and sends no event.
    EXPECT_FALSE(b->handleTap({5, 5}));
    EXPECT_TRUE(events.empty());
}

TEST(Button, TargetThatIsGoneIsNotCalled) {
    auto b = Button::create();
    b->setTitle("确定");
    auto target = std::make_shared<Target>();
    b->addTarget(target, &Target::pressed, ControlEvent::TouchUpInside);
    b->addTarget(target, &Target::plain, ControlEvent::TouchUpInside);
    b->handleTap({0, 0});
    // Both targets run in the order they were added.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"pressed:确定", "plain"}));
    std::weak_ptr<Target> weak = target;
    target.reset();
    EXPECT_TRUE(weak.expired());  // the button did not keep it
    b->handleTap({0, 0});
    // With the target gone, a tap drops its actions instead of calling them.
    EXPECT_EQ(b->actionCount(ControlEvent::TouchUpInside), 0u);
}

TEST(Switch, TapFlipsAndReports) {
    // A switch made with zero size takes 51 by 31.
    auto s = Switch::create({10, 10, 0, 0});
    EXPECT_EQ(s->frame().size, (gfx::Size{51, 31}));
    int changes = 0;
    s->addAction([&](Control&) { ++changes; }, ControlEvent::ValueChanged);
    s->handleTap({10, 10});
    EXPECT_TRUE(s->isOn());
    s->setOn(false);  // from code: no event
    EXPECT_EQ(changes, 1);
}

// Three segments share 150 points, 50 each: x 75 falls in segment 1 and x 140 in segment 2.
TEST(SegmentedControl, TapOnAnotherSegmentSelectsItAndReports) {
    auto seg = SegmentedControl::create({"消息", "好友", "群组"}, {0, 0, 150, 30});
    seg->setSelectedSegmentIndex(0);
    std::vector<int> reported;
    seg->addAction([&](Control& c) { reported.push_back(static_cast<SegmentedControl&>(c).selectedSegmentIndex()); },
                   ControlEvent::ValueChanged);
    seg->handleTap({75, 15});
    seg->handleTap({75, 15});  // same segment: no change
    seg->handleTap({140, 15});
    EXPECT_EQ(reported, (std::vector<int>{1, 2}));
}

namespace {
// Refuses anything that would make the text longer than `limit` UTF-16 units, and records
// every question.
struct LimitDelegate : TextFieldDelegate {
    size_t limit = 4;
    std::vector<std::pair<TextRange, std::string>> asked;
    int returns = 0;
    bool shouldChangeCharacters(TextField& f, TextRange r, const std::string& s) override {
        asked.push_back({r, s});
        // The length after the change is the current length minus the replaced range plus the new
        // text. With "园😀a" at 4 units, a "b" would make 5 and is refused.
        return utf16Length(f.text()) - r.length + utf16Length(s) <= limit;
    }
    bool textFieldShouldReturn(TextField& f) override {
        ++returns;
        f.resignFirstResponder();
        return true;
    }
};
}  // namespace

class TextFieldTest : public UITest {};

TEST_F(TextFieldTest, TypingGoesThroughTheDelegateInUtf16Units) {
    auto field = TextField::create({10, 100, 200, 30});
    field->setPlaceholder("请输入手机号");
    window()->addSubview(field);
    auto delegate = std::make_shared<LimitDelegate>();
    field->setDelegate(delegate);
    int changed = 0;
    field->addAction([&](Control&) { ++changed; }, ControlEvent::EditingChanged);

    // type returns false at the first refused character, so three accepted characters give three
    // EditingChanged events.
    EXPECT_FALSE(driver.type("请输入手机号", "园😀abc"));  // 园 = 1 unit, 😀 = 2, a = 1, then refused
    EXPECT_EQ(field->text(), "园😀a");
    EXPECT_EQ(changed, 3);
    ASSERT_GE(delegate->asked.size(), 3u);
    EXPECT_EQ(delegate->asked[2].first, (TextRange{3, 0}));  // after 园 and the two units of 😀
    EXPECT_TRUE(field->isFirstResponder());

    EXPECT_TRUE(driver.clearText(field));
    // The last question about the clearing covers the first unit, range {0, 1}.
    EXPECT_EQ(delegate->asked.back().first, (TextRange{0, 1}));
    EXPECT_TRUE(driver.shows("请输入手机号"));  // the placeholder is shown again

    // Return goes to textFieldShouldReturn, which resigns the field.
    EXPECT_TRUE(driver.pressReturn());
    EXPECT_EQ(delegate->returns, 1);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldTest, SecureFieldShowsBulletsAndOnlyOneFieldEdits) {
    auto a = TextField::create({0, 100, 100, 30});
    auto b = TextField::create({0, 140, 100, 30});
    b->setSecureTextEntry(true);
    window()->addSubview(a);
    window()->addSubview(b);
    // Typing into b moves editing away from a, and the secure field shows one bullet per
    // character.
    EXPECT_TRUE(driver.tap(a));
    EXPECT_TRUE(a->isFirstResponder());
    EXPECT_TRUE(driver.type(b, "pw1"));
    EXPECT_FALSE(a->isFirstResponder());
    EXPECT_EQ(b->displayedText(), "•••");
    EXPECT_TRUE(window()->endEditing());
    EXPECT_EQ(View::firstResponder(), nullptr);
}

namespace {
struct SendOnReturn : TextViewDelegate {
    std::vector<std::string> sent;
    int changes = 0;
    // A "\n" is refused: instead the current text is recorded as sent and cleared. Any other text
    // is allowed.
    bool shouldChangeTextInRange(TextView& tv, TextRange, const std::string& s) override {
        if (s != "\n") return true;
        sent.push_back(tv.text());
        tv.setText("");
        return false;
    }
    void textViewDidChange(TextView&) override { ++changes; }
};
}  // namespace

TEST_F(TextFieldTest, TextViewReturnKeyCanBeRefusedAndSetTextTellsNoOne) {
    auto tv = TextView::create({0, 100, 200, 40});
    window()->addSubview(tv);
    auto delegate = std::make_shared<SendOnReturn>();
    tv->setDelegate(delegate);
    EXPECT_TRUE(driver.type(tv, "你好"));
    EXPECT_TRUE(driver.pressReturn(tv) == false);
    EXPECT_EQ(delegate->sent, (std::vector<std::string>{"你好"}));
    EXPECT_EQ(tv->text(), "");
    // Only the two typed characters count; neither the refused return nor the delegate's
    // setText("") does.
    EXPECT_EQ(delegate->changes, 2);
    tv->setText("[微笑]");
    EXPECT_EQ(delegate->changes, 2);
    // Range {1, 2} covers both UTF-16 units of 😀, so replacing it with "x" leaves "axb".
    EXPECT_EQ(replaceUtf16Range("a😀b", {1, 2}, "x"), "axb");
}

// A tap on the field being edited keeps it editing, also when the screen put a tap recognizer
// on it that ends editing (the chat's input bar toggles the keyboard so): the field's own tap
// comes after the recognizer and takes the keyboard back, as on the phone. Typed text then
// goes on reaching it.
TEST_F(TextFieldTest, ATapOnTheFieldBeingEditedKeepsItEditing) {
    auto field = TextField::create({10, 100, 200, 30});
    auto plain = TextView::create({10, 150, 200, 40});
    auto bar = TextView::create({10, 200, 200, 40});
    auto toggle = TapGestureRecognizer::create();
    // Captures the bar weakly, so the recognizer holds no owning reference to the view it is
    // attached to.
    toggle->addAction([bar = std::weak_ptr(bar)](GestureRecognizer&) {
        auto view = bar.lock();
        if (view->isEditing()) view->resignFirstResponder();
        else view->becomeFirstResponder();
    });
    bar->addGestureRecognizer(toggle);
    auto delegate = std::make_shared<SendOnReturn>();
    bar->setDelegate(delegate);
    // A plain field, a plain text view, and the bar with the toggling recognizer and the sending
    // delegate.
    const std::shared_ptr<View> cases[] = {field, plain, bar};
    for (const auto& view : cases) window()->addSubview(view);
    auto textOf = [](const std::shared_ptr<View>& view) {
        if (auto f = std::dynamic_pointer_cast<TextField>(view)) return f->text();
        return std::dynamic_pointer_cast<TextView>(view)->text();
    };
    for (const auto& view : cases) {
        // The views' y positions, 100, 150 and 200, tell the cases apart in a failure.
        SCOPED_TRACE(view->frame().y());
        EXPECT_TRUE(driver.tap(view));
        EXPECT_TRUE(view->isFirstResponder());
        EXPECT_TRUE(driver.type(View::firstResponder(), "你好"));
        driver.pressReturn();
        EXPECT_TRUE(driver.tap(view));
        EXPECT_TRUE(view->isFirstResponder()) << "the tap ended editing";
        EXPECT_TRUE(driver.type(View::firstResponder(), "再见"));
        EXPECT_NE(textOf(view).find("再见"), std::string::npos);
    }
    // Only the bar has SendOnReturn, so its return sends the one "你好"; the later "再见" is never
    // sent.
    EXPECT_EQ(delegate->sent, std::vector<std::string>{"你好"});
}

class GestureTest : public UITest {};

TEST_F(GestureTest, TapAndLongPressReachTheirRecognizersThroughTheDriver) {
    auto v = View::create({0, 100, 100, 100});
    window()->addSubview(v);
    auto tap = TapGestureRecognizer::create();
    int taps = 0;
    tap->addAction([&](GestureRecognizer&) { ++taps; });
    v->addGestureRecognizer(tap);
    auto press = LongPressGestureRecognizer::create();
    std::vector<GestureState> states;
    std::vector<gfx::Point> where;
    press->addAction([&](GestureRecognizer& g) {
        states.push_back(g.state());
        where.push_back(g.locationInView(nullptr));
    });
    v->addGestureRecognizer(press);

    // Each driver call reports whether a recognizer took the gesture.
    EXPECT_TRUE(driver.tap(v));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(driver.longPressBegin(v));
    EXPECT_TRUE(driver.longPressMove(v, {50, -21}));
    EXPECT_TRUE(driver.longPressEnd(v));
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}));
    // The location reported on Changed is the point passed to longPressMove.
    EXPECT_EQ(where[1], (gfx::Point{50, -21}));

    // a delegate may refuse the gesture; a pinch-like recognizer waiting for a press that is
    // still going does not begin
    struct Refuse : GestureRecognizerDelegate {
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
    };
    auto refuse = std::make_shared<Refuse>();
    // With the delegate refusing, the driver's tap fails and the count stays at 1.
    tap->setDelegate(refuse);
    EXPECT_FALSE(driver.tap(v));
    EXPECT_EQ(taps, 1);
    auto waiting = TapGestureRecognizer::create();
    // waiting must see press fail first; press is set to Began and still going, so waiting does
    // not recognize.
    waiting->requireGestureRecognizerToFail(press);
    v->addGestureRecognizer(waiting);
    press->moveTo(GestureState::Began, {1, 1});
    EXPECT_FALSE(waiting->recognize({1, 1}));
}

// A held button follows the finger: a move 150 points up leaves it and the end there sends
// TouchUpOutside, with no enter or TouchUpInside between.
TEST_F(GestureTest, ControlHeldDownByTheDriverSendsDragExitAndUpOutside) {
    auto b = Button::create({100, 300, 100, 40});
    window()->addSubview(b);
    std::vector<std::string> seen;
    b->addAction([&](Control&) { seen.push_back("down"); }, ControlEvent::TouchDown);
    b->addAction([&](Control&) { seen.push_back("exit"); }, ControlEvent::TouchDragExit);
    b->addAction([&](Control&) { seen.push_back("upOutside"); }, ControlEvent::TouchUpOutside);
    EXPECT_TRUE(driver.longPressBegin(b));
    EXPECT_TRUE(driver.longPressMove(b, {50, -150}));
    EXPECT_TRUE(driver.longPressEnd(b));
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "exit", "upOutside"}));
}

TEST_F(GestureTest, TheDriverTapsTheSegmentItNamesAndTheTextAFingerReaches) {
    auto segments = SegmentedControl::create({"消息", "好友", "群组"}, {20, 100, 300, 40});
    window()->addSubview(segments);
    std::vector<int> chosen;
    segments->addAction([&](Control&) { chosen.push_back(segments->selectedSegmentIndex()); },
                        ControlEvent::ValueChanged);
    // Naming a segment's title taps that segment: "群组" selects 2, then "消息" selects 0.
    EXPECT_TRUE(driver.tap("群组"));
    EXPECT_TRUE(driver.tap("消息"));
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));

    // Two screens' views show the same name; the one lying covered under the other is not
    // what a person taps.
    auto below = View::create({0, 200, 375, 100});
    auto hidden = Label::create({10, 10, 100, 20});
    hidden->setText("芳芳老师");
    below->addSubview(hidden);
    // above is opaque, added later and spans y 150 to 450, so it covers the label in below at y
    // 210 to 230.
    auto above = View::create({0, 150, 375, 300});
    above->setBackgroundColor(gfx::Color::whiteColor());
    auto shown = Label::create({10, 200, 100, 20});
    shown->setText("芳芳老师");
    above->addSubview(shown);
    window()->addSubview(below);
    window()->addSubview(above);
    EXPECT_EQ(driver.find("芳芳老师"), shown);
    above->removeFromSuperview();
    // Once the cover is gone, the label below is the one found.
    EXPECT_EQ(driver.find("芳芳老师"), hidden);

}

// Picture names match without their extension or with the @2x.png suffix, and an accessibility
// label matches too; an unknown or empty name matches nothing.
TEST_F(UITest, ViewsWithoutTextAreFoundByPictureNameOrAccessibilityLabel) {
    auto more = Button::create({{300, 20}, {20, 20}});
    more->setImage(gfx::Image::named("more_operate1"));
    auto back = Button::create({{0, 20}, {20, 20}});
    back->setBackgroundImage(gfx::Image::named("blackback_.png"));
    auto photo = Button::create({{10, 100}, {120, 120}});
    photo->setAccessibilityLabel("照片");
    auto hidden = Button::create({{10, 300}, {20, 20}});
    hidden->setImage(gfx::Image::named("more_operate1"));
    hidden->setHidden(true);
    for (auto& v : {more, back, photo, hidden}) window()->addSubview(v);

    struct Case {
        const char* name;
        std::shared_ptr<View> found;  // null: nothing
    };
    for (const Case& c : {Case{"more_operate1", more}, Case{"more_operate1@2x.png", more}, Case{"blackback_", back},
                          Case{"照片", photo}, Case{"01_179", nullptr}, Case{"", nullptr}}) {
        auto all = driver.findAllNamed(c.name);
        // Only buttons are kept before comparing, so the check is about the buttons alone.
        std::erase_if(all, [](const std::shared_ptr<View>& v) { return !std::dynamic_pointer_cast<Button>(v); });
        EXPECT_EQ(all.empty() ? nullptr : all.front(), c.found) << c.name;
        // The hidden button carries the same picture but must not be returned.
        EXPECT_LE(all.size(), 1u) << c.name;  // the hidden one is not seen
    }
    // An accessibility label is not read as shown text.
    EXPECT_FALSE(driver.shows("照片")) << "a label is not a text a person reads";
}
