/*
 * Shows the kindergarten's region as one row, opens the region picker on a tap, and sends the
 * picker's chosen ids through updateSchool. The row's text follows each taken selection.
 */
#include "Classes/Kindergarten/changAreaVController.h"

#include "Classes/AppShell/Common.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/Screen.h"

void changAreaVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    picker_->getAreaDatawith(0);
    createUI();
    picker_->createPickView();
    // Only the names change here: the row redraws with the picker's three chosen names joined, so
    // "A", "B" and "C" become "ABC".
    picker_->onSelectionTaken = [weak = weakSelf<changAreaVController>()] {
        auto self = weak.lock();
        if (!self) return;
        self->areaStr_ = self->picker_->regionText();
        self->tabV_->reloadData();
    };
    // The panel is added after the table, so it lies above it.
    view()->addSubview(picker_->bgView);
    picker_->hide();
    navigationItem().setTitle("修改园所地址");
    addModifyButton();
    const std::string province = fnd::json::text(dict(), "schProvinceName");
    const std::string city = fnd::json::text(dict(), "schCityName");
    const std::string district = fnd::json::text(dict(), "schDistinctName");
    // Until a selection is taken, the row shows the record's own three names joined.
    areaStr_ = province + city + district;
    // "确认" on the untouched wheels keeps the kindergarten's own region.
    picker_->openOnRegion(province, city, district);
}

void changAreaVController::createUI() {
    tabV_ = ui::TableView::create({{0, 0}, ui::Screen::size()}, ui::TableViewStyle::Grouped);
    tabV_->setDataSource(weakSelf<changAreaVController>());
    tabV_->setDelegate(weakSelf<changAreaVController>());
    // The table starts at the screen's top, under the bars; the inset and starting offset move the
    // first row just below them.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tabV_->setContentInset({barBottom, 0, 0, 0});
    tabV_->setContentOffset({0, -barBottom});
    view()->addSubview(tabV_);
}

std::shared_ptr<ui::TableViewCell> changAreaVController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("changetArea");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "changetArea");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setText("园所地址");
    cell->textLabel()->setTextColor(gfx::Color::gray());
    cell->detailTextLabel()->setText(areaStr_);
    return cell;
}

void changAreaVController::completeClick() {
    // An address is sent only once province, city and district are all chosen.
    if (!picker_->hasRegion()) {
        Common::showHUDWithTitle("请选择省市区", gfx::Image(), 0, 1);
        return;
    }
    changearea();
}

void changAreaVController::changearea() {
    // All three ids are dereferenced, so callers other than completeClick must check hasRegion()
    // first.
    updateSchool({{"provinceId", *picker_->shengID}, {"cityId", *picker_->shiID}, {"distinctId", *picker_->quID}},
                 [delegate = delegate_](const nlohmann::json& record) {
                     if (auto d = delegate.lock()) d->getArea(record);
                 });
}
