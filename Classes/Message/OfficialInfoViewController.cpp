/*
 * Loads one group's member list from the server, stores it in ChatStore under the group's decimal
 * id, and reads it back for the grid. data_ is only ever set from searchDate, so the grid shows
 * the store's rows and not the raw reply. viewDidLoad starts the request first and then builds the
 * collection view that the reply's callbacks reload. Both callbacks hold only a weak reference, so
 * a closed screen ignores a late reply. Cells are rebuilt from scratch each time they are shown,
 * and a tap pushes a FriendInfoViewController with the shared member model.
 */
#include "Classes/Message/OfficialInfoViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CellContent.h"
#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/FriendInfoViewController.h"
#include "Classes/Message/MessageRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {
constexpr const char* kCellIdentifier = "collectionViewCell";
}

void OfficialInfoViewController::viewDidLoad() {
    navigationItem().setTitleView(Common::doMyNavigation(fnd::json::text(dataDic_, "gGroupName")));
    view()->setBackgroundColor(gfx::Color::whiteColor());
    // The callbacks reload collectionView_, which the next call creates.
    loadMembers();
    createTableView();
}

std::optional<int64_t> OfficialInfoViewController::groupId() const {
    // wholeNumber decides whether the "gId" field counts as an id; when it does not, every cache
    // method below does nothing.
    return MessageRequest::wholeNumber(fnd::json::field(dataDic_, "gId"));
}

std::string OfficialInfoViewController::groupKey() const {
    auto id = groupId();
    // A "gId" of 301 gives the key "301"; a missing or non-whole id gives an empty key, which
    // insertData, searchDate and deleteData treat as no group.
    return id ? fnd::text::numberText(*id) : std::string();
}

void OfficialInfoViewController::loadMembers() {
    // A group id that is no whole number names no group: nothing is asked for.
    auto id = groupId();
    if (!id) return;
    MessageRequest::post(
        "queryGroupMemberList", {{"groupId", *id}},
        [weak = weakSelf<OfficialInfoViewController>()](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (!TCHttpTool::succeeded(reply)) {
                MessageRequest::showRefusal(reply);
                return;
            }
            // The rows are stored first and data_ is read back from the store, so the grid's order
            // and content are the store's.
            self->insertData(fnd::json::array(reply, "returnResult"));
            self->data_ = self->searchDate();
            Common::dismissGlobalHUD();
            self->collectionView_->reloadData();
        },
        [weak = weakSelf<OfficialInfoViewController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            // On a network failure the grid still shows whatever the store kept for this group
            // from an earlier opening.
            self->data_ = self->searchDate();
            self->collectionView_->reloadData();
            MessageRequest::showNetworkProblem();
        });
    Common::showHUDWithTitle("加载中...");
}

bool OfficialInfoViewController::insertData(const nlohmann::json& rows) {
    if (groupKey().empty()) return false;
    // The store gets the row count and a filler that it calls with each model and its index; model
    // i is set from reply row i.
    return ChatStore::current().replaceGroupMembers(groupKey(), rows.size(), [&rows](FriendInfoModel& row, size_t i) {
        row.setAccountRecord(rows[i]);
    });
}

std::vector<std::shared_ptr<FriendInfoModel>> OfficialInfoViewController::searchDate() {
    if (groupKey().empty()) return {};
    return ChatStore::current().groupMembers(groupKey());
}

bool OfficialInfoViewController::deleteData() {
    if (groupKey().empty()) return false;
    // A count of zero with no filler replaces the group's kept members with nothing, which clears
    // them.
    return ChatStore::current().replaceGroupMembers(groupKey(), 0, nullptr);
}

void OfficialInfoViewController::createTableView() {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->itemSize = {70, 85};
    layout->minimumLineSpacing = 8;
    layout->minimumInteritemSpacing = 5;
    collectionView_ = ui::CollectionView::create(ui::Screen::bounds(), layout);
    // The first line starts below the navigation bar that lies over the grid.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    collectionView_->setContentInset({barBottom, 0, 0, 0});
    collectionView_->setContentOffset({0, -barBottom});
    collectionView_->setBackgroundColor(gfx::Color::clear());
    collectionView_->showsVerticalScrollIndicator = false;
    // Registering a factory lets dequeueReusableCell always hand back a cell, so
    // cellForItemAtIndexPath needs no null check.
    collectionView_->registerClass(kCellIdentifier, [] { return std::make_shared<ui::CollectionViewCell>(); });
    auto self = std::static_pointer_cast<OfficialInfoViewController>(shared_from_this());
    collectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    view()->addSubview(collectionView_);
}

std::shared_ptr<ui::CollectionViewCell> OfficialInfoViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                          ui::IndexPath ip) {
    auto cell = view.dequeueReusableCell(kCellIdentifier, ip);
    cell->setBackgroundColor(gfx::Color::clear());
    // Cells are reused, so the old avatar and label are removed first; without this the views of
    // earlier members would pile up in the cell.
    CellContent::clear(*cell);
    // An index outside data_ gets the cleared, empty cell.
    if (ip.row < 0 || size_t(ip.row) >= data_.size()) return cell;
    const auto& member = *data_[size_t(ip.row)];

    auto avatar = ui::ImageView::create({{8, 8}, {60, 60}});
    // A radius of 20 on a 60-point square gives a rounded square rather than a circle.
    avatar->setCornerRadius(20);
    avatar->setClipsToBounds(true);
    ChatBubbleStyle::showAvatar(avatar, DataManager::sharedManager().imageAddress(member.ahImgNormal()), "s2");
    cell->contentView()->addSubview(avatar);

    auto name = ui::Label::create({{8, 68}, {60, 20}});
    name->setFont(gfx::Font::system(13));
    name->setTextColor(gfx::Color::gray());
    name->setTextAlignment(ui::TextAlignment::Center);
    name->setBackgroundColor(gfx::Color::clear());
    name->setText(member.aNickname());
    cell->contentView()->addSubview(name);
    return cell;
}

void OfficialInfoViewController::didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath ip) {
    if (ip.row < 0 || size_t(ip.row) >= data_.size()) return;
    auto card = FriendInfoViewController::create();
    card->setModel(data_[size_t(ip.row)]);
    if (auto nav = navigationController()) nav->pushViewController(card, true);
}
