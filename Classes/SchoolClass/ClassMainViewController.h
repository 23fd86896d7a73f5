#pragma once
// "首页": the root of the first tab. Shows the class chosen for this tab as its title (a tap
// opens the class chooser), today's date and weekday, and six buttons for the class's
// attendance, album, notices, roster, statistics and tasks. It connects the messaging client
// with "aRongToken", is its connection-status observer for the whole sign-in (status 6 ends
// the sign-in) and its receive observer except while a chat screen holds that role; it takes
// the role back on "msgInfoVCDealloc". Received messages hop to the main loop and are stored
// by the home receiver. It is also the older request object's delegate from its load on, for
// an update prompt that nothing opens (`checkVersionUpdate`).

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/AppShell/NetWorkDelegate.h"
#include "Classes/Message/HomeMessageReceiver.h"
#include "Classes/SchoolClass/TCChooseClassViewControllerDelegate.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Messaging/ConnectionStatusObserver.h"
#include "Platform/Messaging/ReceiveMessageObserver.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"

class DataManager;

class ClassMainViewController : public ui::ViewController,
                                public TCChooseClassViewControllerDelegate,
                                public im::ReceiveMessageObserver,
                                public im::ConnectionStatusObserver,
                                public NetWorkDelegate,
                                public ui::AlertViewDelegate {
public:
    static std::shared_ptr<ClassMainViewController> create() { return std::make_shared<ClassMainViewController>(); }
    std::string className() const override { return "ClassMainViewController"; }

    // The six buttons, by tag.
    static constexpr const char* kButtonTitles[6] = {"每日考勤", "班级相册", "公告通知", "班级名册", "统计", "任务"};

    void getChatToken();
    void onConnectionStatusChanged(im::ConnectionStatus status) override;
    // Messaging thread: the message goes to the main loop before anything is stored.
    void onReceived(const im::Message& message, int left, const std::shared_ptr<void>& object) override;

    void centerBtnClick();
    void viewControllerWithChooseClassViewController(TCChooseClassViewController& chooser,
                                                     const std::string& claName, int32_t claId) override;
    void btnClick(int tag);
    void vibration(const fnd::Notification& notification);

    // The update prompt: asks the older request object for the current version (its reply is
    // not read here); an alert tagged 112 answered with its first button, or 111 with its
    // second, opens the installation address of `DataCenter` "returnResult" "ivUrl".
    static constexpr const char* kInstallAddressFormat = "itms-services://?action=download-manifest&url=%@";
    void checkVersionUpdate();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // The date header's texts for a moment: "%d年%d月%d日" and "星期日" ... "星期六".
    static std::string dateText(fnd::Date date);
    static std::string weekdayText(fnd::Date date);
    static std::string documentsPath(const std::string& name);

    bool vibrationOn() const { return vibration_; }
    std::shared_ptr<HomeMessageReceiver> receiver() const { return receiver_; }
    const std::string& titleText() const { return centerLab_ ? centerLab_->text() : emptyTitle_; }

protected:
    void viewDidLoad() override;

private:
    void becomeReceiveObserver();
    void buildTitle();
    void buildRow();

    DataManager* dataManager_ = nullptr;
    bool vibration_ = true;
    std::shared_ptr<HomeMessageReceiver> receiver_;
    std::shared_ptr<ui::ScrollView> tableView_;
    std::shared_ptr<ui::View> timeView_;
    std::shared_ptr<ui::Label> timeLable_, weekLable_;
    std::shared_ptr<ui::View> attendanceView_;
    std::shared_ptr<ui::Button> centerBtn_;
    std::shared_ptr<ui::Label> centerLab_;
    fnd::ObserverToken msgInfoVCDeallocToken_, vibrationToken_;
    std::string emptyTitle_;
};
