/*
 * Builds the home tab's page and links it to the messaging client, the class chooser and the saved
 * class selection. viewDidLoad sets up the messaging links first, then a scroll view holding a
 * date header and a two-by-three button panel, then the title button, and last the two
 * notification observers and the saved vibration flag. The chosen class is kept in user defaults
 * under "TCClassesID" and "TCClassesName": the chooser's callback writes both keys and rebuilds
 * the title, and each panel button reads them to open its screen. Incoming messages and
 * "vibration" notifications are moved to the main loop before they touch any state, and every
 * closure holds the controller weakly.
 */
#include "Classes/SchoolClass/ClassMainViewController.h"

#include <cstdio>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataCenter.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/NetWork.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Notice/ClaMessageViewController.h"
#include "Classes/Personal/TaskViewController.h"
#include "Classes/SchoolClass/AttendViewController.h"
#include "Classes/SchoolClass/ClassRole.h"
#include "Classes/SchoolClass/RosterViewController.h"
#include "Classes/SchoolClass/StatisticsViewController.h"
#include "Classes/SchoolClass/TCChooseClassViewController.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Messaging/Client.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void ClassMainViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    // `dataManager_` points at the shared manager and is kept for checkVersionUpdate; this
    // controller also becomes the delegate of its network object.
    dataManager_ = &DataManager::sharedManager();
    dataManager_->netWork->setDelegate(
        std::static_pointer_cast<NetWorkDelegate>(std::static_pointer_cast<ClassMainViewController>(shared_from_this())));
    // Created before getChatToken, because once the receive observer is set, onReceived may store
    // messages through `receiver_`.
    receiver_ = HomeMessageReceiver::create();

    getChatToken();

    // The view runs under the bars; the table's content starts below the navigation bar and
    // ends above the tab bar, as a table's automatic insets put it, so the whole button panel
    // can be scrolled into view.
    const auto bounds = view()->bounds();
    // On a 667-high screen the content is 737 high, which holds the 333.5 header, the 20 gap and
    // the 333.5 panel (687 in all) with room to spare.
    tableView_ = ui::ScrollView::create({{0, 0}, {bounds.size.width, bounds.size.height + 49}});
    tableView_->setBackgroundColor(view()->backgroundColor());
    tableView_->setContentSize({bounds.size.width, ui::Screen::size().height + 70});
    tableView_->setContentInset(
        {ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight, 0, ui::Screen::tabBarHeight, 0});
    tableView_->setContentOffset(tableView_->minimumOffset());
    view()->addSubview(tableView_);
    // buildRow adds its views to `tableView_`, so it must run after the scroll view is created.
    buildRow();

    buildTitle();

    auto& center = fnd::NotificationCenter::defaultCenter();
    // The observer closure holds the controller weakly, so a notification posted after the
    // controller is gone does nothing.
    msgInfoVCDeallocToken_ = center.addObserver("msgInfoVCDealloc", [weak = weakSelf<ClassMainViewController>()](
                                                                        const fnd::Notification&) {
        if (auto self = weak.lock()) self->becomeReceiveObserver();
    });
    vibrationToken_ = center.addObserver("vibration", [weak = weakSelf<ClassMainViewController>()](
                                                          const fnd::Notification& notification) {
        // The switch may post from anywhere; the flag is read on the main loop.
        fnd::RunLoop::main().post([weak, notification] {
            if (auto self = weak.lock()) self->vibration(notification);
        });
    });

    // Any stored value other than 1 leaves vibration on; vibration() applies the same rule to
    // later notifications.
    vibration_ = fnd::UserDefaults::standard().integerForKey("vibration") != 1;
}

void ClassMainViewController::getChatToken() {
    auto& client = im::Client::shared();
    // The success, error and final callbacks are all empty, so a failed connection is not reported
    // here, and the observers are set without waiting for the connection.
    client.connect(fnd::UserDefaults::standard().stringForKey("aRongToken"), [](const std::string&) {},
                   [](im::ConnectErrorCode) {}, [] {});
    becomeReceiveObserver();
    client.setConnectionStatusObserver(std::static_pointer_cast<ClassMainViewController>(shared_from_this()));
}

void ClassMainViewController::becomeReceiveObserver() {
    im::Client::shared().setReceiveMessageObserver(
        std::static_pointer_cast<ClassMainViewController>(shared_from_this()));
}

void ClassMainViewController::onConnectionStatusChanged(im::ConnectionStatus status) {
    // Every other status is ignored.
    if (status == im::ConnectionStatus::KickedOfflineByOtherClient) SignOut::fullForm();
}

void ClassMainViewController::onReceived(const im::Message& message, int, const std::shared_ptr<void>&) {
    // The work token from beginWork is moved into the posted task, so the work stays begun until
    // that task has run and been destroyed.
    auto work = fnd::RunLoop::main().beginWork();
    fnd::RunLoop::main().post(
        [weak = weakSelf<ClassMainViewController>(), message, work = std::make_shared<decltype(work)>(std::move(work))] {
            // `vibration_` is read here on the main loop, the same loop vibration() writes it on.
            if (auto self = weak.lock()) self->receiver_->receive(message, self->vibration_);
        });
}

void ClassMainViewController::vibration(const fnd::Notification& notification) {
    // Same rule as the saved flag in viewDidLoad: only the value 1 turns vibration off.
    vibration_ = fnd::json::integer(notification.userInfo, "vibration") != 1;
}

void ClassMainViewController::buildTitle() {
    auto& defaults = fnd::UserDefaults::standard();
    // With no saved class name, the title shows the current role's prompt text instead.
    std::string text = defaults.hasKey("TCClassesName") ? defaults.stringForKey("TCClassesName")
                                                         : ClassRole::promptText(ClassRole::current());
    centerLab_ = ui::Label::create();
    centerLab_->setTextColor(gfx::Color::whiteColor());
    centerLab_->setFont(gfx::Font::named("HelveticaNeue-Bold", 20));
    centerLab_->setText(text);
    centerLab_->sizeToFit();
    const auto labelSize = centerLab_->frame().size;
    // Centres the label vertically in the 28-high button; a 24-high label, for example, gets y =
    // 2.
    centerLab_->setFrame({{0, (28 - labelSize.height) / 2}, labelSize});

    auto arrow = ui::ImageView::create(gfx::Image::named("img_down"));
    // The 10 by 10 arrow sits 3 points after the label, so the button is the label width plus 13;
    // a 100-wide label gives a 113-wide button.
    arrow->setFrame({{labelSize.width + 3, 7}, {10, 10}});

    centerBtn_ = ui::Button::create({{0, 0}, {labelSize.width + 3 + 10, 28}});
    centerBtn_->titleLabel()->setFont(gfx::Font::system(19));
    centerBtn_->addSubview(centerLab_);
    centerBtn_->addSubview(arrow);
    centerBtn_->addAction(
        [weak = weakSelf<ClassMainViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->centerBtnClick();
        },
        ui::ControlEvent::TouchUpInside);
    // Each call builds a new label and button and replaces the title view, which is why the
    // chooser callback can simply call buildTitle again.
    navigationItem().setTitleView(centerBtn_);
}

void ClassMainViewController::buildRow() {
    const auto screen = ui::Screen::size();
    const double width = view()->bounds().size.width;
    const auto now = fnd::Date::now();

    timeView_ = ui::View::create({{0, 0}, {width, screen.height / 2}});
    auto background = ui::ImageView::create(gfx::Image::named("footprints"));
    background->setFrame(timeView_->bounds());
    timeView_->addSubview(background);

    timeLable_ = ui::Label::create({{(width - 180) / 2, 60}, {180, 20}});
    timeLable_->setFont(gfx::Font::system(22));
    timeLable_->setTextAlignment(ui::TextAlignment::Center);
    timeLable_->setText(dateText(now));
    timeView_->addSubview(timeLable_);

    weekLable_ = ui::Label::create({{(width - 100) / 2, 80}, {100, 70}});
    weekLable_->setFont(gfx::Font::system(26));
    weekLable_->setTextAlignment(ui::TextAlignment::Center);
    weekLable_->setText(weekdayText(now));
    timeView_->addSubview(weekLable_);
    tableView_->addSubview(timeView_);

    // On a 480-high screen the gap below the header shrinks from 20 to 1.
    const double gapBelowHeader = screen.height == 480 ? 1 : 20;
    attendanceView_ = ui::View::create({{0, timeView_->frame().size.height + gapBelowHeader}, {width, screen.height / 2}});
    attendanceView_->setBackgroundColor(gfx::Color::whiteColor());
    const double W = attendanceView_->frame().size.width, H = attendanceView_->frame().size.height, V = width;
    // W and V are both the view width, so g is always 12 / 4 = 3; on a 375 by 667 screen, Q = 121,
    // Z = 156.75 and the panel is 333.5 high.
    const double Q = W / 3 - 4, Z = H / 2 - 10, g = (V - 3 * Q) / 4;
    for (int i = 0; i < 6; ++i) {
        // Three cells per row: with Q = 121 the x values are 3, 127 and 251, and the second row
        // starts at y = 157.75 + 1 = 158.75.
        auto cell = ui::View::create({{g + (i % 3) * (Q + g), (i / 3) * (Z + 1) + 1}, {Q, Z}});
        char iconName[32];
        std::snprintf(iconName, sizeof iconName, "homePage1_%d.png", i);
        auto icon = ui::ImageView::create(gfx::Image::named(iconName));
        // The icon is a (Q - 60)-sided square inset 30 from the left, so it is centred in the
        // Q-wide cell; for Q = 121 it is 61 by 61.
        icon->setFrame({{30, 20}, {Q - 60, Q - 60}});
        cell->addSubview(icon);
        auto label = ui::Label::create({{0, icon->frame().maxY() + 10}, {Q, 40}});
        label->setFont(gfx::Font::system(18));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(kButtonTitles[i]);
        cell->addSubview(label);
        auto button = ui::Button::create(cell->bounds());
        // The tag equals the index, and the closure passes `i` to btnClick directly.
        button->setTag(i);
        button->addAction(
            [weak = weakSelf<ClassMainViewController>(), i](ui::Control&) {
                if (auto self = weak.lock()) self->btnClick(i);
            },
            ui::ControlEvent::TouchUpInside);
        cell->addSubview(button);
        attendanceView_->addSubview(cell);
    }
    tableView_->addSubview(attendanceView_);
}

void ClassMainViewController::centerBtnClick() {
    std::shared_ptr<TCChooseClassViewController> chooser;
    switch (ClassRole::current()) {
    // Managers get the chooser made with ("1", 2); employees and teachers get the default chooser.
    case ClassRole::Kind::Manager: chooser = TCChooseClassViewController::initWithContent("1", 2); break;
    case ClassRole::Kind::Employee:
    case ClassRole::Kind::Teacher: chooser = TCChooseClassViewController::create(); break;
    case ClassRole::Kind::None:
        // Without a role, only a HUD is shown and no chooser is pushed.
        Common::showHUDWithTitle("您没有权限", gfx::Image(), 0, 1);
        return;
    }
    chooser->setDelegate(weakSelf<ClassMainViewController>());
    chooser->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(chooser, true);
}

void ClassMainViewController::viewControllerWithChooseClassViewController(TCChooseClassViewController&,
                                                                          const std::string& claName, int32_t claId) {
    auto& defaults = fnd::UserDefaults::standard();
    // Both keys are saved and synchronized before buildTitle reads the name back.
    defaults.setInteger(claId, "TCClassesID");
    defaults.setString(claName, "TCClassesName");
    defaults.synchronize();
    buildTitle();
}

void ClassMainViewController::btnClick(int tag) {
    auto& defaults = fnd::UserDefaults::standard();
    const auto classId = defaults.integerForKey("TCClassesID");
    // Only the name key is checked; the id is read before this check and narrowed to 32 bits for
    // the screens that take an `int32_t`.
    if (!defaults.hasKey("TCClassesName")) {
        Common::showHUDWithTitle(ClassRole::promptText(ClassRole::current()), gfx::Image(), 0, 1);
        return;
    }
    std::shared_ptr<ui::ViewController> screen;
    switch (tag) {
    // Tags follow the order of `kButtonTitles`: 0 attendance, 1 and 2 the message screen with
    // different second arguments, 3 roster, 4 statistics, 5 tasks.
    case 0: {
        auto attend = AttendViewController::create();
        attend->setClassID(static_cast<int32_t>(classId));
        screen = attend;
        break;
    }
    case 1: screen = ClaMessageViewController::create(classId, 2); break;
    case 2: screen = ClaMessageViewController::create(classId, 3); break;
    case 3: {
        auto roster = RosterViewController::create();
        roster->setClassID(static_cast<int32_t>(classId));
        screen = roster;
        break;
    }
    case 4: {
        auto statistics = StatisticsViewController::create();
        statistics->setClassID(static_cast<int32_t>(classId));
        screen = statistics;
        break;
    }
    case 5: screen = TaskViewController::create(classId); break;
    // Any other tag opens nothing.
    default: return;
    }
    screen->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void ClassMainViewController::checkVersionUpdate() { dataManager_->netWork->checkUpdateVersion(); }

void ClassMainViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    const bool install = (alert.tag() == 112 && index == 0) || (alert.tag() == 111 && index == 1);
    if (!install) return;
    const auto& result = fnd::json::field(DataCenter::sharedInstance().myDic, "returnResult");
    const std::string manifest = fnd::json::text(result, "ivUrl");
    if (manifest.empty()) return;  // nowhere to install from
    std::string address = kInstallAddressFormat;
    // The "%@" in the format is replaced by the manifest text exactly as stored.
    address.replace(address.find("%@"), 2, manifest);
    ui::Application::shared().openURL(address);
}

std::string ClassMainViewController::dateText(fnd::Date date) {
    auto parts = fnd::Calendar().components(date);
    char text[64];
    // Month and day are not zero-padded.
    std::snprintf(text, sizeof text, "%d年%d月%d日", parts.year, parts.month, parts.day);
    return text;
}

std::string ClassMainViewController::weekdayText(fnd::Date date) {
    static const char* const names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    int weekday = fnd::Calendar().components(date).weekday;
    // Index 0 of `names` is Sunday, so weekday 2 gives names[1], "星期一"; values outside 1 to 7 give
    // an empty string.
    if (weekday < 1 || weekday > 7) return {};
    return names[weekday - 1];
}

std::string ClassMainViewController::documentsPath(const std::string& name) { return TCHttpTool::documentsPath(name); }
