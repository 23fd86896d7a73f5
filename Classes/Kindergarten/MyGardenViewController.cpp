/*
 * Shows the account's kindergartens as a grouped table, filled from a POST sent each time the view
 * will appear. For a manager, GardenArray_ is built by flattening each province's "schoolList"
 * from the reply's "returnResult". For anyone else, the single returned object is taken as the
 * list. Virtual hooks let a subclass change the add button, table frame, header height, hint view,
 * whether the single-object reply is listed, and whether the empty hint is toggled. Tapping a row
 * pushes a details screen with that row's object.
 */
#include "Classes/Kindergarten/MyGardenViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Kindergarten/GardenInfoVController.h"
#include "Classes/Kindergarten/createInstitusionVController.h"
#include "Classes/SchoolClass/EmptyListHintView.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

// isManager is text, and only a value that reads as 1 counts. An empty flag therefore means not a
// manager.
bool MyGardenViewController::forManager() const { return fnd::text::integerValue(isManager) == 1; }

void MyGardenViewController::viewDidLoad() {
    navigationItem().setTitleView(Common::doMyNavigation("我的园所"));
    // The add button appears only for managers, unless a subclass overrides showsAddButton.
    if (showsAddButton()) {
        auto add = ui::Button::create({{0, 0}, {30, 30}});
        add->setImage(gfx::Image::named("add"));
        add->setBackgroundColor(gfx::Color::clear());
        add->addTarget(weakSelf<MyGardenViewController>().lock(), &MyGardenViewController::rightBtn1Action,
                       ui::ControlEvent::TouchUpInside);
        navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(add));
    }
    view()->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    // The table is added before the hint view, so the hint sits above the table.
    createTV();
    createTishiView();
}

// Fetching on every appearance refreshes the list after a pushed screen is popped.
void MyGardenViewController::viewWillAppear(bool) { getinstion(); }

gfx::Rect MyGardenViewController::tableFrame() const { return {{0, 0}, ui::Screen::size()}; }

void MyGardenViewController::createTV() {
    gardenTV_ = ui::TableView::create(tableFrame(), ui::TableViewStyle::Grouped);
    gardenTV_->setDataSource(weakSelf<MyGardenViewController>());
    gardenTV_->setDelegate(weakSelf<MyGardenViewController>());
    view()->addSubview(gardenTV_);
}

void MyGardenViewController::createTishiView() {
    tishiView_ = EmptyListHintView::create("NoGardents", "您还没有园所");
    view()->addSubview(tishiView_);
}

void MyGardenViewController::getinstion() {
    // The endpoint is chosen from the flag on every request.
    TCHttpTool::POST(SchoolClassRequest::url(forManager() ? "mySchool" : "myInstitution"),
                     SchoolClassRequest::signedInFields(),
                     [weak = weakSelf<MyGardenViewController>()](const nlohmann::json& reply) {
                         // A reply that arrives after the screen is gone is dropped.
                         auto self = weak.lock();
                         if (!self) return;
                         // A failed reply shows the server's "msg" for 2 seconds and leaves the
                         // current rows in place.
                         if (TCHttpTool::succeeded(reply)) self->showList(reply);
                         else Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 2);
                     },
                     [weak = weakSelf<MyGardenViewController>()](const net::Error&) {
                         if (!weak.lock()) return;
                         // Any global HUD is dismissed before the network message is shown.
                         Common::dismissGlobalHUD();
                         Common::showHUDWithTitle("网络有点问题", gfx::Image(), 0, 2);
                     });
}

void MyGardenViewController::showList(const nlohmann::json& reply) {
    const nlohmann::json& result = fnd::json::field(reply, "returnResult");
    // A null result leaves the rows and the hint as they are.
    if (result.is_null()) return;
    // Each answer is the whole list: it replaces the rows shown.
    GardenArray_ = nlohmann::json::array();
    if (forManager()) {
        // Example: two provinces with 2 and 3 schools give 5 rows, in province order.
        for (const auto& province : fnd::json::array(result))
            for (const auto& school : fnd::json::array(province, "schoolList")) GardenArray_.push_back(school);
    } else if (listsInstitutionReply()) {
        GardenArray_.push_back(result);
    }
    gardenTV_->reloadData();
    // The hint is visible only while the list is empty.
    if (tishiView_ && showsEmptyHint()) tishiView_->setHidden(!GardenArray_.empty());
}

double MyGardenViewController::heightForHeaderInSection(ui::TableView& table, int section) {
    // Headers are 10 points high unless a subclass opts out, in which case the table's default
    // height is used.
    return usesTenPointHeader() ? 10 : table.defaultHeaderHeight(section);
}

std::shared_ptr<ui::TableViewCell> MyGardenViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("createGarden");
    // Rows are plain default-style cells pooled under "createGarden", showing the "schName" text.
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "createGarden");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    const bool inList = ip.row >= 0 && size_t(ip.row) < GardenArray_.size();
    cell->textLabel()->setText(inList ? fnd::json::text(GardenArray_[size_t(ip.row)], "schName") : "");
    return cell;
}

void MyGardenViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    // A tap outside the list is ignored.
    if (ip.row < 0 || size_t(ip.row) >= GardenArray_.size()) return;
    auto info = GardenInfoVController::create();
    info->setDic(GardenArray_[size_t(ip.row)]);
    if (auto nav = navigationController()) nav->pushViewController(info, true);
}

void MyGardenViewController::rightBtn1Action() {
    if (auto nav = navigationController()) nav->pushViewController(createInstitusionVController::create(), true);
}
