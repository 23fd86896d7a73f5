/*
 * Shows the friend requests as a table of 60-point rows, each cell filled from one JSON row of
 * data_, and sends the agree or refuse choice made in a cell to the server. New cells get this
 * controller as their delegate, and answer() is the only place a reply is sent. The answering_
 * flag lets only one reply be pending at a time. A successful reply asks "queryMyFriendApply"
 * again, and that answer replaces data_ through setData and reloads the table.
 */
#include "Classes/Message/NewFriendViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/MessageRequest.h"
#include "Classes/Message/NewFriendCell.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/Screen.h"

void NewFriendViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::black());
    navigationItem().setTitleView(Common::doMyNavigation("新朋友"));
    tableView_ = ui::TableView::create(ui::Screen::bounds());
    // The rows start below the navigation bar that lies over the table.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tableView_->setContentInset({barBottom, 0, 0, 0});
    // The offset is the negative of the inset, so the table opens scrolled to its first row
    // instead of to a point hidden under the bar.
    tableView_->setContentOffset({0, -barBottom});
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAllowsSelection(false);
    // shared_from_this needs the controller to be owned by a shared_ptr, which create() provides;
    // the table's data source and delegate are this same object.
    auto self = std::static_pointer_cast<NewFriendViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
}

std::shared_ptr<ui::TableViewCell> NewFriendViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  ui::IndexPath ip) {
    auto cell =
        std::dynamic_pointer_cast<NewFriendCell>(table.dequeueReusableCellWithIdentifier(NewFriendCell::kReuseIdentifier));
    if (!cell) {
        cell = NewFriendCell::create();
        // Only freshly created cells need the delegate set; cells dequeued from this table were
        // created here and already point back to this controller.
        cell->delegate = std::static_pointer_cast<NewFriendViewController>(shared_from_this());
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The cell keeps its row index so that its agree and refuse taps name the row; an index
    // outside data_ gets an empty object instead of throwing.
    cell->row = ip.row;
    cell->dataDic = ip.row >= 0 && size_t(ip.row) < data_.size() ? data_[size_t(ip.row)] : nlohmann::json::object();
    cell->setNeedsLayout();
    return cell;
}

void NewFriendViewController::agreeNewFriend(int64_t row) { answer(row, MessageRequest::kAgree); }

void NewFriendViewController::disAgreeNewFriend(int64_t row) { answer(row, MessageRequest::kRefuse); }

void NewFriendViewController::answer(int64_t row, const char* content) {
    // A tap while a reply is pending is dropped, and the row is checked again because a reload may
    // have shortened data_ since the cell was laid out.
    if (answering_ || row < 0 || size_t(row) >= data_.size()) return;
    const int64_t asker = fnd::json::integer(data_[size_t(row)], "afaApplyUserId");
    // answering_ holds what sendFriendApply returns, so the guard above holds only while a request
    // it reports as sent is pending.
    answering_ = MessageRequest::sendFriendApply(
        asker, MessageRequest::kAnswer, content,
        [weak = weakSelf<NewFriendViewController>()](const nlohmann::json& reply) {
            auto self = weak.lock();
            // The flag is cleared before the outcome is checked, so a refused reply also lets the
            // user answer again.
            if (self) self->answering_ = false;
            Common::dismissGlobalHUD();
            if (!TCHttpTool::succeeded(reply)) {
                if (self) MessageRequest::showRefusal(reply);
                return;
            }
            // The answer is given whether the list is still shown or not.
            DataManager::sharedManager().isFriendListReload = true;
            if (self) self->queryMyFriendApply();
        },
        [weak = weakSelf<NewFriendViewController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->answering_ = false;
            MessageRequest::showNetworkProblem();
        });
}

void NewFriendViewController::queryMyFriendApply() {
    // The list query takes no parameters; setData turns a missing or non-array "returnResult" into
    // an empty list before the reload.
    MessageRequest::post(
        "queryMyFriendApply", {},
        [weak = weakSelf<NewFriendViewController>()](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (!TCHttpTool::succeeded(reply)) {
                MessageRequest::showRefusal(reply);
                return;
            }
            self->setData(fnd::json::array(reply, "returnResult"));
            self->tableView_->reloadData();
        },
        [weak = weakSelf<NewFriendViewController>()](const net::Error&) {
            if (weak.lock()) MessageRequest::showNetworkProblem();
        });
}
