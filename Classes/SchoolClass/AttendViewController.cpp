/*
 * Loads today's attendance list of one class, collects the marks that this screen's table posts
 * and sends them as the attendance notice. viewDidLoad builds the table first, registers for marks
 * sent by that table and posts the list query. takeList puts each successful list reply into
 * data_, which the table shares, and updates the header count. sendAction turns attendDic_ into
 * two comma-joined lists and blocks repeat taps through sending_. showSendReply then either names
 * the pupils the server refused or pops the screen, after querying the list again.
 */
#include "Classes/SchoolClass/AttendViewController.h"

#include <algorithm>
#include <cstdio>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/SignInSession.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/EmptyListHintView.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/Screen.h"

namespace {
constexpr double kHeaderTop = 64, kHeaderHeight = 40;
const gfx::Color kHeaderTextColor = gfx::Color::white(93.0 / 255);

std::shared_ptr<ui::Label> headerLabel(const gfx::Rect& frame, const std::string& text, int tag,
                                       ui::TextAlignment alignment) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setTag(tag);
    label->setTextColor(kHeaderTextColor);
    label->setFont(gfx::Font::system(14));
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(alignment);
    return label;
}
}  // namespace

void AttendViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    // The table is made first because the observer below is keyed to its pointer and _initViews
    // sets its frame. It is added to the view only once a list reply succeeds.
    attendTableView_ = AttendTableView::create({});
    // Only marks posted with this table as the object arrive here. The lambda holds the controller
    // weakly, so the registration kept in markToken_ does not keep the screen alive.
    markToken_ = fnd::NotificationCenter::defaultCenter().addObserver(
        AttendCell::kMarkNotification, attendTableView_.get(),
        [weak = weakSelf<AttendViewController>()](const fnd::Notification& notification) {
            if (auto self = weak.lock()) self->attendNotAction(notification);
        });
    attendDic_.clear();
    _initViews();
    createTishiView();

    TCHttpTool::POST(
        DataManager::sharedManager().hostURL + "queryAtteList", listFields(),
        [weak = weakSelf<AttendViewController>()](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            Common::dismissGlobalHUD();
            // On a refusal data_ stays as it was, so on a first load the table is never added and
            // the hint below appears.
            if (self->takeList(reply)) {
                self->view()->addSubview(self->attendTableView_);
            } else {
                Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
            }
            // This runs after success and refusal alike. A failed request only shows "请求失败" and
            // leaves the hint hidden.
            if (self->data_->empty()) self->tishiView_->setHidden(false);
        },
        [weak = weakSelf<AttendViewController>()](const net::Error&) {
            if (!weak.lock()) return;
            Common::dismissGlobalHUD();
            Common::showHUDWithTitle("请求失败", gfx::Image(), 0, 1);
        });
    Common::showHUDWithTitle("加载中...");
}

void AttendViewController::_initViews() {
    const auto screen = ui::Screen::size();
    navigationItem().setTitleView(Common::doMyNavigation("入园考勤"));

    auto header = ui::View::create({{0, kHeaderTop}, {screen.width, kHeaderHeight}});
    header->setBackgroundColor(gfx::Color::white(249.0 / 255));
    // Shows 0/0 until takeList counts the rows.
    countLabel_ = headerLabel({{15, 0}, {150, kHeaderHeight}}, "已发送0/0", 101, ui::TextAlignment::Left);
    header->addSubview(countLabel_);
    // Both column titles are 40 wide and end 100 and 20 points from the right edge. On a
    // 375-point-wide screen they start at x 235 and 315.
    header->addSubview(headerLabel({{screen.width - 100 - 40, 0}, {40, kHeaderHeight}}, "上课", 102,
                                   ui::TextAlignment::Center));
    header->addSubview(headerLabel({{screen.width - 20 - 40, 0}, {40, kHeaderHeight}}, "缺勤", 103,
                                   ui::TextAlignment::Center));
    view()->addSubview(header);

    // The table fills the screen below the 64 + 40 point header, so its height is the screen
    // height less 104.
    attendTableView_->setFrame({{0, kHeaderTop + kHeaderHeight}, {screen.width, screen.height - kHeaderTop - kHeaderHeight}});

    auto send = ui::Button::create({{0, 0}, {80, 30}});
    send->setTitle("发送通知");
    send->setTitleColor(gfx::Color::whiteColor());
    send->addAction(
        [weak = weakSelf<AttendViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->sendAction();
        },
        ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(send));
}

void AttendViewController::createTishiView() {
    tishiView_ = EmptyListHintView::create("NoAttend", "还没有考勤哦");
    view()->addSubview(tishiView_);
}

net::FormFields AttendViewController::listFields() const {
    auto& defaults = fnd::UserDefaults::standard();
    // The first load and the reload after a send both ask with these fields. startDate is the
    // device's current day as yyyy-MM-dd at the moment of the call.
    return {{"accountId", fnd::json::text(defaults.objectForKey("aId"))},
            {"accountToken", defaults.stringForKey("aToken")},
            {"classId", fnd::text::numberText(classID_)},
            {"startDate", fnd::DateFormatter::format(fnd::Date::now(), "yyyy-MM-dd")}};
}

bool AttendViewController::takeList(const nlohmann::json& reply) {
    // A refusal leaves data_, the table and the count untouched.
    if (!TCHttpTool::succeeded(reply)) return false;
    auto rows = std::make_shared<std::vector<AtteListModel>>();
    for (const auto& row : fnd::json::array(reply, "returnResult"))
        rows->push_back(BaseModel::initContentWithDic<AtteListModel>(row));
    // The controller and the table now hold the same new vector; the previous one is dropped by
    // both.
    data_ = rows;
    attendTableView_->setData(data_);
    countLabel_->setText(sentCountText(*data_));
    attendTableView_->reloadData();
    return true;
}

std::string AttendViewController::sentCountText(const std::vector<AtteListModel>& rows) {
    // Counts the rows whose atteResult is not 0. For example, rows with 0, 4 and 3 give "已发送2/3",
    // and an empty list gives "已发送0/0".
    auto sent = std::count_if(rows.begin(), rows.end(), [](const AtteListModel& row) { return row.atteResult != 0; });
    char text[64];
    std::snprintf(text, sizeof text, "已发送%d/%d", static_cast<int>(sent), static_cast<int>(rows.size()));
    return text;
}

void AttendViewController::attendNotAction(const fnd::Notification& notification) {
    // Each key of the posted object is an atteId and its value is the mark. A later mark for the
    // same id overwrites the earlier one, so only the last tap per pupil is sent.
    if (!notification.userInfo.is_object()) return;
    for (const auto& [atteId, result] : notification.userInfo.items()) attendDic_[atteId] = fnd::json::text(result);
}

std::string AttendViewController::nextUnionCheck() {
    // One counter is shared by every controller for the whole process, and each call returns at
    // least one more than the previous call. For example, two calls in second 1000 give 1000 and
    // 1001, and a call at second 1001 then gives 1002.
    static int64_t last = 0;
    int64_t now = static_cast<int64_t>(fnd::Date::now().timeIntervalSince1970());
    last = std::max(now, last + 1);
    return fnd::text::numberText(last);
}

void AttendViewController::sendAction() {
    // A tap while a send is in flight does nothing; only the reply handler clears sending_.
    if (sending_) return;
    if (attendDic_.empty()) {
        Common::showHUDWithTitle("未对任何学员进行考勤,无需发送通知", gfx::Image(), 0, 1);
        return;
    }
    std::vector<std::string> ids, results;
    // attendDic_ is ordered by id, and ids and results are filled in one pass, so position i of
    // atteIds and atteResults belongs to the same pupil. For example, {"12":"x","7":"y"} gives
    // "12,7" and "x,y".
    for (const auto& [atteId, result] : attendDic_) {
        ids.push_back(atteId);
        results.push_back(result);
    }
    // Without a network the send stops here with sending_ still false, so a later tap can try
    // again.
    if (!Common::GetNetWorkStateShowHUDWithTitle()) return;

    auto& defaults = fnd::UserDefaults::standard();
    net::FormFields fields{{"accountId", fnd::json::text(defaults.objectForKey("aId"))},
                           {"accountToken", defaults.stringForKey("aToken")},
                           {"classId", fnd::text::numberText(classID_)},
                           {"atteIds", fnd::text::join(ids, ",")},
                           {"atteResults", fnd::text::join(results, ",")},
                           {"unionCheck", nextUnionCheck()}};
    // This is set only after every early return, so it is never left true without a request in
    // flight.
    sending_ = true;
    net::HttpClient::shared().postForm(DataManager::sharedManager().hostURL + "atteNotice", fields,
                                       SignInSession::guarded([weak = weakSelf<AttendViewController>()](const net::Result& result) {
                                           auto self = weak.lock();
                                           if (!self) return;
                                           self->sending_ = false;
                                           Common::dismissGlobalHUD();
                                           std::optional<nlohmann::json> reply;
                                           // A transport error, a status other than 200 or a body
                                           // that is not a JSON object all end in sendFailed.
                                           if (result.ok() && result.response.status == 200)
                                               reply = fnd::json::parseObject(result.response.body);
                                           if (reply)
                                               self->showSendReply(*reply);
                                           else
                                               self->sendFailed();
                                       }));
    Common::showHUDWithTitle("加载中...");
}

void AttendViewController::sendFailed() { Common::showHUDWithTitle("发送失败", gfx::Image(), 0, 1); }

void AttendViewController::showSendReply(const nlohmann::json& reply) {
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    // On success the list is queried again, and takeList replaces the rows and the count with that
    // reply's. The collected marks are cleared whether or not pupils are named below.
    addQueryAtteList(net::HttpClient::shared());
    std::vector<std::string> names;
    for (const auto& row : fnd::json::array(reply, "returnResult")) names.push_back(fnd::json::text(row, "stuName"));
    attendDic_.clear();
    // If returnResult names pupils, they are shown with the rule message and the screen stays;
    // with none, the screen pops.
    if (!names.empty()) {
        alertViewWithTitle(fnd::text::join(names, ",") + "," + "首次考勤课次不能修改为缺勤");
    } else {
        Common::showHUDWithTitle("发送成功", gfx::Image(), 0, 1);
        if (auto nav = navigationController()) nav->popViewController(true);
    }
}

void AttendViewController::addQueryAtteList(net::HttpClient& client) {
    client.postForm(DataManager::sharedManager().hostURL + "queryAtteList", listFields(),
                    SignInSession::guarded([weak = weakSelf<AttendViewController>()](const net::Result& result) {
                        auto self = weak.lock();
                        // The reload fails silently: a released controller, a transport error, a
                        // non-200 status or a non-object body all do nothing.
                        if (!self || !result.ok() || result.response.status != 200) return;
                        auto reply = fnd::json::parseObject(result.response.body);
                        if (!reply) return;
                        if (self->takeList(*reply))
                            self->view()->addSubview(self->attendTableView_);
                        else
                            Common::showHUDWithTitle(fnd::json::text(*reply, "msg"), gfx::Image(), 0, 1);
                    }));
}

void AttendViewController::alertViewWithTitle(const std::string& text) {
    // Nothing is shown when the screen has no navigation controller.
    if (auto nav = navigationController()) Common::showTextHUD(nav->view(), text, 2);
}
