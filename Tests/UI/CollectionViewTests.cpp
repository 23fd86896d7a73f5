// Collections: the flow layout's lines, only visible items built and reused, selection,
// headers that stick while their section scrolls, and a screen's own layout.

#include <gtest/gtest.h>

#include <random>

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Label.h"
#include "UITestFixture.h"

using namespace ui;

namespace {

// Data source and delegate for the tests. sections holds each section's item count, one section of
// 400 by default. cellsMade counts only cells built fresh, so reuse can be told from creation.
// sizes, when not empty, gives the size of each item of section 0.
class PhotoGrid : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    std::vector<int> sections{400};
    int cellsMade = 0;
    std::vector<IndexPath> selected;
    std::vector<gfx::Size> sizes;  // per item of section 0 when set

    int numberOfSectionsInCollectionView(CollectionView&) override { return int(sections.size()); }
    int numberOfItemsInSection(CollectionView&, int s) override { return sections.at(size_t(s)); }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, IndexPath ip) override {
        // A dequeued cell that already holds the label with tag 7 is a reused one; only a cell
        // without it counts as made and gets a label sized to its bounds.
        auto cell = cv.dequeueReusableCell("photoCell", ip);
        auto label = std::dynamic_pointer_cast<Label>(cell->contentView()->viewWithTag(7));
        if (!label) {
            ++cellsMade;
            label = Label::create(cell->bounds());
            label->setTag(7);
            cell->contentView()->addSubview(label);
        }
        // Texts such as "照片0-201" are what the driver looks for and taps.
        label->setText("照片" + std::to_string(ip.section) + "-" + std::to_string(ip.item()));
        return cell;
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& cv, const std::string& kind,
                                                                             IndexPath ip) override {
        auto v = cv.dequeueReusableSupplementaryView(kind, "month", ip);
        v->setBackgroundColor(gfx::Color::whiteColor());
        return v;
    }
    void didSelectItemAtIndexPath(CollectionView&, IndexPath ip) override { selected.push_back(ip); }
    gfx::Size sizeForItemAtIndexPath(CollectionView& cv, CollectionViewFlowLayout& layout, IndexPath ip) override {
        // Items of other sections, and all items when sizes is empty, take the base delegate's
        // answer.
        if (!sizes.empty() && ip.section == 0) return sizes.at(size_t(ip.item()));
        return CollectionViewDelegate::sizeForItemAtIndexPath(cv, layout, ip);
    }
};

class CollectionViewTest : public UITest {
protected:
    // Lays out once after adding the view to the key window, so cells exist before a test asserts
    // anything.
    void show(std::shared_ptr<CollectionViewLayout> layout, gfx::Rect frame = {0, 64, 375, 603}) {
        cv = CollectionView::create(frame, std::move(layout));
        cv->setDataSource(grid);
        cv->setDelegate(grid);
        window()->addSubview(cv);
        window()->makeKeyAndVisible();
        driver.layout();
    }
    std::shared_ptr<PhotoGrid> grid = std::make_shared<PhotoGrid>();
    std::shared_ptr<CollectionView> cv;
};

TEST_F(CollectionViewTest, FlowLayoutFillsLinesAndBuildsOnlyVisibleItems) {
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    // side is 91.75: four items and three gaps of 1 take 370 of the 375 points, and a fifth would
    // need 92.75 more.
    double side = (375 - 8) / 4.0;  // four photos a line, as the photo picker's grid
    layout->itemSize = {side, side};
    layout->minimumInteritemSpacing = 1;
    layout->minimumLineSpacing = 1;
    show(layout);
    // Item 5 is the second of the second line, so it sits one side and one gap from the origin on
    // both axes.
    auto a = cv->layoutAttributesForItemAtIndexPath({0, 5});
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->frame.x(), side + 1);
    EXPECT_DOUBLE_EQ(a->frame.y(), side + 1);
    // 400 items make 100 lines of four: 100 sides and 99 gaps, 9274 points.
    EXPECT_DOUBLE_EQ(cv->contentSize().height, 100 * side + 99);
    size_t shown = cv->visibleCells().size();
    EXPECT_EQ(shown, 4u * 7) << "seven lines reach into 603 points";
    EXPECT_EQ(grid->cellsMade, int(shown));

    // After the scroll, at most one line of cells more may have been built; the rest come from
    // cells that left the screen.
    cv->scrollToItemAtIndexPath({0, 200}, CollectionViewScrollPosition::Top, false);
    driver.layout();
    EXPECT_TRUE(driver.shows("照片0-200"));
    EXPECT_FALSE(driver.shows("照片0-0"));
    EXPECT_LE(grid->cellsMade, int(shown) + 4) << "items that scrolled out were reused";

    // The tap must reach the delegate once and also leave the cell marked selected.
    ASSERT_TRUE(driver.tap("照片0-201"));
    ASSERT_EQ(grid->selected.size(), 1u);
    EXPECT_EQ(grid->selected[0], (IndexPath{0, 201}));
    EXPECT_TRUE(cv->cellForItemAtIndexPath({0, 201})->isSelected());
}

// Seven items of 375/7 fill a line, so 42 items make six lines of 40 and a month spans 50 + 240 =
// 290 points.
TEST_F(CollectionViewTest, HeadersStickToTheTopUntilTheirSectionEnds) {
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->itemSize = {375 / 7.0, 40};
    layout->minimumInteritemSpacing = 0;
    layout->minimumLineSpacing = 0;
    layout->headerReferenceSize = {375, 50};
    layout->sectionHeadersPinToVisibleBounds = true;
    grid->sections = {42, 42};  // two months of six weeks
    show(layout, {0, 0, 375, 300});
    // a month: 50 header + 6 lines of 40
    cv->setContentOffset({0, 100});
    driver.layout();
    auto header = cv->supplementaryViewForElementKind(CollectionElementKindSectionHeader, {0, 0});
    ASSERT_NE(header, nullptr);
    // At offset 100 the pinned header sits at the top of the visible bounds.
    EXPECT_EQ(header->frame().minY(), 100);
    cv->setContentOffset({0, 280});
    driver.layout();
    // At offset 280 a pinned header would span 280 to 330, past the month's end at 290, so it is
    // held at 240 to 290.
    EXPECT_EQ(header->frame().maxY(), 290) << "pushed up by the end of its month";
    auto next = cv->supplementaryViewForElementKind(CollectionElementKindSectionHeader, {1, 0});
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->frame().minY(), 290);
}

// Compares layoutAttributesForElementsInRect with a scan of every item's frame over random rects.
// The three cases are vertical, horizontal and vertical with spacing -60, where lines overlap and
// a line's start lies before the previous line's end.
TEST_F(CollectionViewTest, FlowLayoutFindsARectsItemsAsAScanOfAllWould) {
    struct Case {
        CollectionViewScrollDirection direction;
        double lineSpacing;  // negative: lines overlap, their starts go back
    };
    // A fixed seed draws the same sizes and rects on every run, so a failure repeats.
    std::mt19937 random(33);
    // Rect origins from -200 to 6000 and extents up to 900 put probes before, across and past the
    // content.
    std::uniform_real_distribution<double> side(5, 120), place(-200, 6000), extent(0, 900);
    for (const Case& c : {Case{CollectionViewScrollDirection::Vertical, 4}, Case{CollectionViewScrollDirection::Horizontal, 0},
                          Case{CollectionViewScrollDirection::Vertical, -60}}) {
        SCOPED_TRACE(c.lineSpacing);
        auto layout = std::make_shared<CollectionViewFlowLayout>();
        layout->scrollDirection = c.direction;
        layout->minimumLineSpacing = c.lineSpacing;
        layout->headerReferenceSize = {40, 40};
        // An empty middle section sits between two filled ones; only section 0 gets random sizes.
        grid->sections = {300, 0, 120};
        grid->sizes.clear();
        for (int i = 0; i < 300; ++i) grid->sizes.push_back({side(random), side(random)});
        show(layout, {0, 0, 375, 600});
        std::vector<CollectionViewLayoutAttributes> all;
        for (int section = 0; section < 3; ++section)
            for (int item = 0; item < grid->sections[size_t(section)]; ++item) {
                auto a = layout->layoutAttributesForItemAtIndexPath({section, item});
                ASSERT_TRUE(a);
                EXPECT_EQ(a->indexPath, (IndexPath{section, item}));
                all.push_back(*a);
            }
        // One past section 0's last item and a fourth section both have no attributes.
        EXPECT_FALSE(layout->layoutAttributesForItemAtIndexPath({0, 300}));
        EXPECT_FALSE(layout->layoutAttributesForItemAtIndexPath({3, 0}));
        for (int probe = 0; probe < 200; ++probe) {
            gfx::Rect rect{place(random), place(random), extent(random), extent(random)};
            std::vector<IndexPath> expected, found;
            for (auto& a : all)
                if (a.frame.intersects(rect)) expected.push_back(a.indexPath);
            // Only items, with an empty elementKind, are compared; headers are left out because
            // the scan has none.
            for (auto& a : layout->layoutAttributesForElementsInRect(rect))
                if (a.elementKind.empty()) found.push_back(a.indexPath);
            // found must match the scan in order as well as content, section by section and item
            // by item.
            ASSERT_EQ(found, expected) << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
        }
        // Takes the view out of the window, so the next case's show() does not leave two
        // collection views on screen.
        cv->removeFromSuperview();
    }
}

// The tag list's own layout: tags flow left-aligned and wrap; the content height starts at
// one default line.
class TagFlowLayout : public CollectionViewFlowLayout {
public:
    TagFlowLayout() {
        itemSize = {150, 30};
        minimumInteritemSpacing = 10;
        minimumLineSpacing = 10;
    }
    // Height starts at the top inset plus one default line of 30, so an empty list still has
    // content. Items go left to right and wrap when x plus the width plus half the right inset
    // passes the view's width. A wrap adds the wrapping item's height and the line spacing to both
    // y and height. Traced at width 300: 100 at x 0, 120 at x 110, 90 would end at 330, so it
    // wraps to (0, 50) and height becomes 30 + 50 = 80.
    void prepareLayout() override {
        attrs.clear();
        auto* cv = collectionView();
        double width = cv->frame().width();
        height = sectionInset.top + itemSize.height;
        double x = sectionInset.left, y = sectionInset.top;
        for (int i = 0; i < cv->numberOfItemsInSection(0); ++i) {
            gfx::Size s = flowDelegate()->sizeForItemAtIndexPath(*cv, *this, {0, i});
            if (x + s.width + sectionInset.right / 2 > width) {
                x = sectionInset.left;
                y += s.height + minimumLineSpacing;
                height += s.height + minimumLineSpacing;
            }
            attrs.push_back({{0, i}, "", {x, y, s.width, s.height}, 0, false});
            x += s.width + minimumInteritemSpacing;
        }
        height += sectionInset.bottom;
    }
    gfx::Size collectionViewContentSize() override { return {collectionView()->frame().width(), height}; }
    // Hands back every item whatever the rect, which is enough for a list short enough to be seen
    // whole.
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect&) override { return attrs; }
    std::vector<CollectionViewLayoutAttributes> attrs;
    double height = 0;
};

TEST_F(CollectionViewTest, AScreenMaySupplyItsOwnLayout) {
    grid->sections = {3};
    grid->sizes = {{100, 40}, {120, 40}, {90, 40}};
    show(std::make_shared<TagFlowLayout>(), {0, 0, 300, 200});
    auto frameOf = [&](int i) { return cv->cellForItemAtIndexPath({0, i})->frame(); };
    EXPECT_EQ(frameOf(0), (gfx::Rect{0, 0, 100, 40}));
    EXPECT_EQ(frameOf(1), (gfx::Rect{110, 0, 120, 40}));
    EXPECT_EQ(frameOf(2), (gfx::Rect{0, 50, 90, 40}));
    EXPECT_EQ(cv->contentSize().height, 80);
    // With no items only the starting line of 30 is left, and no cells.
    grid->sections = {0};
    cv->reloadData();
    driver.layout();
    EXPECT_EQ(cv->contentSize().height, 30);
    EXPECT_TRUE(cv->visibleCells().empty());
}

}  // namespace
