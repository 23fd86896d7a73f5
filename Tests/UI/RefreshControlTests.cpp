// Pull-to-refresh and load-more on a plain scroll view: their states and when they act.

#include <gtest/gtest.h>

#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/RefreshHeader.h"
#include "UITestFixture.h"

using namespace ui;

TEST_F(UITest, RefreshHeaderAndFooterMoveThroughTheirStates) {
    auto page = ScrollView::create({0, 64, 375, 600});
    page->setContentSize({375, 1360});
    window()->addSubview(page);
    int refreshes = 0, loads = 0;
    auto header = RefreshHeader::attach(page, [&] { ++refreshes; });
    auto footer = RefreshFooter::attach(page, [&] { ++loads; });
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(header->stateLabel()->text(), "下拉可以刷新");

    // a short pull springs back; a long one shows "release" while held, then refreshes
    page->drag({0, -40});
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(page->contentOffset().y, 0);
    struct Watch : ScrollViewObserver {
        std::shared_ptr<RefreshHeader> header;
        std::vector<RefreshState> seen;
        void scrollViewDidScroll(ScrollView&) override { seen.push_back(header->state()); }
    };
    auto watch = std::make_shared<Watch>();
    watch->header = header;
    page->addObserver(watch);
    page->drag({0, -70});
    ASSERT_FALSE(watch->seen.empty());
    EXPECT_EQ(watch->seen.front(), RefreshState::Pulling);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新...");
    EXPECT_EQ(page->contentInset().top, RefreshHeader::kHeight);
    header->beginRefreshing();
    EXPECT_EQ(refreshes, 1) << "already refreshing";
    header->endRefreshing();
    header->endRefreshing();
    EXPECT_EQ(page->contentInset().top, 0) << "the inset is given back once";
    EXPECT_EQ(page->contentOffset().y, 0);

    // load-more: pushing up to the end, not a push that stops short
    EXPECT_EQ(footer->frame().minY(), 1360);
    page->drag({0, 300});
    EXPECT_EQ(loads, 0);
    page->drag({0, 2000});
    EXPECT_EQ(loads, 1);
    page->drag({0, 50});
    EXPECT_EQ(loads, 1) << "no second load while one runs";
    page->setContentSize({375, 2000});  // more rows arrived
    footer->endRefreshing();
    EXPECT_EQ(footer->frame().minY(), 2000) << "the footer follows the content";
    footer->endRefreshingWithNoMoreData();
    page->drag({0, 2000});
    ASSERT_TRUE(driver.tap(footer));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->stateLabel()->text(), "没有更多数据了");
    footer->resetNoMoreData();
    ASSERT_TRUE(driver.tap(footer));
    EXPECT_EQ(loads, 2) << "a tap on the footer loads too";

    // a new header replaces the old one and its inset
    header->beginRefreshing();
    auto again = RefreshHeader::attach(page, [&] { refreshes += 10; });
    EXPECT_EQ(page->contentInset().top, 0);
    EXPECT_EQ(header->superview(), nullptr);
    again->beginRefreshing();
    EXPECT_EQ(refreshes, 12);
}
