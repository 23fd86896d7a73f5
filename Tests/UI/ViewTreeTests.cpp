/*
 * Tests for the view tree: subview order and moving between parents, tag lookup, parent links that
 * do not keep a parent alive, point conversion through frames and scroll offsets, the hit-testing
 * rules, and when layout runs. The plain TEST cases build views on their own. The AnimationTest
 * cases use the UITest fixture, so loop.advance moves time on the manual clock.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "UITestFixture.h"

using namespace ui;

TEST(ViewTree, SubviewsKeepOrderAndMoveBetweenParents) {
    auto a = View::create(), b = View::create();
    auto x = View::create(), y = View::create(), z = View::create();
    a->addSubview(x);
    a->addSubview(y);
    // Inserting at index 0 puts z behind x and y, so the order is z, x, y. bringSubviewToFront
    // then moves z to the end of the list.
    a->insertSubview(z, 0);
    EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<View>>{z, x, y}));
    a->bringSubviewToFront(z);
    EXPECT_EQ(a->subviews().back(), z);
    // Adding x to b takes it out of a first, so a keeps only two subviews and x reports b as its
    // parent.
    b->addSubview(x);  // moves
    EXPECT_EQ(a->subviews().size(), 2u);
    EXPECT_EQ(x->superview(), b);
    x->removeFromSuperview();
    EXPECT_EQ(x->superview(), nullptr);
    EXPECT_TRUE(b->subviews().empty());
}

TEST(ViewTree, ViewWithTagSearchesDepthFirstIncludingItself) {
    auto root = View::create();
    root->setTag(1);
    auto child = View::create();
    auto grandchild = View::create();
    grandchild->setTag(7);
    child->addSubview(grandchild);
    root->addSubview(child);
    // The search looks at the receiver before its subviews, so root answers itself for tag 1. A
    // tag that nobody carries answers nullptr.
    EXPECT_EQ(root->viewWithTag(1), root);
    EXPECT_EQ(root->viewWithTag(7), grandchild);
    EXPECT_EQ(root->viewWithTag(99), nullptr);
}

TEST(ViewTree, SuperviewGoneLeavesChildWithoutParent) {
    auto child = View::create();
    {
        auto parent = View::create();
        parent->addSubview(child);
    }
    // The parent is destroyed at the end of the inner block. The child's link does not keep it
    // alive, so both accessors answer null.
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->superviewPointer(), nullptr);
}

TEST(ViewTree, ConvertsPointsThroughFramesAndScrollOffsets) {
    auto root = View::create({0, 0, 375, 667});
    auto scroll = ScrollView::create({10, 100, 300, 300});
    scroll->setContentSize({300, 1000});
    auto inner = View::create({20, 500, 50, 50});
    root->addSubview(scroll);
    scroll->addSubview(inner);
    // inner sits at (20, 500) in the scroll content. An offset of 450 brings it to (20, 50) in the
    // scroll view, and adding the scroll view's origin (10, 100) gives (30, 150) in root.
    scroll->setContentOffset({0, 450});
    gfx::Point p = inner->convertPointTo({0, 0}, root.get());
    EXPECT_EQ(p, (gfx::Point{30, 150}));
    EXPECT_EQ(inner->convertPointFrom({30, 150}, root.get()), (gfx::Point{0, 0}));
    // (35, 155) lies 5 points inside inner's converted origin, so the hit reaches inner through
    // the scrolled scroll view.
    EXPECT_EQ(root->hitTest({35, 155}), inner);
}

// Hidden, transparent and non-interactive views are skipped; a non-interactive view also
// hides its subviews from touches; the front-most view wins.
TEST(ViewTree, HitTestSkipsHiddenTransparentAndNonInteractiveViews) {
    auto root = View::create({0, 0, 200, 200});
    auto back = View::create({0, 0, 100, 100});
    auto front = View::create({0, 0, 100, 100});
    root->addSubview(back);
    root->addSubview(front);
    EXPECT_EQ(root->hitTest({50, 50}), front);

    // Hiding front, or giving it alpha 0, takes it out of hit testing, so the same point falls
    // through to back behind it.
    front->setHidden(true);
    EXPECT_EQ(root->hitTest({50, 50}), back);
    front->setHidden(false);
    front->setAlpha(0.0);
    EXPECT_EQ(root->hitTest({50, 50}), back);
    front->setAlpha(1.0);

    auto buttonInside = Button::create({10, 10, 20, 20});
    front->addSubview(buttonInside);
    // The button's frame is in front's coordinates, and front sits at root's origin, so root's
    // (15, 15) lands inside the button.
    EXPECT_EQ(root->hitTest({15, 15}), buttonInside);
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({15, 15}), back);  // the button goes with its parent

    auto label = Label::create({0, 0, 200, 200});  // labels take no touches
    root->addSubview(label);
    // The label covers all of root and is front-most, yet it takes no touches. So (50, 50) still
    // reaches back, and (150, 150), which is outside back, falls to root itself. (250, 50) lies
    // beyond root's 200-point width, so it answers nullptr.
    EXPECT_EQ(root->hitTest({50, 50}), back);
    EXPECT_EQ(root->hitTest({150, 150}), root);
    EXPECT_EQ(root->hitTest({250, 50}), nullptr);
}

TEST(ViewTree, SubviewOutsideItsParentIsReachableUnlessClipped) {
    auto root = View::create({0, 0, 300, 300});
    auto parent = View::create({0, 0, 50, 50});
    auto outside = View::create({100, 100, 20, 20});
    parent->addSubview(outside);
    root->addSubview(parent);
    // outside lies at (100, 100) in parent's coordinates, beyond parent's 50-point size. Without
    // clipping, hit testing still finds it; once parent clips, the point falls back to root.
    EXPECT_EQ(root->hitTest({110, 110}), outside);
    parent->setClipsToBounds(true);
    EXPECT_EQ(root->hitTest({110, 110}), root);
}

class AnimationTest : public UITest {};

TEST_F(AnimationTest, AppliesEndStateAtOnceAndCompletesAfterDuration) {
    auto v = View::create({0, 0, 10, 10});
    bool finished = false;
    View::animate(0.5, [&] { v->setAlpha(0.2); v->setFrame({5, 5, 20, 20}); },
                  [&](bool done) { finished = done; });
    // The end state is applied at once. The completion waits for the full 0.5 s on the manual
    // clock: after 0.4 s it has not run, and the next 0.1 s brings it.
    EXPECT_DOUBLE_EQ(v->alpha(), 0.2);
    EXPECT_EQ(v->frame(), (gfx::Rect{5, 5, 20, 20}));
    loop.advance(0.4);
    EXPECT_FALSE(finished);
    loop.advance(0.1);
    EXPECT_TRUE(finished);
}

TEST_F(AnimationTest, DelayedAnimationChangesNothingBeforeItsDelay) {
    auto v = View::create();
    // Nothing changes by 0.9 s. The hidden state appears once the manual clock reaches 1.0 s.
    View::animate(0.2, 1.0, [&] { v->setHidden(true); });
    loop.advance(0.9);
    EXPECT_FALSE(v->isHidden());
    loop.advance(0.1);
    EXPECT_TRUE(v->isHidden());
}

TEST(ViewTree, LayoutRunsOnlyWhenNeeded) {
    // Counting only counts layoutSubviews calls. This shows layoutIfNeeded running layout for a
    // fresh view, and after that only when something has marked the view as needing it.
    struct Counting : View {
        int layouts = 0;
        void layoutSubviews() override { ++layouts; }
    };
    auto v = std::make_shared<Counting>();
    v->layoutIfNeeded();
    v->layoutIfNeeded();
    // The second call does nothing because the first one cleared the need for layout.
    EXPECT_EQ(v->layouts, 1);
    v->setFrame({0, 0, 10, 10});  // a new size asks for layout
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
    v->setFrame({5, 5, 10, 10});  // moving does not
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
}
