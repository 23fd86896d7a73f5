/*
 * Hosts three child screens under one segmented title. viewDidLoad builds the control, the
 * underline and the children, showing the message screen. showSegment, reached from the control or
 * from MessClick, slides the underline and puts the chosen screen's view in place of the second
 * subview, with appearance calls. appearanceChildren reports which children currently have their
 * views in this view.
 */
#include "Classes/Message/MessageContainerViewController.h"

#include "Platform/Graphics/Font.h"
#include "Platform/UI/NavigationItem.h"

namespace {
constexpr double kUnderlineSeconds = 0.35;
}

void MessageContainerViewController::viewDidLoad() {
    // The raw pointer is kept only to compare against the children's superviews in
    // appearanceChildren.
    hostView_ = view().get();
    view()->setBackgroundColor(gfx::Color::whiteColor());
    initSegementedControlAndVCsAndAddChildControllers();
}

void MessageContainerViewController::initSegementedControlAndVCsAndAddChildControllers() {
    const double W = view()->bounds().width();

    // Segments 0, 1 and 2 map to the message, friends and official screens in screenOfSegment.
    auto control = ui::SegmentedControl::create({"消息", "好友", "群组"}, {{0, 0}, {W - 40, 40}});
    control->setSelectedSegmentIndex(0);
    control->setCornerRadius(5);
    control->setClipsToBounds(true);
    control->setBackgroundColor(gfx::Color::clear());
    control->setTintColor(gfx::Color::clear());
    control->titleFont = gfx::Font::boldSystem(16);
    control->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Selected);
    control->setTitleColor(gfx::Color::white(1, 0.6), ui::ControlState::Normal);  // the light text colour
    control->addAction(
        [weak = weakSelf<MessageContainerViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->segmentedControlAction();
        },
        ui::ControlEvent::ValueChanged);
    segmentedControl_ = control;

    navBarBgView_ = ui::View::create({{20, 60}, {W - 40, 44}});
    navBarBgView_->setBackgroundColor(gfx::Color::clear());
    navBarBgView_->addSubview(control);
    // With W 375 the control is 335 wide and the underline 71.7, a third of it less 40; at y 40 it
    // sits right under the 40-high control.
    navLineView_ = ui::View::create({{20, 40}, {(W - 40) / 3 - 40, 3}});
    navLineView_->setBackgroundColor(gfx::Color::whiteColor());
    navBarBgView_->addSubview(navLineView_);
    navigationItem().setTitleView(navBarBgView_);

    messageVC_ = MessageViewController::create();
    friendsVC_ = FriendsViewController::create();
    officialNumberVC_ = OfficialNumberViewController::create();
    addChildViewController(messageVC_);
    addChildViewController(friendsVC_);
    addChildViewController(officialNumberVC_);
    messageVC_->deleagte = weakSelf<MessageContainerViewController>();
    // Only the message screen's view is added now; the other views enter on their first switch.
    view()->addSubview(messageVC_->view());
}

void MessageContainerViewController::segmentedControlAction() {
    if (auto control = segmentedControl()) showSegment(control->selectedSegmentIndex());
}

void MessageContainerViewController::MessClick() {
    // The index is set and showSegment is called directly, rather than relying on the control's
    // action.
    if (auto control = segmentedControl()) control->setSelectedSegmentIndex(1);
    showSegment(1);
}

void MessageContainerViewController::showSegment(int index) {
    // An index outside 0 to 2 changes nothing.
    if (index < 0 || index > 2) return;
    const double W = view()->bounds().width();
    // The underline's x is 20 plus a third of the control per index: with W 375, index 2 gives
    // 243.3.
    ui::View::animate(kUnderlineSeconds, [line = navLineView_, x = 20 + index * (W - 40) / 3] {
        auto frame = line->frame();
        frame.origin.x = x;
        line->setFrame(frame);
    });

    // The screen whose view is taken away disappears and the chosen one appears, as a child
    // screen's view leaving or entering the window does on the phone.
    const bool onScreen = isOnScreen();
    std::shared_ptr<ui::ViewController> leaving;
    // The message view stays at index 0 for good, and any other screen's view sits at index 1. So
    // two subviews mean a friends or official view is shown and must leave, and only indexes 1 and
    // 2 are searched.
    if (view()->subviews().size() == 2) {
        for (int i = 1; i <= 2; ++i)
            if (auto screen = screenOfSegment(i); screen->isViewLoaded() && screen->view() == view()->subviews()[1])
                leaving = screen;
        if (leaving && onScreen) leaving->beginAppearanceTransition(false, false);
        view()->subviews()[1]->removeFromSuperview();
        if (leaving && onScreen) leaving->endAppearanceTransition();
    }
    auto chosen = screenOfSegment(index);
    // The message screen's view never leaves the view, so it gets no appearance calls.
    const bool appears = onScreen && chosen != messageVC_;
    if (appears) chosen->beginAppearanceTransition(true, false);
    view()->addSubview(chosen->view());
    if (appears) chosen->endAppearanceTransition();
    // Coming back to messages refreshes the hint for an empty list.
    if (index == 0) messageVC_->showHintWhenEmpty();
}

std::shared_ptr<ui::ViewController> MessageContainerViewController::screenOfSegment(int index) const {
    if (index == 1) return friendsVC_;
    if (index == 2) return officialNumberVC_;
    return messageVC_;
}

std::vector<std::shared_ptr<ui::ViewController>> MessageContainerViewController::appearanceChildren() const {
    std::vector<std::shared_ptr<ui::ViewController>> shown;
    for (int i = 0; i <= 2; ++i) {
        auto screen = screenOfSegment(i);
        // The isViewLoaded check comes first, so asking for a view never loads one.
        if (screen && screen->isViewLoaded() && screen->view()->superviewPointer() == hostView_)
            shown.push_back(screen);
    }
    return shown;
}
