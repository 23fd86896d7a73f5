/*
 * Lists the signed-in user's chat groups in a table that sits between the navigation bar and the
 * tab bar. An empty-list hint view lies over the table. viewDidLoad builds the table and the hint,
 * then asks "queryAccountGroupList" once. The reply replaces data_ and reloads the table, and an
 * empty list reveals the hint. viewWillAppear only redraws from the data already held. Cells are
 * cleared and rebuilt each time they are shown, and a tap pushes the chat screen for the selected
 * group's JSON row.
 */
#include "Classes/Message/MessageInfoController.h"
#include "Classes/Message/OfficialNumberViewController.h"

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CellContent.h"
#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/MessageRequest.h"
#include "Classes/SchoolClass/EmptyListHintView.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void OfficialNumberViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    createTableView();
    // The hint is added after the table, so it draws above it; loadGroups reveals it when no group
    // is listed.
    tishiView_ = EmptyListHintView::create("noground", "还没有群组哦");
    view()->addSubview(tishiView_);
    loadGroups();
}

void OfficialNumberViewController::createTableView() {
    const auto screen = ui::Screen::size();
    const double top = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    // Below the navigation bar, the tab bar's height shorter than the screen: its last `top`
    // points lie under the tab bar and past the screen's bottom, so the rows end that much
    // higher for the last group to be scrolled into view.
    tableView_ = ui::TableView::create({{0, top}, {screen.width, screen.height - ui::Screen::tabBarHeight}});
    // For example, with top 64 and a 49-point tab bar on a 667-point screen, the frame runs from
    // 64 to 682, and the bottom inset of 64 lets the last row scroll up to 618, the tab bar's top
    // edge.
    tableView_->setContentInset({0, 0, top, 0});
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto self = std::static_pointer_cast<OfficialNumberViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
}

// This only redraws from the current data_; no new request is made on return to the screen.
void OfficialNumberViewController::viewWillAppear(bool) { tableView_->reloadData(); }

void OfficialNumberViewController::loadGroups() {
    MessageRequest::post(
        "queryAccountGroupList", {},
        [weak = weakSelf<OfficialNumberViewController>()](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (TCHttpTool::succeeded(reply)) {
                self->data_ = fnd::json::array(reply, "returnResult");
                self->tableView_->reloadData();
            } else {
                MessageRequest::showRefusal(reply);
            }
            // This runs after either outcome: a refused reply keeps the earlier data_, and an
            // empty list reveals the hint.
            if (self->data_.empty()) self->tishiView_->setHidden(false);
        },
        [weak = weakSelf<OfficialNumberViewController>()](const net::Error&) {
            if (weak.lock()) MessageRequest::showNetworkProblem();
        });
}

std::shared_ptr<ui::TableViewCell> OfficialNumberViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("groupCell");
    // A new cell takes the same identifier, so later dequeues can reuse it.
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "groupCell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // A reused cell still holds the views of another group, so they are removed before this row's
    // views are added.
    CellContent::clear(*cell);
    if (ip.row < 0 || size_t(ip.row) >= data_.size()) return cell;
    const auto& group = data_[size_t(ip.row)];
    const double S = ui::Screen::size().width;

    auto avatar = ui::ImageView::create({{15, 10}, {53, 53}});
    // A radius of 26 on a 53-point square makes the avatar nearly round.
    avatar->setCornerRadius(26);
    avatar->setClipsToBounds(true);
    ChatBubbleStyle::showAvatar(avatar, DataManager::sharedManager().imageAddress(fnd::json::text(group, "ahImgNormal")),
                                "s2");
    cell->contentView()->addSubview(avatar);

    auto name = ui::Label::create({{78, 26}, {180, 20}});
    name->setFont(gfx::Font::system(16));
    name->setBackgroundColor(gfx::Color::clear());
    name->setText(fnd::json::text(group, "gGroupName"));
    cell->contentView()->addSubview(name);

    // The separator runs from x 40 to the right edge, so its width is the screen width minus 40.
    auto line = ui::ImageView::create({{40, 68}, {S - 40, 1}});
    line->setImage(gfx::Image::named("bg_classes_line"));
    cell->contentView()->addSubview(line);
    return cell;
}

void OfficialNumberViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    // Deselection comes first, so the highlight clears even when the index is out of range.
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || size_t(ip.row) >= data_.size()) return;
    openGroup(data_[size_t(ip.row)]);
}

void OfficialNumberViewController::openGroup(const nlohmann::json& group) {
    // Not pinned in the messaging client.
    if (auto nav = navigationController()) nav->pushViewController(MessageInfoController::forGroup(group), true);
}
