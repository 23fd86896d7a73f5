#pragma once
// The messages tab "消息": a segmented control in the navigation bar ("消息", "好友", "群组")
// with a white underline under the chosen segment, and below it the screen of that segment:
// the conversation list, the friends list or the group list. The three screens are made
// once, when the view loads, and live as long as the tab. The conversation list's view
// always stays at the bottom; the view of another segment lies over it while that segment
// is chosen, so the container holds at most two views.

#include <memory>
#include <string>
#include <vector>

#include "Classes/Message/FriendsViewController.h"
#include "Classes/Message/MessageViewController.h"
#include "Classes/Message/MessageViewDelegate.h"
#include "Classes/Message/OfficialNumberViewController.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/ViewController.h"

class MessageContainerViewController : public ui::ViewController, public MessageViewDelegate {
public:
    static std::shared_ptr<MessageContainerViewController> create() {
        return std::make_shared<MessageContainerViewController>();
    }
    std::string className() const override { return "MessageContainerViewController"; }

    std::shared_ptr<MessageViewController> messageVC() const { return messageVC_; }
    std::shared_ptr<FriendsViewController> friendsVC() const { return friendsVC_; }
    std::shared_ptr<OfficialNumberViewController> officialNumberVC() const { return officialNumberVC_; }
    std::shared_ptr<ui::SegmentedControl> segmentedControl() const { return segmentedControl_.lock(); }
    std::shared_ptr<ui::View> navLineView() const { return navLineView_; }

    // Shows the screen of the control's selected segment.
    void segmentedControlAction();
    // The conversation list's hint button: the friends segment.
    void MessClick() override;

protected:
    void viewDidLoad() override;
    // Only the screens whose views lie in the container appear and disappear with it.
    std::vector<std::shared_ptr<ui::ViewController>> appearanceChildren() const override;

private:
    void initSegementedControlAndVCsAndAddChildControllers();
    void showSegment(int index);
    std::shared_ptr<ui::ViewController> screenOfSegment(int index) const;

    std::shared_ptr<MessageViewController> messageVC_;
    std::shared_ptr<FriendsViewController> friendsVC_;
    std::shared_ptr<OfficialNumberViewController> officialNumberVC_;
    std::weak_ptr<ui::SegmentedControl> segmentedControl_;  // kept by the title view
    std::shared_ptr<ui::View> navBarBgView_;
    std::shared_ptr<ui::View> navLineView_;
    const ui::View* hostView_ = nullptr;  // this screen's view, once loaded
};
