/*
 * Builds the add-friends screen. A search bar's search button posts "findAccount" with the typed
 * text and, on success, pushes a SearchFriendInfoController filled from "returnResult". A grouped
 * table shows one single-row section per entry of dataArr_; selecting section 0 pushes the scanner
 * and section 1 the phone-contacts screen. The controller serves as delegate and data source of
 * both views, passed as shared pointers made from itself. searching_ stops a second search from
 * starting while one is outstanding, and both reply paths clear it.
 */
#include "Classes/Message/SearchFriendsViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/SearchZabarViewController.h"
#include "Classes/Message/CellContent.h"
#include "Classes/Message/MessageRequest.h"
#include "Classes/Message/PhoneNumViewController.h"
#include "Classes/Message/SearchFriendInfoController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {
// One identifier for every row, since all rows share the same layout.
constexpr const char* kCellIdentifier = "CellId";
}

void SearchFriendsViewController::viewDidLoad() {
    const auto screen = ui::Screen::size();
    navigationItem().setTitleView(Common::doMyNavigation("添加好友"));
    view()->setBackgroundColor(gfx::Color::whiteColor());
    // shared_from_this requires the controller to be owned by a shared_ptr, as create provides.
    auto self = std::static_pointer_cast<SearchFriendsViewController>(shared_from_this());

    // The table starts where the bar ends, at 64 + 40 = 104, and takes the rest of the screen
    // height.
    searchBar_ = ui::SearchBar::create({{0, 64}, {screen.width, 40}});
    searchBar_->setTag(102);
    searchBar_->setPlaceholder("Zorbel号/手机号");
    searchBar_->translucent = true;
    searchBar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(self));
    view()->addSubview(searchBar_);

    searchTableView_ = ui::TableView::create({{0, 104}, {screen.width, screen.height - 104}}, ui::TableViewStyle::Grouped);
    searchTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    searchTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(searchTableView_);
}

std::shared_ptr<ui::TableViewCell> SearchFriendsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
    // A reused cell still carries the subviews of its last row, so they are cleared before new
    // ones are added.
    CellContent::clear(*cell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // A section beyond dataArr_ gets an empty cell instead of an out-of-range read.
    if (ip.section < 0 || size_t(ip.section) >= dataArr_.size()) return cell;

    auto picture = ui::ImageView::create({{15, 10}, {40, 40}});
    picture->setImage(gfx::Image::named(ip.section == 0 ? "s1" : "s2"));
    cell->contentView()->addSubview(picture);
    auto title = ui::Label::create({{65, 20}, {150, 20}});
    title->setFont(gfx::Font::system(14));
    title->setBackgroundColor(gfx::Color::clear());
    // Each section has a single row, so the section index alone picks the title.
    title->setText(dataArr_[size_t(ip.section)]);
    cell->contentView()->addSubview(title);
    return cell;
}

void SearchFriendsViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    auto nav = navigationController();
    if (!nav) return;
    // Sections other than 0 and 1 do nothing.
    if (ip.section == 0) nav->pushViewController(SearchZabarViewController::create(), true);
    else if (ip.section == 1) nav->pushViewController(PhoneNumViewController::create(), true);
}

void SearchFriendsViewController::searchBarSearchButtonClicked(ui::SearchBar& bar) {
    // The keyboard goes away even when the search is then ignored below.
    bar.resignFirstResponder();
    // A tap while a search is outstanding is dropped; the flag is cleared in both the reply and
    // the error handler.
    if (searching_) return;
    searching_ = true;
    MessageRequest::post(
        "findAccount", {{"username", bar.text()}},
        [weak = weakSelf<SearchFriendsViewController>()](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            self->searching_ = false;
            // A reply that TCHttpTool does not judge successful is shown through showRefusal and
            // pushes nothing.
            if (!TCHttpTool::succeeded(reply)) {
                MessageRequest::showRefusal(reply);
                return;
            }
            auto card = SearchFriendInfoController::create();
            // The card is given "returnResult" before it is pushed, because its viewDidLoad reads
            // dataDic.
            card->dataDic = fnd::json::object(reply, "returnResult");
            if (auto nav = self->navigationController()) nav->pushViewController(card, true);
        },
        [weak = weakSelf<SearchFriendsViewController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->searching_ = false;
            // A transport failure hides any global HUD and then shows the no-result notice.
            Common::dismissGlobalHUD();
            Common::showHUDWithTitle("账号搜索无结果", gfx::Image(), 0, 2);
        });
}
