/*
 * Tests the tag flow layout and the tag list built on it. FixedWidths acts as data source and
 * sizer with fixed widths and height 40, so the layout's placement can be checked with exact
 * numbers. The TagList fixture shows real lists on a shared screen and reads each cell's
 * highlight. The tests cover wrapping, content height, insets, relayout on a width change, the
 * index stored under TCSelectIndexRow, and choices kept by tag text.
 */
#include <gtest/gtest.h>

#include "Classes/AppShell/TCTagListView.h"
#include "Tests/AppShell/SharedScreenTest.h"

namespace {

// A collection 300 points wide whose items have fixed widths.
struct FixedWidths : ui::CollectionViewDataSource, ui::CollectionViewDelegate {
    std::vector<double> widths;
    int numberOfItemsInSection(ui::CollectionView&, int) override { return int(widths.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override
    {
        return std::make_shared<ui::CollectionViewCell>();
    }
    // Rows index widths directly; numberOfItemsInSection returns widths.size(), so every row asked
    // for is in range.
    gfx::Size sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout&, ui::IndexPath ip) override
    {
        return {widths[size_t(ip.row)], 40};
    }
};

TEST(TagFlowLayout, WrapsAndSumsTheContentHeight)
{
    struct Case {
        const char* name;
        std::vector<double> widths;
        gfx::EdgeInsets insets;
        std::vector<gfx::Point> origins;
        double contentHeight;
    };
    // Tags sit 10 apart and each new line starts 50 lower. With 100, 120 and 90, the third wraps
    // because 110 + 120 + 10 + 90 = 330 passes 300, while 145 + 10 + 145 = 300 fits exactly.
    // contentHeight is the last line's y plus 30 plus the bottom inset, so 50 + 30 = 80, 60 + 30 +
    // 5 = 95, and an empty list gives 30 plus its insets.
    const Case cases[] = {
        {"empty list", {}, {}, {}, 30},
        {"empty list with insets", {}, {5, 0, 7, 0}, {}, 42},
        {"third tag wraps", {100, 120, 90}, {}, {{0, 0}, {110, 0}, {0, 50}}, 80},
        {"exact fit stays", {145, 145}, {}, {{0, 0}, {155, 0}}, 30},
        {"first tag wider than the line", {320, 50}, {}, {{0, 50}, {0, 100}}, 130},
        {"insets move and wrap", {100, 100, 100}, {10, 20, 5, 40}, {{20, 10}, {130, 10}, {20, 60}}, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sizes = std::make_shared<FixedWidths>();
        sizes->widths = c.widths;
        auto layout = TCcollectionViewTagFlowLayout::create();
        layout->sectionInset = c.insets;
        auto collection = ui::CollectionView::create({0, 0, 300, 400}, layout);
        collection->setDataSource(sizes);
        collection->setDelegate(sizes);  // the layout takes the collection's delegate as its sizer
        collection->layoutIfNeeded();
        // The layout's attributes and the cells the collection placed must agree for every item.
        ASSERT_EQ(layout->itemAttributes.size(), c.origins.size());
        for (size_t i = 0; i < c.origins.size(); ++i) {
            EXPECT_EQ(layout->itemAttributes[i].frame.origin, c.origins[i]) << i;
            EXPECT_EQ(collection->cellForItemAtIndexPath({0, int(i)})->frame().origin, c.origins[i]) << i;
        }
        EXPECT_EQ(layout->contentHeight, c.contentHeight);
        EXPECT_EQ(layout->collectionViewContentSize(), (gfx::Size{300, c.contentHeight}));
        EXPECT_EQ(collection->contentSize(), (gfx::Size{300, c.contentHeight}));
        // The layout's sizer is the delegate set on the collection.
        EXPECT_EQ(layout->sizingDelegate(), sizes);
    }
}

// With no sizer the layout falls back to 150 by 30 items. Relayout is accepted only for a new
// width: a new y or height at width 300 is refused, while width 200 is accepted. At 200, 100 + 10
// + 120 passes the line, so the second tag wraps to y 50.
TEST(TagFlowLayout, DefaultsWithoutASizerAndRelayoutOnlyForANewWidth)
{
    TCcollectionViewTagFlowLayout loose;
    EXPECT_EQ(loose.itemSizeForIndexPath({0, 0}), (gfx::Size{150, 30}));

    auto sizes = std::make_shared<FixedWidths>();
    sizes->widths = {100, 120, 90};
    auto layout = TCcollectionViewTagFlowLayout::create();
    auto collection = ui::CollectionView::create({0, 0, 300, 100}, layout);
    collection->setDataSource(sizes);
    collection->setDelegate(sizes);
    collection->layoutIfNeeded();
    EXPECT_FALSE(layout->shouldInvalidateLayoutForBoundsChange({0, 5, 300, 90}));
    EXPECT_TRUE(layout->shouldInvalidateLayoutForBoundsChange({0, 0, 200, 10}));
    collection->setFrame({0, 0, 200, 100});
    collection->layoutIfNeeded();
    EXPECT_EQ(layout->itemAttributes[1].frame.origin, (gfx::Point{0, 50})) << "a narrower list wraps sooner";
}

// showList adds a list 300 wide at y 100 to the shared root and reloads it. green is true only
// when both border and title use highlightGreen, and greens reads that for every tag in order.
class TagList : public SharedScreenTest {
protected:
    std::shared_ptr<TCTagListView> showList(std::vector<std::string> tags)
    {
        auto list = TCTagListView::create({0, 100, 300, 200});
        list->tags = std::move(tags);
        root->view()->addSubview(list);
        list->reloadData();
        return list;
    }
    static bool green(const TCTagCell& cell)
    {
        return cell.borderColor() == TCTagListView::highlightGreen() &&
               cell.titleLabel->textColor() == TCTagListView::highlightGreen();
    }
    static std::vector<bool> greens(TCTagListView& list)
    {
        std::vector<bool> out;
        for (size_t i = 0; i < list.tags.size(); ++i) out.push_back(green(*list.cellForItemAtIndex(i)));
        return out;
    }
};

// Widths come from the tag text, so only bounds are checked: height 40, width over 20, and no cell
// past the right edge at 300.
TEST_F(TagList, TagsAreSizedFromTheirTextAndWrap)
{
    auto list = showList({"大一班", "大二班", "中一班", "小一班", "小小班"});
    for (size_t i = 0; i < list->tags.size(); ++i) {
        gfx::Rect frame = list->cellForItemAtIndex(i)->frame();
        EXPECT_EQ(frame.height(), 40);
        EXPECT_GT(frame.width(), 20);
        EXPECT_LE(frame.x() + frame.width(), 300);
    }
    EXPECT_GT(list->layout()->contentHeight, 30) << "five tags of three characters take two lines";
    EXPECT_EQ(list->collectionView->contentSize().height, list->layout()->contentHeight);
}

// TCSelectIndexRow in defaults decides the green tag in every list. With nothing stored, the first
// tag is green. A tap stores and reports the tapped index, 2, and a new four-tag list then
// highlights its third tag. An index of 4 is past that list and highlights nothing.
TEST_F(TagList, TheRememberedIndexIsSharedByEveryList)
{
    auto first = showList({"大一班", "大二班", "中一班"});
    EXPECT_EQ(greens(*first), (std::vector<bool>{true, false, false})) << "no index stored: the first tag";

    std::vector<int64_t> reported;
    first->setCompletionBlockWithSeleted([&](int64_t index) { reported.push_back(index); });
    ASSERT_TRUE(driver.tap("中一班"));
    EXPECT_EQ(reported, std::vector<int64_t>{2});
    EXPECT_EQ(defaults().integerForKey("TCSelectIndexRow"), 2);
    EXPECT_EQ(greens(*first), (std::vector<bool>{true, false, false})) << "nothing redrawn without canSeletedTags";

    auto second = showList({"甲", "乙", "丙", "丁"});
    EXPECT_EQ(greens(*second), (std::vector<bool>{false, false, true, false}));

    defaults().setInteger(4, "TCSelectIndexRow");
    second->reloadData();
    EXPECT_EQ(greens(*second), (std::vector<bool>{false, false, false, false})) << "an index past the list";
}

// With canSeletedTags on, seletedTags holds texts, not positions. The two 美术 tags at 0 and 2
// therefore toggle one entry, leaving only 音乐, while the stored index follows the last tap, 2.
TEST_F(TagList, ChosenTagsAreKeptByText)
{
    auto list = showList({"美术", "音乐", "美术"});
    list->canSeletedTags = true;
    ASSERT_TRUE(driver.tap(list->cellForItemAtIndex(1)));
    EXPECT_EQ(list->seletedTags(), std::vector<std::string>{"音乐"});
    EXPECT_TRUE(green(*list->cellForItemAtIndex(1)));

    ASSERT_TRUE(driver.tap(list->cellForItemAtIndex(0)));
    ASSERT_TRUE(driver.tap(list->cellForItemAtIndex(2)));  // the same text toggles the same entry
    EXPECT_EQ(list->seletedTags(), std::vector<std::string>{"音乐"});
    EXPECT_EQ(defaults().integerForKey("TCSelectIndexRow"), 2);
}

}  // namespace
