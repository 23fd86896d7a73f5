/*
 * Shows five fixed task rows, one per grouped section, taken from kTasks, and opens each task's
 * screen when its row is tapped. viewWillAppear asks "checkInResult" every time the screen
 * appears. The reply's isTodayCheckIn is stored as raw JSON, the table is reloaded, and
 * cellForRowAtIndexPath turns that value into the sign-in row's state text. The section number
 * indexes both kTasks and the section constants, so the rows, icons and actions have to stay in
 * step. The chat row sets a flag, posts "TCTongzhi_Message" and pops this screen.
 */
#include "Classes/Personal/TaskViewController.h"

#include "Classes/AppShell/BeanWebViewController.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Notice/ClaMessageViewController.h"
#include "Classes/Personal/SignViewController.h"
#include "Classes/SchoolClass/AttendViewController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {

struct Task {
    const char* icon;
    const char* name;
};
// Indexed by section. The order must match the section constants below and the 5 that
// numberOfSectionsInTableView returns.
constexpr Task kTasks[5] = {
    {"qiandao", "签到"}, {"xiangce", "发相册"}, {"kaoqin", "考勤"}, {"gonggao", "发公告"}, {"goutong", "沟通"},
};
constexpr int kSignInSection = 0;
constexpr int kAlbumSection = 1;
constexpr int kAttendanceSection = 2;
constexpr int kNoticeSection = 3;
constexpr int kChatSection = 4;

}  // namespace

void TaskViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("任务"));
    _initRootNavigationBarRightItem();
    addTableView();
}

void TaskViewController::_initRootNavigationBarRightItem() {
    auto question = ui::Button::create({{0, 0}, {20, 20}});
    question->setImage(gfx::Image::named("img_question_mark"));
    question->addAction(
        [weak = weakSelf<TaskViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->rightButtonAction();
        },
        ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(question));
}

void TaskViewController::addTableView() {
    tableView_ = ui::TableView::create(ui::Screen::bounds(), ui::TableViewStyle::Grouped);
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tableView_->setContentInset({barBottom, 0, 0, 0});
    tableView_->setContentOffset({0, -barBottom});
    // shared_from_this needs this controller to be owned by a shared_ptr, as create() makes it.
    auto self = std::static_pointer_cast<TaskViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void TaskViewController::setNavtitleView() {
    auto title = ui::View::create({{0, 0}, {55, 30}});
    auto label = ui::Label::create({{0, 0}, {35, 30}});
    label->setText("任务");
    label->setTextColor(gfx::Color::whiteColor());
    title->addSubview(label);
    auto mark = ui::ImageView::create(gfx::Rect{{label->frame().maxX(), 7}, {15, 15}});
    mark->setImage(gfx::Image::named("question_Mark.png"));
    title->addSubview(mark);
    navigationItem().setTitleView(title);
}

void TaskViewController::viewWillAppear(bool) {
    // This runs on every appearance, so returning from a pushed screen asks for today's sign-in
    // state again.
    requestCheckInResult();
}

void TaskViewController::requestCheckInResult() {
    auto& defaults = fnd::UserDefaults::standard();
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "checkInResult",
                     {{"accountId", defaults.stringForKey("aId")},
                      {"accountToken", defaults.stringForKey("aToken")},
                      {"clientType", 2}},
                     [weak = weakSelf<TaskViewController>()](const nlohmann::json& reply) {
                         // The global HUD is dismissed whether or not this screen still exists.
                         Common::dismissGlobalHUD();
                         auto self = weak.lock();
                         if (!self) return;
                         // A refused reply leaves the last state shown and only shows the "msg".
                         if (!TCHttpTool::succeeded(reply)) {
                             Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
                             return;
                         }
                         // The value is kept as raw JSON and only turned into text by
                         // checkInStateText when the cell is built.
                         self->isTodayCheckIn_ = fnd::json::field(fnd::json::field(reply, "returnResult"), "isTodayCheckIn");
                         self->tableView_->reloadData();
                     },
                     [](const net::Error&) { Common::dismissGlobalHUD(); });
}

std::string TaskViewController::checkInStateText(const nlohmann::json& isTodayCheckIn) {
    return fnd::json::boolean(isTodayCheckIn) ? "已签到" : "去签到";
}

// ---- table

std::shared_ptr<ui::TableViewCell> TaskViewController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("cellID");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "cellID");
    auto content = cell->contentView();
    while (!content->subviews().empty()) content->subviews().back()->removeFromSuperview();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    // A section outside kTasks gets an empty cell that still has the disclosure arrow.
    if (ip.section < 0 || ip.section >= int(std::size(kTasks))) return cell;

    const Task& task = kTasks[ip.section];
    auto icon = ui::ImageView::create(gfx::Rect{{15, 10}, {24, 24}});
    icon->setImage(gfx::Image::named(task.icon));
    content->addSubview(icon);
    auto name = ui::Label::create({{icon->frame().maxX() + 10, 12}, {100, 20}});
    name->setFont(gfx::Font::system(14));
    name->setBackgroundColor(gfx::Color::clear());
    name->setText(task.name);
    content->addSubview(name);

    if (ip.section == kSignInSection) {
        // Placed 80 points from the screen's right edge, which leaves room for the disclosure
        // arrow.
        auto state = ui::Label::create({{ui::Screen::size().width - 80, 12}, {40, 20}});
        state->setFont(gfx::Font::system(12));
        state->setTextAlignment(ui::TextAlignment::Right);
        state->setTextColor(gfx::Color::rgb255(136, 136, 136));
        state->setBackgroundColor(gfx::Color::clear());
        state->setText(checkInStateText(isTodayCheckIn_));
        content->addSubview(state);
    }
    return cell;
}

void TaskViewController::push(const std::shared_ptr<ui::ViewController>& screen, bool hidesBottomBar) {
    // The sign-in screen and the "?" page keep the bottom bar; every other task screen hides it.
    screen->hidesBottomBarWhenPushed = hidesBottomBar;
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void TaskViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    switch (ip.section) {
    case kSignInSection: push(SignViewController::create(), false); break;
    // Album and notices both open ClaMessageViewController for this class; they differ only in the
    // second argument.
    case kAlbumSection: push(ClaMessageViewController::create(classesID_, 2), true); break;
    case kAttendanceSection: {
        auto attendance = AttendViewController::create();
        attendance->setClassID(classesID_);
        push(attendance, true);
        break;
    }
    case kNoticeSection: push(ClaMessageViewController::create(classesID_, 3), true); break;
    case kChatSection: communicate(); break;
    default: break;
    }
}

void TaskViewController::communicate() {
    // The navigation controller may release this screen during the pop, so this local copy keeps
    // it alive until the method ends.
    auto keep = shared_from_this();  // popped below, from within its own table's call
    auto& defaults = fnd::UserDefaults::standard();
    // The personal tab skips its next refresh once.
    defaults.setString("TCIsCilckCommunication", "TCIsCilckCommunication");
    defaults.synchronize();
    // The notice is posted while this screen is still on the stack, and the pop comes after it.
    fnd::NotificationCenter::defaultCenter().post("TCTongzhi_Message");
    if (auto nav = navigationController()) nav->popViewController(true);
}

void TaskViewController::rightButtonAction() {
    push(BeanWebViewController::create(), false);
}
