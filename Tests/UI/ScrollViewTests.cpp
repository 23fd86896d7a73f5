#include <gtest/gtest.h>

#include "Platform/UI/PageControl.h"
#include "Platform/UI/ScrollView.h"
#include "UITestFixture.h"

using namespace ui;

namespace {
struct Pager : ScrollViewDelegate {
    std::vector<double> scrolled;
    std::vector<double> endedDraggingAt;
    int settled = 0;
    void scrollViewDidScroll(ScrollView& s) override { scrolled.push_back(s.contentOffset().x); }
    void scrollViewDidEndDragging(ScrollView& s, bool) override { endedDraggingAt.push_back(s.contentOffset().x); }
    void scrollViewDidEndDecelerating(ScrollView&) override { ++settled; }
};
}  // namespace

// Three pages of 375 points: a drag settles on the nearest page; a drag past the end is seen
// where the finger let go (the guide screen reads it), then the content springs back.
TEST(ScrollView, PagingSettlesOnPagesAndOverscrollIsSeenWhenTheFingerLifts) {
    auto scroll = ScrollView::create({0, 0, 375, 667});
    scroll->setPagingEnabled(true);
    scroll->setContentSize({375 * 3, 667});
    auto pager = std::make_shared<Pager>();
    scroll->setDelegate(pager);

    scroll->drag({250, 0});
    EXPECT_EQ(scroll->contentOffset().x, 375);
    EXPECT_EQ(pager->settled, 1);
    scroll->drag({375, 0});
    EXPECT_EQ(scroll->contentOffset().x, 750);
    scroll->drag({21, 0});
    EXPECT_EQ(pager->endedDraggingAt.back(), 771);
    EXPECT_EQ(scroll->contentOffset().x, 750);

    scroll->setBounces(false);
    scroll->drag({100, 0});
    EXPECT_EQ(pager->endedDraggingAt.back(), 750);

    pager.reset();  // gone: not told
    scroll->drag({-375, 0});
    EXPECT_EQ(scroll->contentOffset().x, 375);
}

TEST(ScrollView, PageControlStaysWithinItsPages) {
    auto dots = PageControl::create({0, 0, 100, 20});
    dots->setNumberOfPages(3);
    dots->setCurrentPage(5);
    EXPECT_EQ(dots->currentPage(), 2);
    int changes = 0;
    dots->addAction([&](Control&) { ++changes; }, ControlEvent::ValueChanged);
    dots->handleTap({90, 10});  // already last
    dots->handleTap({10, 10});
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_EQ(changes, 1);
}
