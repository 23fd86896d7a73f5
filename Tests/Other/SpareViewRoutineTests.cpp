// Interface files and reusable cells, the two layer animations, and views cut into images.

#include <gtest/gtest.h>

#include <numbers>

#include "Classes/Other/CALayer+Anim.h"
#include "Classes/Other/UIImage+Cut.h"
#include "Classes/Other/UITableViewCell+Extend.h"
#include "Classes/Other/UIView+Extend.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Tests/UI/UITestFixture.h"

namespace {

// The className is the name of the interface file that Rows loads cells from, and "cellID" is the
// reuse identifier. The reuse test relies on both strings.
class XIBCell : public ui::TableViewCell {
public:
    XIBCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "cellID") {}
    std::string className() const override { return "XIBCell"; }
};

// A data source of 40 rows. Each row's cell comes through cellWithTableView, and the row number is
// written into its label so a reused cell can be checked by its text.
struct Rows : ui::TableViewDataSource {
    int numberOfRowsInSection(ui::TableView&, int) override { return 40; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override
    {
        auto cell = UITableViewCell_Extend::cellWithTableView<XIBCell>(table, "XIBCell");
        // cellWithTableView can return null, for instance when the file's first view is not an
        // XIBCell, so the label is set only on a real cell.
        if (cell) cell->textLabel()->setText(std::to_string(ip.row));
        return cell;
    }
};

using SpareViewRoutines = UITest;

// viewFromXIB returns the first view the registered loader gives. It returns null for an empty
// result, for an unregistered name, and for a first view that is not of the requested type.
TEST_F(SpareViewRoutines, ViewFromXIBTakesTheFirstTopLevelView)
{
    auto first = ui::View::create({0, 0, 10, 10});
    UIView_Extend::registerXIB("TwoViews", [&] { return std::vector<std::shared_ptr<ui::View>>{first, ui::View::create()}; });
    UIView_Extend::registerXIB("Empty", [] { return std::vector<std::shared_ptr<ui::View>>{}; });
    EXPECT_EQ(UIView_Extend::viewFromXIB("TwoViews"), first);
    EXPECT_EQ(UIView_Extend::viewFromXIB("Empty"), nullptr);
    EXPECT_EQ(UIView_Extend::viewFromXIB("NoSuchFile"), nullptr);
    EXPECT_EQ(UIView_Extend::viewFromXIB<XIBCell>("TwoViews"), nullptr) << "not a cell of that class";
}

// The table is 220 points tall and its rows are 44, so the first layout shows exactly 220 / 44 = 5
// rows, and each one loads the file.
TEST_F(SpareViewRoutines, CellsComeFromTheReusePoolBeforeTheInterfaceFile)
{
    int loads = 0;
    UIView_Extend::registerXIB("XIBCell", [&] {
        ++loads;
        return std::vector<std::shared_ptr<ui::View>>{std::make_shared<XIBCell>()};
    });
    auto rows = std::make_shared<Rows>();
    auto table = ui::TableView::create({0, 0, 320, 220});
    table->setDataSource(rows);
    table->layoutIfNeeded();
    // The load count after the first layout is the baseline, and scrolling must not raise it.
    const int firstScreen = loads;
    EXPECT_EQ(firstScreen, 5) << "one per visible row";
    // Scrolling 20 rows of 44 points brings rows 20 to 24 on screen. Their cells come from those
    // the first screen gave back under "cellID", not from new loads.
    table->setContentOffset({0, 44 * 20});
    table->layoutIfNeeded();
    EXPECT_EQ(loads, firstScreen) << "scrolled rows reuse the cells under \"cellID\"";
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 21})->textLabel()->text(), "21");
}

TEST_F(SpareViewRoutines, ShakeAndQuarterTurnAreKeptUntilTheyComplete)
{
    auto layer = ui::View::create({0, 0, 40, 40});
    // The shake is stored on the layer under "rotation". It swings transform.rotation.z through
    // the given values for 0.2 seconds, 3 times.
    auto shake = CALayer_Anim::anim_shake(*layer, {-0.1, 0.1, -0.1}, 0.2, 3);
    ASSERT_TRUE(shake);
    EXPECT_EQ(shake->keyPath, "transform.rotation.z");
    EXPECT_EQ(shake->values, (std::vector<double>{-0.1, 0.1, -0.1}));
    EXPECT_EQ(CALayer_Anim::animationForKey(*layer, "rotation"), shake);

    struct Case {
        int axis;
        const char* keyPath;
    };
    // Axes 0, 1 and 2 select x, y and z. Each call replaces the layer's "reversAnim" with a new
    // quarter turn of pi/2.
    for (const Case& c : {Case{0, "transform.rotation.x"}, Case{1, "transform.rotation.y"}, Case{2, "transform.rotation.z"}}) {
        auto turn = CALayer_Anim::anim_revers(*layer, c.axis, 0.5, true, 2, "easeIn");
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->keyPath, c.keyPath);
        EXPECT_EQ(turn->toValue, std::numbers::pi / 2);
        EXPECT_TRUE(turn->autoreverses);
        EXPECT_EQ(CALayer_Anim::animationForKey(*layer, "reversAnim"), turn) << "replaces the one before";
    }
    // An axis past 2 returns null, yet the old "reversAnim" is still removed.
    EXPECT_EQ(CALayer_Anim::anim_revers(*layer, 3, 0.5, false, 1, ""), nullptr);
    EXPECT_EQ(CALayer_Anim::animationForKey(*layer, "reversAnim"), nullptr) << "removed even for an unknown axis";

    auto turn = CALayer_Anim::anim_revers(*layer, 1, 0.5, true, 2, "");
    // 0.59 s is just short of the shake's 0.2 × 3 = 0.6 s, so the shake must still be on the
    // layer. Another 0.02 s passes its end.
    loop.advance(0.59);  // the shake: 0.2 x 3
    loop.runUntilIdle();
    EXPECT_EQ(CALayer_Anim::animationForKey(*layer, "rotation"), shake);
    loop.advance(0.02);
    loop.runUntilIdle();
    EXPECT_EQ(CALayer_Anim::animationForKey(*layer, "rotation"), nullptr);
    // The quarter turn started at time 0 and runs 0.5 s × 2 repeats, doubled by autoreverse, for 2
    // s in all. At 0.61 s it remains, and 1.5 s later, at 2.11 s, it is gone.
    EXPECT_EQ(CALayer_Anim::animationForKey(*layer, "reversAnim"), turn) << "0.5 x 2, reversed: 2 seconds";
    loop.advance(1.5);
    loop.runUntilIdle();
    EXPECT_EQ(CALayer_Anim::animationForKey(*layer, "reversAnim"), nullptr);
}

TEST_F(SpareViewRoutines, CutFromViewAndScreen)
{
    // The red view is 20 × 10 points and its blue subview covers the right half. So the image
    // reads red near the left edge and blue near the right.
    auto view = ui::View::create({30, 40, 20, 10});
    view->setBackgroundColor(gfx::Color::red());
    auto inner = ui::View::create({10, 0, 10, 10});
    inner->setBackgroundColor(gfx::Color::blue());
    view->addSubview(inner);
    // The image is rendered at the screen's scale, so pixel positions are in pixels rather than
    // points. pixelWidth() - 2 lands in the blue half at any scale.
    auto image = UIImage_Cut::cutFromView(view);
    EXPECT_EQ(image.size(), (gfx::Size{20, 10}));
    EXPECT_EQ(image.scale(), ui::Screen::scale());
    EXPECT_EQ(image.pixel(2, 2), gfx::Color::red());
    EXPECT_EQ(image.pixel(image.pixelWidth() - 2, 2), gfx::Color::blue());

    auto window = ui::Window::create();
    window->setBackgroundColor(gfx::Color::green());
    window->makeKeyAndVisible();
    // cutScreen captures the screen at its full size, so the centre pixel shows the key window's
    // green background.
    auto screen = UIImage_Cut::cutScreen();
    EXPECT_EQ(screen.size(), ui::Screen::size());
    EXPECT_EQ(screen.pixel(screen.pixelWidth() / 2, screen.pixelHeight() / 2), gfx::Color::green());
}

}  // namespace
