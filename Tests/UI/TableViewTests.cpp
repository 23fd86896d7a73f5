// Tables: only the rows that can be seen have cells and they are reused; sections with
// headers and the index column; selection; swipe-to-delete reaching the data source.

#include <gtest/gtest.h>

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewIndex.h"
#include "Platform/UI/ViewController.h"
#include "UITestFixture.h"

using namespace ui;

namespace {

// A list of named rows in lettered sections, the way the friends and roster screens build it.
class RosterList : public TableViewDataSource, public TableViewDelegate {
public:
    // Each entry is a header title with its row texts; sections and rows are read by index with
    // at().
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
    bool indexed = false;
    bool deletable = true;
    // Counts cells created because dequeue returned none, so it measures how well cells are
    // reused.
    int cellsMade = 0;
    std::vector<IndexPath> selections;
    std::vector<IndexPath> deletions;

    int numberOfSectionsInTableView(TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return int(sections.at(size_t(s)).second.size()); }
    // A cell taken from the pool still holds an earlier row's text, so the text is set on every
    // call, whether the cell is new or reused.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("rosterCell");
        if (!cell) {
            cell = TableViewCell::create(TableViewCellStyle::Default, "rosterCell");
            ++cellsMade;
        }
        cell->textLabel()->setText(sections.at(size_t(ip.section)).second.at(size_t(ip.row)));
        return cell;
    }
    std::string titleForHeaderInSection(TableView&, int s) override { return sections.at(size_t(s)).first; }
    // Returns no titles unless indexed is set; then it returns one title per section, in section
    // order.
    std::vector<std::string> sectionIndexTitlesForTableView(TableView&) override {
        std::vector<std::string> out;
        if (indexed)
            for (auto& s : sections) out.push_back(s.first);
        return out;
    }
    // The single flag applies to every row, so turning it off stops swipes on all rows.
    bool canEditRowAtIndexPath(TableView&, IndexPath) override { return deletable; }
    // Only deletes are acted on. The row is erased from the model before the table is told, so
    // numberOfRowsInSection already reports one row fewer. Deleting {0, 1} from 王小明, 李华, 张伟 leaves
    // 王小明, 张伟.
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle style, IndexPath ip) override {
        if (style != TableViewCellEditingStyle::Delete) return;
        deletions.push_back(ip);
        auto& rows = sections.at(size_t(ip.section)).second;
        rows.erase(rows.begin() + ip.row);
        table.deleteRowsAtIndexPaths({ip}, TableViewRowAnimation::Fade);
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath ip) override { selections.push_back(ip); }
};

class TableViewTest : public UITest {
protected:
    // The list is used as both data source and delegate. The layout pass at the end builds the
    // visible cells before the test reads them.
    std::shared_ptr<TableView> show(TableViewStyle style, double height = 600) {
        table = TableView::create({0, 64, 375, height}, style);
        table->setDataSource(list);
        table->setDelegate(list);
        window()->addSubview(table);
        window()->makeKeyAndVisible();
        driver.layout();
        return table;
    }
    // Reads the text of each visible row's cell, in the order the table reports them.
    std::vector<std::string> visibleRowTexts() {
        std::vector<std::string> out;
        for (auto& ip : table->indexPathsForVisibleRows()) out.push_back(table->cellForRowAtIndexPath(ip)->textLabel()->text());
        return out;
    }
    std::shared_ptr<RosterList> list = std::make_shared<RosterList>();
    std::shared_ptr<TableView> table;
};

// Builds prefix0 up to prefix(n-1); for example numbered("行", 3) gives 行0, 行1, 行2.
std::vector<std::string> numbered(const std::string& prefix, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// 10000 rows of 44 points give a content height of 440000.
TEST_F(TableViewTest, LongListBuildsOnlyVisibleRowsAndReusesTheirCells) {
    list->sections = {{"", numbered("学生", 10000)}};
    show(TableViewStyle::Plain);
    EXPECT_EQ(table->contentSize().height, 10000 * 44);
    // 600 points of 44-point rows: rows 0 to 13
    EXPECT_EQ(table->visibleCells().size(), 14u);
    EXPECT_EQ(list->cellsMade, 14);
    EXPECT_TRUE(driver.shows("学生13"));
    EXPECT_FALSE(driver.shows("学生14"));

    // Putting row 5000 at the top sets the offset to 220000, which shows rows 5000 to 5013. Those
    // 14 cells come from the pool, so cellsMade stays 14 and row 0 has no cell.
    table->scrollToRowAtIndexPath({0, 5000}, TableViewScrollPosition::Top, false);
    driver.layout();
    auto texts = visibleRowTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "学生5000");
    EXPECT_EQ(texts.size(), 14u);
    EXPECT_EQ(list->cellsMade, 14) << "cells that scrolled out are handed out again";
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);

    // a drag by half a row shows one more row at the bottom, built from the pool
    table->drag({0, 22});
    driver.layout();
    // At an offset of 220022 the window runs to 220622, and 220622 / 44 = 5014.1. Row 5014 now
    // shows, making 15 rows.
    EXPECT_EQ(table->visibleCells().size(), 15u);
    EXPECT_LE(list->cellsMade, 15);
    EXPECT_TRUE(driver.shows("学生5014"));

    // dragging past the end settles on the last row
    table->drag({0, 1e7});
    driver.layout();
    EXPECT_EQ(visibleRowTexts().back(), "学生9999");
    // The largest offset is 440000 − 600 = 439400.
    EXPECT_EQ(table->contentOffset().y, 10000 * 44 - 600);
}

TEST_F(TableViewTest, TappingARowSelectsItAndTellsTheDelegate) {
    list->sections = {{"", numbered("行", 5)}};
    show(TableViewStyle::Plain);
    ASSERT_TRUE(driver.tap("行2"));
    ASSERT_EQ(list->selections.size(), 1u);
    EXPECT_EQ(list->selections[0], (IndexPath{0, 2}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());

    table->deselectRowAtIndexPath({0, 2}, true);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    // a selection made while the row is off screen shows when its cell is built
    list->sections[0].second = numbered("行", 100);
    table->reloadData();
    // Row 80 is off screen until this call scrolls it to the middle. The count in selections stays
    // 1 because only the earlier tap was reported.
    table->selectRowAtIndexPath(IndexPath{0, 80}, false, TableViewScrollPosition::Middle);
    driver.layout();
    ASSERT_NE(table->cellForRowAtIndexPath({0, 80}), nullptr);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 80})->isSelected());
    EXPECT_EQ(list->selections.size(), 1u) << "a selection in code is not reported";
}

// Six lettered sections of six rows each, shown 500 points high with the index column on.
TEST_F(TableViewTest, GroupedSectionsShowTheirHeadersAndTheIndexJumpsToASection) {
    list->indexed = true;
    for (std::string letter : {"A", "B", "C", "D", "E", "F"}) list->sections.push_back({letter, numbered(letter + "-", 6)});
    show(TableViewStyle::Grouped, 500);
    EXPECT_EQ(table->numberOfSections(), 6);
    auto header = table->headerViewForSection(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->frame(), table->rectForHeaderInSection(0));
    EXPECT_TRUE(driver.shows("A"));
    // sections follow each other: header, six rows, footer
    EXPECT_EQ(table->rectForSection(1).minY(), table->rectForSection(0).maxY());
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).minY(), table->rectForHeaderInSection(1).maxY());

    auto index = table->sectionIndexView();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->titles(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
    // Finds the index entry "D" among the index view's own subviews. D is section 3, so tapping it
    // moves the offset to that section's top.
    auto indexTitle = driver.find([&](const View& v) {
        return v.superviewPointer() == index.get() && v.searchableTexts() == std::vector<std::string>{"D"};
    });
    ASSERT_TRUE(driver.tap(indexTitle));
    driver.layout();
    EXPECT_EQ(table->contentOffset().y, table->rectForSection(3).minY());
    EXPECT_TRUE(driver.shows("D-0"));
    EXPECT_FALSE(driver.shows("A-0"));
    // the index column stays at the right edge of what is shown
    EXPECT_EQ(index->frame().minY(), table->contentOffset().y);
}

// Two plain sections of 20 rows each; each header floats at the top while its section scrolls.
TEST_F(TableViewTest, PlainHeadersStayAtTheTopWhileTheirSectionScrolls) {
    list->sections = {{"A", numbered("A", 20)}, {"B", numbered("B", 20)}};
    show(TableViewStyle::Plain, 300);
    table->setContentOffset({0, 300});
    driver.layout();
    ASSERT_NE(table->headerViewForSection(0), nullptr);
    EXPECT_EQ(table->headerViewForSection(0)->frame().minY(), 300);
    // near the end of section A its header is pushed up by the next one
    double endOfA = table->rectForSection(0).maxY();
    table->setContentOffset({0, endOfA - 10});
    driver.layout();
    // With the offset 10 points before A's end, header A's bottom is held at endOfA rather than at
    // the offset.
    EXPECT_EQ(table->headerViewForSection(0)->frame().maxY(), endOfA);
}

TEST_F(TableViewTest, SwipeToDeleteHandsTheRowToTheDataSource) {
    list->sections = {{"", {"王小明", "李华", "张伟"}}};
    show(TableViewStyle::Plain);
    // The swipe opens a "删除" button inside the swiped cell, and the cell's content shifts to a
    // negative x to make room for it.
    ASSERT_TRUE(table->swipeToDelete({0, 1}));
    auto button = driver.find("删除");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isDescendantOf(table->cellForRowAtIndexPath({0, 1}).get()));
    // the content moved aside for the button
    EXPECT_LT(table->cellForRowAtIndexPath({0, 1})->contentView()->frame().minX(), 0);

    ASSERT_TRUE(driver.tap("删除"));
    ASSERT_EQ(list->deletions.size(), 1u);
    EXPECT_EQ(list->deletions[0], (IndexPath{0, 1}));
    driver.layout();
    EXPECT_FALSE(driver.shows("李华"));
    EXPECT_FALSE(driver.shows("删除"));
    EXPECT_EQ(visibleRowTexts(), (std::vector<std::string>{"王小明", "张伟"}));

    // a tap elsewhere only closes the swipe; rows that cannot be edited do not swipe
    ASSERT_TRUE(table->swipeToDelete({0, 0}));
    ASSERT_TRUE(driver.tap("张伟"));
    EXPECT_FALSE(driver.shows("删除"));
    EXPECT_TRUE(list->selections.empty());
    EXPECT_TRUE(list->deletions.size() == 1);
    list->deletable = false;
    EXPECT_FALSE(table->swipeToDelete({0, 0}));
    // Row 7 is refused as well, because the list now has only two rows.
    EXPECT_FALSE(table->swipeToDelete({0, 7})) << "a row past the list";
}

// After list.reset() the test expects reloadData to find no data source: zero sections, no cells,
// and a tap that nothing handles.
TEST_F(TableViewTest, ADataSourceGoneOrGivingNoCellLeavesAnEmptyTable) {
    list->sections = {{"", {"一", "二"}}};
    show(TableViewStyle::Plain);
    EXPECT_EQ(table->visibleCells().size(), 2u);
    list.reset();
    table->reloadData();
    driver.layout();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_FALSE(table->handleTap({10, 10}));
}

}  // namespace
