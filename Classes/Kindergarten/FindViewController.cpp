/*
 * Builds a search bar over a grouped table. A search posts the keyword with the signed-in fields.
 * `showFound` refills `dataArr_` from "returnResult" and reloads the table. Rows are drawn and
 * opened from `dataArr_`, and requests hold the screen only weakly.
 */
#include "Classes/Kindergarten/FindViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Kindergarten/InstitutionDetailsViewController.h"
#include "Classes/Kindergarten/InstitutionTableViewCell.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void FindViewController::viewDidLoad() {
    setnavagationLeftBtn();
    navigationItem().setTitleView(Common::doMyNavigation("查询机构"));
    view()->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));

    const auto screen = ui::Screen::size();
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    mySearchBar_ = ui::SearchBar::create({{0, 0}, {screen.width, 44}});
    mySearchBar_->setDelegate(weakSelf<FindViewController>());
    view()->addSubview(mySearchBar_);
    // The table sits under the 44-point bar and fills the rest below the bars. On a 667-high
    // screen with bars of 20 and 44, it is 667 - 64 - 44 = 559 high.
    myTableView_ = ui::TableView::create({{0, 44}, {screen.width, screen.height - barBottom - 44}},
                                         ui::TableViewStyle::Grouped);
    myTableView_->setDelegate(weakSelf<FindViewController>());
    myTableView_->setDataSource(weakSelf<FindViewController>());
    myTableView_->registerCellClass("cell", [] { return InstitutionTableViewCell::create("cell"); });
    view()->addSubview(myTableView_);
}

void FindViewController::setnavagationLeftBtn() {
    auto back = ui::Button::create({{0, 0}, {20, 20}});
    back->setImage(gfx::Image::named("activity_back_image"));
    back->setBackgroundColor(gfx::Color::clear());
    // `addTarget` takes a strong pointer, so the weak self is locked here.
    back->addTarget(weakSelf<FindViewController>().lock(), &FindViewController::backAction,
                    ui::ControlEvent::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
}

void FindViewController::backAction() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void FindViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
    auto fields = SchoolClassRequest::signedInFields();
    fields.set("keyWord", searchBar.text());
    TCHttpTool::POST(SchoolClassRequest::url("findInstitution"), fields,
                     [weak = weakSelf<FindViewController>()](const nlohmann::json& reply) {
                         // A reply for a closed screen is dropped.
                         if (auto self = weak.lock()) self->showFound(reply);
                     },
                     [weak = weakSelf<FindViewController>()](const net::Error&) {
                         // No error message once the screen is gone.
                         if (!weak.lock()) return;
                         Common::dismissGlobalHUD();
                         Common::showHUDWithTitle("网络有点问题", gfx::Image(), 0, 2);
                     });
    // The keyboard closes at once, without waiting for the reply.
    searchBar.resignFirstResponder();
}

void FindViewController::showFound(const nlohmann::json& reply) {
    // Cleared before the result is checked, so a failed reply empties the list.
    dataArr_.clear();
    if (TCHttpTool::succeeded(reply)) {
        for (const auto& record : fnd::json::array(reply, "returnResult"))
            dataArr_.push_back(std::make_shared<Institution>(BaseModel::initContentWithDic<Institution>(record)));
    } else {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 2);
    }
    myTableView_->reloadData();
}

std::shared_ptr<ui::TableViewCell> FindViewController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<InstitutionTableViewCell>(table.dequeueReusableCell("cell", ip));
    // Falls back to a new cell when none could be dequeued as this type.
    if (!cell) cell = InstitutionTableViewCell::create("cell");
    // A row outside `dataArr_` keeps whatever the cell showed.
    if (ip.row >= 0 && size_t(ip.row) < dataArr_.size()) cell->showInstitution(*dataArr_[size_t(ip.row)]);
    return cell;
}

void FindViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row < 0 || size_t(ip.row) >= dataArr_.size()) return;
    auto card = InstitutionDetailsViewController::create();
    card->institution = dataArr_[size_t(ip.row)];
    card->hidesBottomBarWhenPushed = true;
    // False marks a card opened from the list. The scanner sets true.
    card->isCode = false;
    if (auto nav = navigationController()) nav->pushViewController(card, true);
    // Deselected only after the push has been asked for.
    table.deselectRowAtIndexPath(ip, true);
}
