/*
 * Lays out a grouped table over the whole screen and fills it from one "myInstitution" post made
 * when the view loads. Each accepted reply adds its "returnResult" as one row.
 */
#include "Classes/Kindergarten/TearcherGardenVController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/Screen.h"

void TearcherGardenVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitle("我的园所");
    tabV_ = ui::TableView::create({{0, 0}, ui::Screen::size()}, ui::TableViewStyle::Grouped);
    tabV_->setDataSource(weakSelf<TearcherGardenVController>());
    tabV_->setDelegate(weakSelf<TearcherGardenVController>());
    view()->addSubview(tabV_);
    requestInstitution();
}

void TearcherGardenVController::requestInstitution() {
    TCHttpTool::POST(SchoolClassRequest::url("myInstitution"), SchoolClassRequest::signedInFields(),
                     [weak = weakSelf<TearcherGardenVController>()](const nlohmann::json& reply) {
                         auto self = weak.lock();
                         // A refused reply is dropped without a message; only a network error
                         // shows "加载失败".
                         if (!self || !TCHttpTool::succeeded(reply)) return;
                         // The reply is appended rather than replacing the list, so the row count
                         // equals the number of accepted replies, one after viewDidLoad.
                         self->mutArray_.push_back(fnd::json::field(reply, "returnResult"));
                         self->tabV_->reloadData();
                     },
                     [weak = weakSelf<TearcherGardenVController>()](const net::Error&) {
                         if (weak.lock()) Common::showHUDWithTitle("加载失败", gfx::Image(), 0, 2);
                     });
}

std::shared_ptr<ui::TableViewCell> TearcherGardenVController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    ui::IndexPath ip) {
    // All rows share one reuse identifier, so each call rewrites the title.
    auto cell = table.dequeueReusableCellWithIdentifier("tearcherSchool");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "tearcherSchool");
    // A row outside mutArray_ shows an empty title; otherwise the row shows the record's
    // "schName".
    const bool inList = ip.row >= 0 && size_t(ip.row) < mutArray_.size();
    cell->textLabel()->setText(inList ? fnd::json::text(mutArray_[size_t(ip.row)], "schName") : "");
    return cell;
}
