// The renderer: a sample list screen driven through refresh, deletion and load-more, then
// drawn as a person would see it; and the basic drawing rules on small view trees.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Graphics/DrawingCapture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "PictureReading.h"
#include "SampleListScreen.h"
#include "UITestFixture.h"

using namespace ui;

namespace {

using picture::at;
using picture::near;

::testing::AssertionResult isColor(const gfx::Color& c, const gfx::Color& want) {
    if (near(c, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << c.r * 255 << ", " << c.g * 255 << ", " << c.b * 255
                                         << ", a " << c.a << ") is not (" << want.r * 255 << ", " << want.g * 255
                                         << ", " << want.b * 255 << ", a " << want.a << ")";
}

// How many pixels of a region (points) are darker than mid grey: where text is drawn.
int darkPixels(const gfx::Image& image, const gfx::Rect& r) {
    int n = 0;
    for (int y = int(r.minY() * 2); y < int(r.maxY() * 2); ++y)
        for (int x = int(r.minX() * 2); x < int(r.maxX() * 2); ++x) {
            gfx::Color c = image.pixel(x, y);
            if (c.a > 0.5 && c.r + c.g + c.b < 1.5) ++n;
        }
    return n;
}

std::string screenshotPath(const std::string& name) {
    setenv("TOVIRA_SCREENSHOT_DIR", "screenshots", 0);
    return Renderer::saveScreenshot(name);
}

const std::vector<SampleRosterViewController::Entry> kRoster = {
    {"A", "安琪"}, {"A", "艾米"}, {"B", "白雪"}, {"B", "包子涵"}, {"C", "陈思远"}, {"C", "程一诺"},
    {"D", "邓小乐"}, {"F", "方圆"}, {"G", "高天乐"}, {"H", "韩梅梅"}, {"L", "李华"}, {"W", "王小明"}};

TEST_F(UITest, SampleRosterIsRefreshedEditedPagedAndDrawnAsAPhoneScreen) {
    auto roster = showSampleRoster(window());
    driver.layout();
    // opening starts the first load
    EXPECT_EQ(roster->refreshRequests, 1);
    EXPECT_TRUE(roster->header()->isRefreshing());
    EXPECT_TRUE(driver.shows("正在刷新..."));
    roster->showRows(kRoster);
    driver.layout();
    EXPECT_FALSE(roster->header()->isRefreshing());
    EXPECT_EQ(roster->table()->contentOffset().y, 0) << "the header slid away";
    EXPECT_TRUE(driver.shows("安琪"));
    EXPECT_TRUE(driver.shows("A"));

    // pulling down less than the header does nothing, further refreshes
    roster->table()->drag({0, -30});
    EXPECT_EQ(roster->refreshRequests, 1);
    roster->table()->drag({0, -80});
    EXPECT_EQ(roster->refreshRequests, 2);
    EXPECT_EQ(roster->table()->contentOffset().y, -RefreshHeader::kHeight) << "the header stays in view";
    roster->table()->drag({0, -80});
    EXPECT_EQ(roster->refreshRequests, 2) << "no second refresh while one runs";
    roster->showRows(kRoster);

    // swipe a row away
    ASSERT_TRUE(roster->table()->swipeToDelete({1, 0}));
    ASSERT_TRUE(driver.tap("删除"));
    driver.layout();
    EXPECT_FALSE(driver.shows("白雪"));
    EXPECT_TRUE(driver.shows("包子涵"));

    // pushing up at the end loads more, until the server has no more
    roster->table()->drag({0, 2000});
    EXPECT_EQ(roster->loadMoreRequests, 1);
    EXPECT_TRUE(roster->footer()->isRefreshing());
    roster->appendRows({{"Z", "张伟"}, {"Z", "赵敏"}}, true);
    driver.layout();
    roster->table()->drag({0, 2000});
    driver.layout();
    EXPECT_EQ(roster->loadMoreRequests, 1);
    EXPECT_TRUE(driver.shows("没有更多数据了"));
    EXPECT_TRUE(driver.shows("赵敏"));

    // back to the top, open a row
    roster->table()->setContentOffset({0, 0});
    ASSERT_TRUE(driver.tap("艾米"));
    EXPECT_EQ(roster->opened, std::vector<std::string>{"艾米"});

    gfx::Image shot = Renderer::render(window());
    EXPECT_EQ(shot.pixelWidth(), 750);
    EXPECT_EQ(shot.pixelHeight(), 1334);
    EXPECT_FALSE(screenshotPath("sample_roster").empty());

    const gfx::Color green = gfx::Color::rgb255(0, 160, 75);
    EXPECT_TRUE(isColor(at(shot, 60, 44), green)) << "navigation bar";
    EXPECT_TRUE(isColor(at(shot, 120, 10), green)) << "the bar's colour under the status bar";
    EXPECT_GT(darkPixels(shot, {140, 20, 95, 44}), 0) << "the title";

    auto table = roster->table();
    auto firstRow = table->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(firstRow, nullptr);
    gfx::Rect label = firstRow->textLabel()->convertRectTo(firstRow->textLabel()->bounds(), window().get());
    EXPECT_GT(darkPixels(shot, label), 20) << "the name of the first row";
    gfx::Rect row = firstRow->convertRectTo(firstRow->bounds(), window().get());
    EXPECT_TRUE(isColor(at(shot, 250, row.minY() + 10), gfx::Color::whiteColor())) << "the empty part of a row";
    // the separator runs under the row from the inset on
    double lineY = row.maxY() - 0.25;
    EXPECT_TRUE(isColor(at(shot, 200, lineY), gfx::Color::rgb255(200, 199, 204)));
    EXPECT_TRUE(isColor(at(shot, 40, lineY), gfx::Color::whiteColor()));
    // the section header band
    gfx::Rect header = table->headerViewForSection(0)->convertRectTo(table->headerViewForSection(0)->bounds(), window().get());
    EXPECT_TRUE(isColor(at(shot, 200, header.midY()), gfx::Color::rgb255(247, 247, 247)));
    // the tab bar at the bottom with its selected title in green
    EXPECT_GT(darkPixels(shot, {0, 667 - 49, 375, 49}), 0);
}

class Gauge : public View {
public:
    using View::View;
    void draw(gfx::DrawingContext& c, const gfx::Rect& rect) override {
        c.setFillColor(gfx::Color::blue());
        c.fillEllipse(rect);
    }
};

TEST_F(UITest, RendererAppliesCornersClippingAlphaHiddenAndCustomDrawing) {
    auto root = View::create({0, 0, 200, 200});
    root->setBackgroundColor(gfx::Color::whiteColor());
    auto card = View::create({20, 20, 100, 100});
    card->setBackgroundColor(gfx::Color::red());
    card->setCornerRadius(30);
    card->setClipsToBounds(true);
    auto overhang = View::create({80, 80, 60, 60});  // reaches past the card, clipped
    overhang->setBackgroundColor(gfx::Color::green());
    card->addSubview(overhang);
    auto faded = View::create({140, 20, 40, 40});
    faded->setBackgroundColor(gfx::Color::black());
    faded->setAlpha(0.5);
    auto hidden = View::create({140, 80, 40, 40});
    hidden->setBackgroundColor(gfx::Color::black());
    hidden->setHidden(true);
    auto gauge = std::make_shared<Gauge>(gfx::Rect{140, 140, 40, 40});
    auto framed = View::create({20, 140, 100, 40});
    framed->setBorderWidth(2);
    framed->setBorderColor(gfx::Color::blue());
    for (auto& v : std::vector<std::shared_ptr<View>>{card, faded, hidden, gauge, framed}) root->addSubview(v);

    gfx::Image image = Renderer::render(root);
    struct Case {
        const char* what;
        gfx::Point p;
        gfx::Color want;
    } cases[] = {
        {"rounded corner left out", {22, 22}, gfx::Color::whiteColor()},
        {"card", {70, 40}, gfx::Color::red()},
        {"subview inside the card", {110, 110}, gfx::Color::green()},
        {"subview clipped at the card's edge", {130, 110}, gfx::Color::whiteColor()},
        {"half transparent black", {160, 40}, gfx::Color::white(0.5)},
        {"hidden view", {160, 100}, gfx::Color::whiteColor()},
        {"custom drawing", {160, 160}, gfx::Color::blue()},
        {"custom drawing stays in its view", {141, 141}, gfx::Color::whiteColor()},
        {"border", {21, 160}, gfx::Color::blue()},
        {"inside the border", {70, 160}, gfx::Color::whiteColor()},
    };
    for (auto& c : cases) EXPECT_TRUE(isColor(at(image, c.p.x, c.p.y), c.want)) << c.what;
}

// The field or text view being edited shows the caret in its tint at its insertion point: right
// after the last character of its text once the text is set, or where it was moved to. A field
// whose text is wider than it scrolls the text so that the caret shows at its right end; a text
// view whose text is taller than it scrolls so that the caret's line shows whole. Where a line
// wraps, the caret that End or a tap put at the end of the upper line shows there, and a
// character typed goes there with the caret after it. Before the first character the caret
// stands clear of it and of the border. A field that is not being edited shows none.
TEST_F(UITest, TheFieldBeingEditedShowsTheCaretAtItsInsertionPoint) {
    const gfx::Font font = gfx::Font::system(18);
    auto width = [&font](const std::string& text) { return gfx::measureText(text, font).width; };
    const double line = font.lineHeight();
    auto field = [&font](const std::string& text, TextAlignment alignment, TextFieldBorderStyle border) {
        auto made = TextField::create({20, 100, 300, 40});
        made->setFont(font);
        made->setText(text);
        made->setPlaceholder("请输入内容");
        made->setTextAlignment(alignment);
        made->setBorderStyle(border);
        return made;
    };
    // As the notice reply bar draws its field: a thin border of the view's own.
    auto borderedField = [&field](const std::string& text) {
        auto made = field(text, TextAlignment::Left, TextFieldBorderStyle::None);
        made->setBorderWidth(1);
        made->setBorderColor(gfx::Color::white(212.0 / 255));
        made->setClipsToBounds(true);
        return made;
    };
    auto textView = [&font](const std::string& text) {
        auto made = TextView::create({20, 200, 300, 120});
        made->setFont(font);
        made->setText(text);
        return made;
    };
    using Act = std::function<void(UITestDriver&)>;
    auto keys = [](std::vector<EditingKey> pressed, std::string typed = "") -> Act {
        return [=](UITestDriver& d) {
            for (EditingKey key : pressed) d.pressKey(key);
            if (!typed.empty()) d.type(View::firstResponder(), typed);
        };
    };
    struct Case {
        const char* what;
        std::shared_ptr<View> view;
        bool editing;
        gfx::Point caret;  // the caret's left edge, halfway down its line (points)
        size_t location = std::string::npos;  // where the caret is put (npos: the text's end)
        Act act = {};       // then keys, typing or a tap
        bool clear = false;  // what is either side of the caret shows: no ink, no border
    };
    const std::string wide = "这是一段比输入框宽得多的文字，一直写下去";
    const std::string tall = "一\n二\n三\n四\n五\n六\n七\n末行";
    // Sixteen characters fill a line; "，" may not start one, so "六" wraps with it and the
    // first line ends with room for one more.
    const std::string firstLine = "一二三四五六七八九十一二三四五";
    const std::string wrapped = firstLine + "六，七八九";
    // The field's text starts 3 points in, room for the caret before it.
    const Case cases[] = {
        {"a field's text", field("abc 你好", TextAlignment::Left, TextFieldBorderStyle::None), true,
         {20 + 3 + width("abc 你好"), 120}},
        {"an empty centred field", field("", TextAlignment::Center, TextFieldBorderStyle::RoundedRect), true,
         {20 + 7 + (300 - 14) / 2.0, 120}},
        {"a text view's one line", textView("你好"), true, {20 + 5 + width("你好"), 200 + 8 + line / 2}},
        {"a text view's last line", textView("你好\n明天见"), true, {20 + 5 + width("明天见"), 200 + 8 + line * 1.5}},
        {"an empty text view", textView(""), true, {20 + 5, 200 + 8 + line / 2}},
        {"a field's text wider than it", field(wide, TextAlignment::Left, TextFieldBorderStyle::None), true,
         {20 + 300 - 3 - 2, 120}},
        {"a field's caret moved into its text", field("abc 你好", TextAlignment::Left, TextFieldBorderStyle::None),
         true, {20 + 3 + width("abc"), 120}, 3},
        {"a text view's caret moved into its last line", textView("你好\n明天见"), true,
         {20 + 5 + width("明"), 200 + 8 + line * 1.5}, 4},
        {"a text view's text taller than it", textView(tall), true, {20 + 5 + width("末行"), 200 + 120 - 8 - line / 2}},
        {"End on the first of two wrapped lines", textView(wrapped), true,
         {20 + 5 + width(firstLine), 200 + 8 + line / 2}, std::string::npos, keys({EditingKey::Up, EditingKey::End})},
        {"End on the first of two wrapped lines, then a typed character", textView(wrapped), true,
         {20 + 5 + width(firstLine + "好"), 200 + 8 + line / 2}, std::string::npos,
         keys({EditingKey::Up, EditingKey::End}, "好")},
        {"a tap past the end of the first of two wrapped lines", textView(wrapped), true,
         {20 + 5 + width(firstLine), 200 + 8 + line / 2}, std::string::npos,
         [&line](UITestDriver& d) { d.tapAt(View::firstResponder(), {295, 8 + line / 2}); }},
        {"a text view's caret at its start", textView("你好"), true, {20 + 3, 200 + 8 + line / 2}, 0, {}, true},
        {"a field's caret at its start", field("abc", TextAlignment::Left, TextFieldBorderStyle::None), true,
         {20 + 1, 120}, std::string::npos, keys({EditingKey::Home}), true},
        {"a bordered field's caret at its start", borderedField("abc"), true, {20 + 2, 120}, std::string::npos,
         keys({EditingKey::Home}), true},
        {"a field not being edited", field("abc", TextAlignment::Left, TextFieldBorderStyle::None), false, {}},
        {"a text view not being edited", textView("你好"), false, {}},
    };
    const gfx::Color tint = View::create()->tintColor();
    const gfx::Color behind = gfx::Color::whiteColor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window()->addSubview(c.view);
        if (c.editing) {
            ASSERT_TRUE(c.view->becomeFirstResponder());
        }
        if (c.location != std::string::npos) {
            if (auto f = std::dynamic_pointer_cast<TextField>(c.view)) f->setCaretLocation(c.location);
            if (auto t = std::dynamic_pointer_cast<TextView>(c.view)) t->setCaretLocation(c.location);
        }
        if (c.act) c.act(driver);
        const gfx::Image image = Renderer::render(window());
        c.view->removeFromSuperview();
        const gfx::Rect whole{0, 0, image.pixelWidth() / image.scale(), image.pixelHeight() / image.scale()};
        const auto caret = picture::areaWhere(image, whole, [&tint](const gfx::Color& p) { return near(p, tint, 0.05); });
        if (!c.editing) {
            EXPECT_FALSE(caret) << "a caret at " << caret->x() << "," << caret->y();
            continue;
        }
        ASSERT_TRUE(caret) << "no caret";
        EXPECT_NEAR(caret->minX(), c.caret.x, 1);
        EXPECT_LE(caret->width(), 2.5);
        EXPECT_LT(caret->minY(), c.caret.y);
        EXPECT_GT(caret->maxY(), c.caret.y);
        EXPECT_NEAR(caret->height(), line, 2);
        if (!c.clear) continue;
        // The pixel columns just left and right of the caret, down its height.
        int covered = 0;
        for (double y = caret->minY(); y < caret->maxY(); y += 1 / image.scale()) {
            if (!near(at(image, caret->minX() - 0.25, y), behind, 0.1)) ++covered;
            if (!near(at(image, caret->maxX() + 0.25, y), behind, 0.1)) ++covered;
        }
        EXPECT_EQ(covered, 0) << "pixels beside the caret at " << caret->minX() << " show a character or the border";
    }
}

TEST_F(UITest, ButtonImagesStayInsideTheButtonAndBackgroundsFillIt) {
    auto root = View::create({0, 0, 200, 120});
    root->setBackgroundColor(gfx::Color::whiteColor());
    auto picture = Button::create({10, 10, 80, 80});  // a 90 x 100 picture in an 80 x 80 button
    picture->setImage(gfx::Image::filled({90, 100}, gfx::Color::red()));
    auto backed = Button::create({110, 10, 80, 40});  // a small background picture is stretched
    backed->setBackgroundImage(gfx::Image::filled({10, 10}, gfx::Color::blue()));
    root->addSubview(picture);
    root->addSubview(backed);

    gfx::Image image = Renderer::render(root);
    struct Case {
        const char* what;
        gfx::Point p;
        gfx::Color want;
    } cases[] = {
        {"picture fitted to the button's height", {50, 88}, gfx::Color::red()},
        {"nothing below the button", {50, 95}, gfx::Color::whiteColor()},
        {"aspect kept: the sides stay clear", {12, 50}, gfx::Color::whiteColor()},
        {"background at a corner", {111, 11}, gfx::Color::blue()},
        {"background at the far corner", {189, 49}, gfx::Color::blue()},
        {"background stops at the button", {150, 52}, gfx::Color::whiteColor()},
    };
    for (auto& c : cases) EXPECT_TRUE(isColor(at(image, c.p.x, c.p.y), c.want)) << c.what;
}

}  // namespace

// Frames to show are drawn in place into the window's own pixels: the same picture as a
// screenshot, the same pixels reused frame after frame, the status bar's ink chosen from what
// lies under it; a screenshot taken earlier does not change with later frames.
TEST_F(UITest, FramesAreDrawnInPlaceIntoTheWindowsOwnPixels) {
    auto window = Window::create({0, 0, 120, 80});
    auto controller = ViewController::create();
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    controller->view()->setBackgroundColor(gfx::Color::black());
    auto box = View::create({40, 40, 20, 20});
    box->setBackgroundColor(gfx::Color::red());
    controller->view()->addSubview(box);

    gfx::Image screenshot = Renderer::render(window, 2);
    const gfx::Canvas& first = Renderer::renderFrame(window, 2);
    const unsigned char* pixels = first.data();
    ASSERT_EQ(first.pixelWidth(), screenshot.pixelWidth());
    ASSERT_EQ(first.pixelHeight(), screenshot.pixelHeight());
    for (int y = 0; y < first.pixelHeight(); y += 3)
        for (int x = 0; x < first.pixelWidth(); x += 3)
            ASSERT_TRUE(isColor(first.pixel(x, y), screenshot.pixel(x, y))) << x << ", " << y;
    // On a dark screen the status bar's signal dots are white.
    EXPECT_TRUE(isColor(first.pixel(int(8.75 * 2), int(10 * 2)), gfx::Color::whiteColor()));

    box->setBackgroundColor(gfx::Color::blue());
    controller->view()->setBackgroundColor(gfx::Color::whiteColor());
    const gfx::Canvas& second = Renderer::renderFrame(window, 2);
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.data(), pixels) << "the frame's pixels are reused";
    EXPECT_TRUE(isColor(second.pixel(100, 100), gfx::Color::blue()));
    EXPECT_TRUE(isColor(second.pixel(int(8.75 * 2), int(10 * 2)), gfx::Color::black())) << "dark ink on white";
    EXPECT_TRUE(isColor(at(screenshot, 50, 50), gfx::Color::red())) << "the screenshot kept its pixels";
}

// A view's background that opaque subviews paint over entirely is not painted (a frame of
// full-screen views would fill every pixel several times), and the picture does not change:
// a subview that lets anything through, or a part that is not on whole pixels, keeps the
// background painted.
TEST_F(UITest, BackgroundsUnderOpaqueSubviewsGiveTheSamePicture) {
    const gfx::Color red = gfx::Color::red(), blue = gfx::Color::blue(), white = gfx::Color::whiteColor();
    // Blue covers on a red 20 x 20 parent; the covers' frames, styled by `style`.
    auto covers = [blue](std::vector<gfx::Rect> frames, std::function<void(View&)> style = {}) {
        return [blue, frames, style](View& parent) {
            for (const auto& frame : frames) {
                auto cover = View::create(frame);
                cover->setBackgroundColor(blue);
                if (style) style(*cover);
                parent.addSubview(cover);
            }
        };
    };
    const gfx::Rect all{0, 0, 20, 20};
    struct Case {
        const char* what;
        gfx::Rect parentFrame;  // in a white 40 x 40 root, at scale 2
        std::function<void(View&)> addCovers;
        gfx::Point probe;
        gfx::Color want;
    } cases[] = {
        {"opaque cover", {10, 10, 20, 20}, covers({all}), {20, 20}, blue},
        {"two covers, one above the other", {10, 10, 20, 20}, covers({{0, 0, 20, 8}, {0, 8, 20, 12}}), {20, 18.25}, blue},
        {"half transparent cover", {10, 10, 20, 20}, covers({all}, [](View& v) { v.setAlpha(0.5); }), {20, 20},
         gfx::Color::rgb(0.5, 0, 0.5)},
        {"half transparent colour", {10, 10, 20, 20},
         covers({all}, [](View& v) { v.setBackgroundColor(gfx::Color::blue().withAlpha(0.5)); }), {20, 20},
         gfx::Color::rgb(0.5, 0, 0.5)},
        {"rounded cover: the parent shows at its corner", {10, 10, 20, 20},
         covers({all}, [](View& v) { v.setCornerRadius(8); }), {10.5, 10.5}, red},
        {"hidden cover", {10, 10, 20, 20}, covers({all}, [](View& v) { v.setHidden(true); }), {20, 20}, red},
        {"cover a point short: the parent shows at its edge", {10, 10, 20, 20}, covers({{0, 0, 19, 20}}),
         {29.5, 20}, red},
        // Edges a quarter point (half a pixel) off: the edge pixels are half parent, half cover.
        {"parent off whole pixels", {10.25, 10, 20, 20}, covers({all}), {10.25, 20}, gfx::Color::rgb(0.5, 0.25, 0.75)},
        {"two covers meeting off whole pixels", {10, 10, 20, 20}, covers({{0, 0, 20, 10.25}, {0, 10.25, 20, 9.75}}),
         {20, 20.25}, gfx::Color::rgb(0.25, 0, 0.75)},
    };
    for (const auto& c : cases) {
        auto root = View::create({0, 0, 40, 40});
        root->setBackgroundColor(white);
        auto parent = View::create(c.parentFrame);
        parent->setBackgroundColor(red);
        c.addCovers(*parent);
        root->addSubview(parent);
        gfx::Image image = Renderer::render(root, 2);
        EXPECT_TRUE(isColor(at(image, c.probe.x, c.probe.y), c.want)) << c.what;
    }
}

// A frame of a window that does not paint every pixel itself starts from white, not from the
// last frame's pixels.
TEST_F(UITest, AFrameOfATranslucentWindowDoesNotShowTheLastFrame) {
    auto window = Window::create({0, 0, 120, 80});
    window->setBackgroundColor(gfx::Color::clear());
    auto controller = ViewController::create();
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    controller->view()->setBackgroundColor(gfx::Color::clear());
    auto box = View::create({40, 40, 20, 20});
    box->setBackgroundColor(gfx::Color::red());
    controller->view()->addSubview(box);
    EXPECT_TRUE(isColor(Renderer::renderFrame(window, 2).pixel(100, 100), gfx::Color::red()));
    box->removeFromSuperview();
    EXPECT_TRUE(isColor(Renderer::renderFrame(window, 2).pixel(100, 100), gfx::Color::whiteColor()));
}

// A captured frame notes the texts of a faded view faded, as they are painted: plain and
// attributed alike.
TEST_F(UITest, ACapturedFrameNotesAFadedViewsTextsFaded) {
    auto window = Window::create({0, 0, 120, 80});
    auto controller = ViewController::create();
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    auto faded = View::create({0, 20, 120, 60});
    faded->setAlpha(0.5);
    controller->view()->addSubview(faded);
    auto plain = Label::create({0, 0, 120, 20});
    plain->setText("plain");
    auto attributed = Label::create({0, 20, 120, 20});
    AttributedText text;
    text.text = "attributed";
    attributed->setAttributedText(text.addColor(0, 4, gfx::Color::red()));
    for (auto& label : {plain, attributed}) {
        label->setTextColor(gfx::Color::black().withAlpha(0.8));
        faded->addSubview(label);
    }

    gfx::DrawingCapture capture;
    Renderer::renderFrame(window, 2);
    std::vector<std::string> noted;
    for (const auto& step : capture.steps()) {
        if (step.kind != gfx::DrawingCapture::Step::Kind::Text) continue;
        if (step.text.text != "plain" && step.text.text != "attributed") continue;
        noted.push_back(step.text.text);
        EXPECT_DOUBLE_EQ(step.text.style.color.a, 0.4) << step.text.text;
    }
    EXPECT_EQ(noted, (std::vector<std::string>{"plain", "attributed"}));

    // And drawn as noted: the text without a colour of its own fades once, as the plain text
    // does (the darkest grey pixel of each label's row).
    const gfx::Image image = Renderer::render(window);
    auto darkestGrey = [&](double top) {
        double darkest = 1;
        for (int y = int(top * image.scale()); y < int((top + 20) * image.scale()); ++y)
            for (int x = 0; x < image.pixelWidth(); ++x)
                if (const gfx::Color p = image.pixel(x, y); std::abs(p.r - p.g) < 0.02)
                    darkest = std::min(darkest, p.g);
        return darkest;
    };
    EXPECT_LT(darkestGrey(20), 0.9) << "no plain text drawn";
    EXPECT_NEAR(darkestGrey(40), darkestGrey(20), 0.05);
}
