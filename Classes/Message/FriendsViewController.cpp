/*
 * Loads the friend requests and the follow list from the server, stores the friends for the
 * current account and shows them in a table grouped by the first pinyin letter. A successful
 * follow-list answer runs insertData, then getChineseStringArr, then reloads the table.
 * sectionHeadsKeys_ and sortedArrForArrays_ are rebuilt together and read by the data-source
 * methods: table section 0 is the "新朋友" row, and section s shows sortedArrForArrays_[s - 1] under
 * sectionHeadsKeys_[s]. Both requests reach the controller through weak pointers, so an answer
 * that comes after it is gone does nothing.
 */
#include "Classes/Message/FriendsViewController.h"

#include <algorithm>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CellContent.h"
#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/FriendInfoViewController.h"
#include "Classes/Message/HintLinkButton.h"
#include "Classes/Message/MessageRequest.h"
#include "Classes/Message/NewFriendViewController.h"
#include "Classes/Message/SearchFriendsViewController.h"
#include "Classes/Other/ChineseString.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {
constexpr const char* kCellIdentifier = "CellId";

std::shared_ptr<ui::Label> rowLabel(const std::string& text) {
    auto label = ui::Label::create({{65, 20}, {150, 20}});
    label->setFont(gfx::Font::system(15));
    label->setBackgroundColor(gfx::Color::clear());
    label->setText(text);
    return label;
}

std::shared_ptr<ui::ImageView> roundPicture() {
    auto picture = ui::ImageView::create({{15, 10}, {40, 40}});
    picture->setCornerRadius(20);
    picture->setClipsToBounds(true);
    return picture;
}
}  // namespace

void FriendsViewController::viewDidLoad() {
    setTitle("好友");
    view()->setBackgroundColor(gfx::Color::whiteColor());
    sectionHeadsKeys_.clear();
    // The loading HUD is dismissed when the follow list arrives successfully.
    Common::showHUDWithTitle("加载中...");
    sectionHeadsKeys_.push_back("#");
    createTableView();
    createTishiView();
    // Loads once at creation; after that, viewWillAppear loads again only when the reload flag is
    // set.
    netWorkWithFrindAppirAndFollowList();

    const auto screen = ui::Screen::size();
    // Floats 58 points from the right edge and 60 above the same 64 and 49 that the table's frame
    // leaves: on a 375 by 667 screen it sits at (317, 494).
    auto add = ui::Button::create({{screen.width - 58, screen.height - 64 - 49 - 60}, {40, 40}});
    add->setBackgroundImage(gfx::Image::named("addFriend"));
    add->setBackgroundColor(gfx::Color::clear());
    add->setAccessibilityLabel("添加好友");
    add->addAction(
        [weak = weakSelf<FriendsViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->addbuttonAction();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(add);
}

void FriendsViewController::createTableView() {
    const auto screen = ui::Screen::size();
    tableView_ = ui::TableView::create({{0, 64}, {screen.width, screen.height - 49 - 64}});
    auto self = std::static_pointer_cast<FriendsViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void FriendsViewController::createTishiView() {
    const auto screen = ui::Screen::size();
    // Centred: on a 375 by 667 screen the 200 by 80 hint sits at (87.5, 293.5); it stays hidden
    // until a load returns an empty list.
    tishiView_ = ui::View::create({{(screen.width - 200) / 2, (screen.height - 80) / 2}, {200, 80}});
    tishiView_->setHidden(true);
    auto picture = ui::ImageView::create({{70, 0}, {60, 60}});
    picture->setImage(gfx::Image::named("nofrends"));
    tishiView_->addSubview(picture);
    auto label = ui::Label::create({{0, picture->frame().maxY() + 3}, {200, 20}});
    // The blanks in the text leave room for the link button, which placeOverBlanks lays over them.
    label->setText("没有好友,去              吧");
    label->setFont(gfx::Font::system(14));
    label->setTextColor(gfx::Color::gray());
    label->setTextAlignment(ui::TextAlignment::Center);
    tishiView_->addSubview(label);
    auto button = ui::Button::create({{label->frame().midX(), label->frame().minY()}, {60, 20}});
    button->setTitle("添加好友");
    button->titleLabel()->setFont(gfx::Font::system(13));
    button->setTitleColor(gfx::Color::rgb255(22, 116, 243));
    button->addAction(
        [weak = weakSelf<FriendsViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->addbuttonAction();
        },
        ui::ControlEvent::TouchUpInside);
    HintLinkButton::placeOverBlanks(*label, *button);
    tishiView_->addSubview(button);
    view()->addSubview(tishiView_);
}

void FriendsViewController::viewWillAppear(bool) {
    // The flag stays set until the server answers (a success or a refusal), so a load that
    // failed on the way is tried again next time.
    if (DataManager::sharedManager().isFriendListReload && !followListInFlight_) netWorkWithFrindAppirAndFollowList();
}

void FriendsViewController::netWorkWithFrindAppirAndFollowList() {
    // Both requests are sent at once; neither waits for the other.
    queryMyFriendApply();
    queryMyFollowList();
}

void FriendsViewController::queryMyFriendApply() {
    MessageRequest::post(
        "queryMyFriendApply", {},
        [weak = weakSelf<FriendsViewController>()](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            // The stored requests feed hasPendingRequest and the requests screen the next time
            // those read them.
            if (TCHttpTool::succeeded(reply))
                self->newfriendArr_ = fnd::json::array(reply, "returnResult");
            else
                MessageRequest::showRefusal(reply);
        },
        [weak = weakSelf<FriendsViewController>()](const net::Error&) {
            if (weak.lock()) MessageRequest::showNetworkProblem();
        });
}

void FriendsViewController::queryMyFollowList() {
    followListInFlight_ = true;
    // A friendship that changes while the list is on its way is not in it: the answer leaves
    // such a change's reload flag set.
    const auto asked = DataManager::sharedManager().isFriendListReload.changes();
    MessageRequest::post(
        "queryMyFollowList", {},
        [weak = weakSelf<FriendsViewController>(), asked](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            self->followListInFlight_ = false;
            // Cleared before the answer is checked, so a refusal clears it too; if a screen set it
            // again after `asked` was taken, it stays set and the next appearance loads again.
            DataManager::sharedManager().isFriendListReload.clearUnlessChangedSince(asked);
            if (!TCHttpTool::succeeded(reply)) {
                MessageRequest::showRefusal(reply);
                return;
            }
            // Each success replaces the stored friends, and the sections are then rebuilt from the
            // store rather than from the reply.
            self->dataArr_ = fnd::json::array(reply, "returnResult");
            self->insertData(self->dataArr_);
            self->sortedArrForArrays_ = self->getChineseStringArr();
            Common::dismissGlobalHUD();
            self->tableView_->reloadData();
            // The hint shows only when the reply had no friends.
            self->tishiView_->setHidden(!self->dataArr_.empty());
        },
        [weak = weakSelf<FriendsViewController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->followListInFlight_ = false;
            MessageRequest::showNetworkProblem();
        });
}

bool FriendsViewController::insertData(const nlohmann::json& rows) {
    // Row i is filled from reply element i; its firstChar comes from the same
    // sectionKey(pinyinKey(nickname)) that getChineseStringArr uses, so a lookup by a section's
    // key finds the rows that produced it.
    return ChatStore::current().replaceFriends(rows.size(), [&rows](FriendInfoModel& row, size_t i) {
        row.setAccountRecord(rows[i]);
        row.setFirstChar(ChineseString::sectionKey(ChineseString::pinyinKey(row.aNickname())));
    });
}

FriendsViewController::Section FriendsViewController::searchAllArr() { return ChatStore::current().friends(); }

FriendsViewController::Section FriendsViewController::searchDate(const std::string& key) {
    return ChatStore::current().friendsOfLetter(key);
}

// Zero rows and no filler empty the account's stored friends.
bool FriendsViewController::deleteData() { return ChatStore::current().replaceFriends(0, nullptr); }

std::vector<FriendsViewController::Section> FriendsViewController::getChineseStringArr() {
    // Index 0 is the blank header of the "新朋友" section, which keeps each key one place ahead of
    // the section it titles.
    sectionHeadsKeys_.clear();
    sectionHeadsKeys_.push_back("");
    std::vector<ChineseString> entries;
    for (const auto& person : searchAllArr()) {
        ChineseString entry;
        entry.string = person->aNickname();
        entry.pinYin = ChineseString::pinyinKey(entry.string);
        entries.push_back(std::move(entry));
    }
    // A stable sort by pinyin makes the letter keys come up in ascending order below, so each new
    // key is appended once, in order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ChineseString& a, const ChineseString& b) { return a.pinYin < b.pinYin; });

    std::vector<Section> sections;
    bool needsHash = false;
    for (const auto& entry : entries) {
        const std::string key = ChineseString::sectionKey(entry.pinYin);
        // The "#" section is held back and added last, wherever its entries fall in the sort.
        if (key == "#") {
            needsHash = true;
        } else if (std::find(sectionHeadsKeys_.begin(), sectionHeadsKeys_.end(), key) == sectionHeadsKeys_.end()) {
            sectionHeadsKeys_.push_back(key);
            sections.push_back(searchDate(key));
        }
    }
    if (needsHash) {
        sectionHeadsKeys_.push_back("#");
        sections.push_back(searchDate("#"));
    }
    return sections;
}

void FriendsViewController::addbuttonAction() {
    auto search = SearchFriendsViewController::create();
    search->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(search, true);
}

int FriendsViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return 1;
    // Sections past the built list have no rows, which covers the table asking before the first
    // load.
    if (section - 1 >= int(sortedArrForArrays_.size())) return 0;
    return int(sortedArrForArrays_[size_t(section - 1)].size());
}

std::string FriendsViewController::titleForHeaderInSection(ui::TableView&, int section) {
    return section >= 0 && size_t(section) < sectionHeadsKeys_.size() ? sectionHeadsKeys_[size_t(section)] : "";
}

bool FriendsViewController::hasPendingRequest() const {
    // A request whose afaStatus is 0 counts as waiting for an answer.
    return std::any_of(newfriendArr_.begin(), newfriendArr_.end(),
                       [](const nlohmann::json& request) { return fnd::json::integer(request, "afaStatus") == 0; });
}

std::shared_ptr<ui::TableViewCell> FriendsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
    // Both row builders add new subviews on each call, so a reused cell is cleared first.
    CellContent::clear(*cell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (ip.section == 0) {
        newFriendCell(*cell);
    } else if (size_t(ip.section - 1) < sortedArrForArrays_.size()) {
        const auto& section = sortedArrForArrays_[size_t(ip.section - 1)];
        if (ip.row >= 0 && size_t(ip.row) < section.size()) friendCell(*cell, *section[size_t(ip.row)]);
    }
    return cell;
}

void FriendsViewController::newFriendCell(ui::TableViewCell& cell) const {
    auto picture = roundPicture();
    picture->setImage(gfx::Image::named("s4"));
    cell.contentView()->addSubview(picture);
    if (hasPendingRequest()) {
        // The dot sits at the picture's top right, at x = 15 + 40 + 2.5 = 57.5 and y 10.
        auto dot = ui::View::create({{picture->frame().maxX() + 2.5, 10}, {6, 6}});
        dot->setBackgroundColor(gfx::Color::red());
        dot->setCornerRadius(3);
        cell.contentView()->addSubview(dot);
    }
    cell.contentView()->addSubview(rowLabel("新朋友"));
}

void FriendsViewController::friendCell(ui::TableViewCell& cell, const FriendInfoModel& person) const {
    auto avatar = roundPicture();
    // Uses the same avatar loading and fallback image name as the person card.
    ChatBubbleStyle::showAvatar(avatar, DataManager::sharedManager().imageAddress(person.ahImgNormal()), "01_179");
    cell.contentView()->addSubview(avatar);
    cell.contentView()->addSubview(rowLabel(person.aNickname()));
}

void FriendsViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    auto nav = navigationController();
    if (!nav) return;
    std::shared_ptr<ui::ViewController> next;
    if (ip.section == 0) {
        // With no requests loaded, the row opens the user search instead of an empty requests
        // list.
        if (!newfriendArr_.empty()) {
            auto requests = NewFriendViewController::create();
            requests->setData(newfriendArr_);
            next = requests;
        } else {
            next = SearchFriendsViewController::create();
        }
    } else if (size_t(ip.section - 1) < sortedArrForArrays_.size()) {
        const auto& section = sortedArrForArrays_[size_t(ip.section - 1)];
        // A path that no longer fits the sections pushes nothing.
        if (ip.row < 0 || size_t(ip.row) >= section.size()) return;
        auto card = FriendInfoViewController::create();
        card->setModel(section[size_t(ip.row)]);
        next = card;
    }
    if (!next) return;
    next->hidesBottomBarWhenPushed = true;
    nav->pushViewController(next, true);
}
