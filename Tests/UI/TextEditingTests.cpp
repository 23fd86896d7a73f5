// Editing at the caret in the text field and the text view, as a person does it: edits go in
// where the caret stands and the delegate is asked about the range that really changes; the
// caret steps over whole characters and lines, lands where a finger taps, and a text taller
// than its view scrolls to keep the caret's line in sight.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "Platform/UI/Renderer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "PictureReading.h"
#include "UITestFixture.h"

using namespace ui;

namespace {

const std::string kRefused = "✗";  // the delegate refuses a replacement holding this

struct AskingDelegate : TextFieldDelegate, TextViewDelegate {
    std::vector<std::pair<TextRange, std::string>> asked;
    bool answer(TextRange range, const std::string& replacement) {
        asked.push_back({range, replacement});
        return replacement.find(kRefused) == std::string::npos;
    }
    bool shouldChangeCharacters(TextField&, TextRange range, const std::string& s) override { return answer(range, s); }
    bool shouldChangeTextInRange(TextView&, TextRange range, const std::string& s) override { return answer(range, s); }
};

// The field or the text view, as the cases use them.
struct Editable {
    const char* kind;
    std::shared_ptr<View> view;
    std::function<std::string()> text;
    std::function<size_t()> caret;
    std::function<gfx::Rect(size_t)> caretRect;
};

Editable makeField(const std::shared_ptr<AskingDelegate>& delegate, const std::string& text) {
    auto field = TextField::create({10, 100, 300, 40});
    field->setText(text);
    field->setDelegate(delegate);
    return {"text field", field, [field] { return field->text(); }, [field] { return field->caretLocation(); },
            [field](size_t at) { return field->caretRect(at); }};
}

// A password field: it shows a bullet for each character, and its caret stands among them.
Editable makeSecureField(const std::shared_ptr<AskingDelegate>& delegate, const std::string& text) {
    Editable made = makeField(delegate, text);
    std::static_pointer_cast<TextField>(made.view)->setSecureTextEntry(true);
    made.kind = "secure text field";
    return made;
}

Editable makeTextView(const std::shared_ptr<AskingDelegate>& delegate, const std::string& text) {
    auto view = TextView::create({10, 200, 300, 100});
    view->setText(text);
    view->setDelegate(delegate);
    return {"text view", view, [view] { return view->text(); }, [view] { return view->caretLocation(); },
            [view](size_t at) { return view->caretRect(at); }};
}

using Maker = Editable (*)(const std::shared_ptr<AskingDelegate>&, const std::string&);
const Maker kMakers[] = {makeField, makeSecureField, makeTextView};

using Question = std::pair<TextRange, std::string>;

}  // namespace

class TextEditingTest : public UITest {};

// Each edit starts from the text with the caret at its end, moves it with the keys, then types,
// pastes or deletes. 👍🏽 is a thumb with a skin tone (4 UTF-16 units), 👨‍👩‍👧 a family joined
// with zero-width joiners (8 units): each is one character to the caret.
TEST_F(TextEditingTest, EditsGoInAtTheCaretAndTheDelegateIsAskedAboutTheirRealRange) {
    using K = EditingKey;
    auto type = [](const std::string& s) { return [s](UITestDriver& d) { d.type(View::firstResponder(), s); }; };
    auto paste = [](const std::string& s) { return [s](UITestDriver& d) { d.paste(s); }; };
    auto press = [](EditingKey key) { return [key](UITestDriver& d) { d.pressKey(key); }; };
    struct Case {
        const char* what;
        std::string text;
        std::vector<EditingKey> moves;
        std::function<void(UITestDriver&)> edit;
        std::string after;
        size_t caret;
        std::optional<Question> asked;  // none: the delegate is not asked
    };
    const Case cases[] = {
        {"typing in the middle", "你好吗", {K::Left}, type("们"), "你好们吗", 3, Question{{2, 0}, "们"}},
        {"typing at the start", "好", {K::Home}, type("你"), "你好", 1, Question{{0, 0}, "你"}},
        {"Backspace at the start", "abc", {K::Home}, press(K::Backspace), "abc", 0, std::nullopt},
        {"Backspace in the middle", "abc", {K::Left}, press(K::Backspace), "ac", 1, Question{{1, 1}, ""}},
        {"Backspace at the end", "abc", {}, press(K::Backspace), "ab", 2, Question{{2, 1}, ""}},
        {"Delete at the start", "abc", {K::Home}, press(K::Delete), "bc", 0, Question{{0, 1}, ""}},
        {"Delete in the middle", "abc", {K::Left, K::Left}, press(K::Delete), "ac", 1, Question{{1, 1}, ""}},
        {"Delete at the end", "abc", {}, press(K::Delete), "abc", 3, std::nullopt},
        {"Backspace over a Chinese character", "园长好", {K::Left}, press(K::Backspace), "园好", 1,
         Question{{1, 1}, ""}},
        {"Backspace over an emoji with its skin tone", "a👍🏽b", {K::Left}, press(K::Backspace), "ab", 1,
         Question{{1, 4}, ""}},
        {"Delete over a joined emoji", "x👨‍👩‍👧y", {K::Left, K::Left}, press(K::Delete), "xy", 1,
         Question{{1, 8}, ""}},
        {"Right steps over a whole emoji", "😀😀", {K::Home, K::Right}, type("a"), "😀a😀", 3, Question{{2, 0}, "a"}},
        {"End after Home", "abc", {K::Home, K::End}, type("d"), "abcd", 4, Question{{3, 0}, "d"}},
        {"paste in the middle", "你好", {K::Left}, paste("老师们"), "你老师们好", 4, Question{{1, 0}, "老师们"}},
        {"a refused change keeps text and caret", "abc", {K::Left}, type(kRefused), "abc", 2,
         Question{{2, 0}, kRefused}},
    };
    for (const Maker make : kMakers) {
        for (const Case& c : cases) {
            auto delegate = std::make_shared<AskingDelegate>();
            const Editable control = make(delegate, c.text);
            SCOPED_TRACE(std::string(control.kind) + ": " + c.what);
            window()->addSubview(control.view);
            ASSERT_TRUE(control.view->becomeFirstResponder());
            for (EditingKey key : c.moves) driver.pressKey(key);
            c.edit(driver);
            EXPECT_EQ(control.text(), c.after);
            EXPECT_EQ(control.caret(), c.caret);
            if (c.asked) {
                ASSERT_EQ(delegate->asked.size(), 1u);
                EXPECT_EQ(delegate->asked[0].first, c.asked->first);
                EXPECT_EQ(delegate->asked[0].second, c.asked->second);
            } else {
                EXPECT_TRUE(delegate->asked.empty());
            }
            window()->endEditing();
            control.view->removeFromSuperview();
        }
    }
}

// A field holds one line, as on the phone: each line break of a paste or of input-method text
// (LF, CR, CR LF, U+2028, U+2029) goes in as one space, and the delegate is asked about the text
// with its spaces. The field then draws its whole text on its line, the caret right after what
// went in, where the next character typed goes.
TEST_F(TextEditingTest, ALineBreakPutIntoAFieldGoesInAsOneSpace) {
    auto paste = [](const std::string& s) { return [s](UITestDriver& d) { d.paste(s); }; };
    auto type = [](const std::string& s) { return [s](UITestDriver& d) { d.type(View::firstResponder(), s); }; };
    struct Case {
        const char* what;
        std::string text;  // the caret at its end
        int lefts;         // Left presses before the edit
        std::function<void(UITestDriver&)> edit;
        std::string after;
        size_t caret;
        Question asked;  // the question about the text with the line break
    };
    const Case cases[] = {
        {"LF pasted at the end", "回复", 0, paste("第一行\n第二行"), "回复第一行 第二行", 9, {{2, 0}, "第一行 第二行"}},
        {"CR pasted at the end", "回复", 0, paste("第一行\r第二行"), "回复第一行 第二行", 9, {{2, 0}, "第一行 第二行"}},
        {"CR LF pasted at the end", "回复", 0, paste("第一行\r\n第二行"), "回复第一行 第二行", 9,
         {{2, 0}, "第一行 第二行"}},
        {"U+2028 pasted at the end", "回复", 0, paste("第一行\u2028第二行"), "回复第一行 第二行", 9,
         {{2, 0}, "第一行 第二行"}},
        {"U+2029 pasted at the end", "回复", 0, paste("第一行\u2029第二行"), "回复第一行 第二行", 9,
         {{2, 0}, "第一行 第二行"}},
        {"a line copied with its line break", "", 0, paste("limei88\n"), "limei88 ", 8, {{0, 0}, "limei88 "}},
        {"an empty line pasted", "ab", 0, paste("\n\r\n"), "ab  ", 4, {{2, 0}, "  "}},
        {"lines pasted in the middle", "回复", 1, paste("甲\r\n乙\n"), "回甲 乙 复", 5, {{1, 0}, "甲 乙 "}},
        {"input-method text with CR LF", "回复", 0, type("好的\r\n谢谢"), "回复好的 谢谢", 7, {{4, 0}, " "}},
        {"a refused paste keeps text and caret", "回复", 1, paste(kRefused + "\n" + kRefused), "回复", 1,
         {{1, 0}, kRefused + " " + kRefused}},
    };
    const gfx::Color tint = View::create()->tintColor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto delegate = std::make_shared<AskingDelegate>();
        auto field = TextField::create({10, 100, 300, 40});
        field->setText(c.text);
        field->setDelegate(delegate);
        window()->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        for (int i = 0; i < c.lefts; ++i) driver.pressKey(EditingKey::Left);
        c.edit(driver);
        EXPECT_EQ(field->text(), c.after);
        EXPECT_EQ(field->caretLocation(), c.caret);
        EXPECT_NE(std::find(delegate->asked.begin(), delegate->asked.end(), c.asked), delegate->asked.end());
        for (const auto& [range, replacement] : delegate->asked)
            EXPECT_EQ(replacement.find_first_of("\r\n"), std::string::npos) << "asked about a line break";

        // Drawn: the whole text on its line, and the caret after the text before it.
        const gfx::Image image = Renderer::render(window());
        const gfx::Rect text = field->textRect().offsetBy(10, 100);
        auto width = [&field](const std::string& s) { return gfx::measureText(s, field->font()).width; };
        const std::string beforeCaret = c.after.substr(0, utf8OffsetOfUtf16(c.after, c.caret));
        const auto caret = picture::areaWhere(image, field->frame(), [&tint](const gfx::Color& p) {
            return picture::near(p, tint, 0.05);
        });
        ASSERT_TRUE(caret) << "no caret";
        EXPECT_NEAR(caret->minX(), text.x() + width(beforeCaret), 1);
        const auto ink = picture::areaWhere(image, field->frame(), picture::isInk);
        ASSERT_TRUE(ink) << "no text";
        const std::string shown = c.after.substr(0, c.after.find_last_not_of(' ') + 1);
        EXPECT_NEAR(ink->maxX(), text.x() + width(shown), 2) << "the text drawn ends elsewhere";
        EXPECT_LT(ink->height(), field->font().lineHeight()) << "more than one line drawn";
        window()->endEditing();
        field->removeFromSuperview();
    }
}

// A tap in the text puts the caret at the character boundary nearest to it: on either side of
// a character's middle, on a later line of a text view, and far down a text long enough to be
// laid out in several blocks.
TEST_F(TextEditingTest, ATapPutsTheCaretAtTheNearestCharacterBoundary) {
    std::string longText;
    for (int line = 1; line <= 150; ++line) longText += (line > 1 ? "\n" : "") + std::string("第") + std::to_string(line % 10) + "行";
    struct Case {
        const char* what;
        std::string text;
        size_t target;   // the boundary tapped near
        double nudge;    // points right of it
        bool textViewOnly;
    };
    const Case cases[] = {
        {"just after a boundary", "你好abc", 2, 2, false},
        {"just before a boundary", "你好abc", 3, -2, false},
        {"at the start", "你好abc", 0, 1, false},
        {"on a later line", "你好\n明天见", 5, 1, true},
        {"a hundred lines down a long text", longText, 4 * 120 + 1, 1, true},
    };
    for (const Maker make : kMakers) {
        for (const Case& c : cases) {
            auto delegate = std::make_shared<AskingDelegate>();
            const Editable control = make(delegate, c.text);
            if (c.textViewOnly && !std::dynamic_pointer_cast<TextView>(control.view)) continue;
            SCOPED_TRACE(std::string(control.kind) + ": " + c.what);
            window()->addSubview(control.view);
            ASSERT_TRUE(control.view->becomeFirstResponder());
            // The boundary scrolled into sight first, as a person drags the text to it.
            if (auto view = std::dynamic_pointer_cast<TextView>(control.view)) view->setCaretLocation(c.target);
            const gfx::Rect target = control.caretRect(c.target);
            ASSERT_TRUE(driver.tapAt(control.view, {target.x() + c.nudge, target.midY()}));
            EXPECT_EQ(control.caret(), c.target);
            EXPECT_TRUE(delegate->asked.empty());
            window()->endEditing();
            control.view->removeFromSuperview();
        }
    }
}

// Up and Down keep the caret near its place across; Home and End go to the ends of its line
// (a wrapped line too); both work across the blocks a long text is laid out in. End on a
// wrapped line leaves the caret at that line's end, and the keys go on from there.
TEST_F(TextEditingTest, TextViewKeysMoveTheCaretByLines) {
    using K = EditingKey;
    std::string longText;
    for (int line = 0; line < 100; ++line) longText += (line ? "\n" : "") + std::string("ab");  // 3 units a line
    const std::string wrapped(80, 'x');  // wraps in a view 300 points wide
    // At 12 points 24 characters fill a line; "，" may not start one, so "二" wraps with it: the
    // first line holds 23, the second ends at the line break (33), the last holds 2.
    std::string wrappedLines;
    for (int i = 0; i < 23; ++i) wrappedLines += "一";
    wrappedLines += "二，三三三三三三三三\n末行";
    struct Case {
        const char* what;
        std::string text;
        size_t from;
        std::vector<EditingKey> keys;
        size_t caret;
    };
    const Case cases[] = {
        {"Up from the second line", "你好吗\n明天见", 6, {K::Up}, 2},
        {"Down from the first line", "你好吗\n明天见", 1, {K::Down}, 5},
        {"Up on the first line goes to the start", "你好吗\n明天见", 2, {K::Up}, 0},
        {"Down on the last line goes to the end", "你好吗\n明天见", 5, {K::Down}, 7},
        {"Home and End on a line of several", "你好吗\n明天见", 5, {K::Home}, 4},
        {"End on the first line", "你好吗\n明天见", 1, {K::End}, 3},
        {"Down across the first block's end", longText, 63 * 3 + 1, {K::Down}, 64 * 3 + 1},
        {"Up across the second block's start", longText, 64 * 3 + 2, {K::Up}, 63 * 3 + 2},
        {"Home on the second row of a wrapped line", wrapped, 79, {K::Home}, 0},
        {"End on a wrapped line", wrappedLines, 3, {K::End}, 23},
        {"Home after End on a wrapped line", wrappedLines, 3, {K::End, K::Home}, 0},
        {"Down after End on a wrapped line", wrappedLines, 3, {K::End, K::Down}, 33},
        {"Left after End on a wrapped line", wrappedLines, 3, {K::End, K::Left}, 22},
        {"Right after End on a wrapped line", wrappedLines, 3, {K::End, K::Right}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = TextView::create({10, 200, 300, 100});
        view->setText(c.text);
        window()->addSubview(view);
        ASSERT_TRUE(view->becomeFirstResponder());
        view->setCaretLocation(c.from);
        for (EditingKey key : c.keys) view->pressKey(key);
        if (c.text == wrapped) {
            // The wrapped line's second row starts where its first one ends.
            EXPECT_GT(view->caretLocation(), 0u);
            EXPECT_LT(view->caretLocation(), c.from);
        } else {
            EXPECT_EQ(view->caretLocation(), c.caret);
        }
        view->removeFromSuperview();
        window()->endEditing();
    }
}

// A text view whose text is taller than it scrolls so that the caret's line is whole in sight
// after every change and every caret move; a person can still drag it to read the rest.
TEST_F(TextEditingTest, ATextTallerThanItsViewScrollsToKeepTheCaretLineInSight) {
    auto view = TextView::create({10, 200, 300, 62});
    view->setFont(gfx::Font::system(18));
    window()->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    auto inSight = [&view] {
        const gfx::Rect line = view->caretRect(view->caretLocation());
        const double top = view->contentOffset().y;
        return line.minY() >= top - 0.01 && line.maxY() <= top + view->bounds().height() + 0.01;
    };
    using K = EditingKey;
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"typing line after line", [&] { driver.type(view, "第一行\n第二行\n第三行\n第四行\n第五行"); }},
        {"Up to the first line", [&] { for (int i = 0; i < 4; ++i) driver.pressKey(K::Up); }},
        {"Down to the last line", [&] { for (int i = 0; i < 4; ++i) driver.pressKey(K::Down); }},
        {"Home on the last line", [&] { driver.pressKey(K::Home); }},
        {"deleting back to the first line",
         [&] {
             for (int i = 0; i < 16; ++i) driver.pressKey(K::Backspace);
         }},
        {"pasting lines in the middle", [&] { driver.paste("甲\n乙\n丙\n丁"); }},
        {"the caret put at the text's start", [&] { view->setCaretLocation(0); }},
        {"the view growing", [&] { view->setFrame({10, 200, 300, 80}); }},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_TRUE(inSight()) << step.what << ": caret line " << view->caretRect(view->caretLocation()).minY()
                               << ", offset " << view->contentOffset().y;
    }
    // Dragged to the end, the view stays there until the text or the caret changes.
    ASSERT_GT(view->contentSize().height, view->bounds().height());
    view->drag({0, 500});
    const double dragged = view->contentOffset().y;
    EXPECT_GT(dragged, 0);
    EXPECT_FALSE(inSight());
    driver.pressKey(K::Right);
    EXPECT_TRUE(inSight());
}
