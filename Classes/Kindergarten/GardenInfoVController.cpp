/*
 * Shows one kindergarten record `dic_` as name, type and area rows, plus a row that invites
 * teachers. Each detail row pushes an editing screen that gets the record and this screen as
 * delegate. The editor returns a new record through `getDiction`, `parmDicTion` or `getArea`, each
 * of which replaces `dic_`, recomputes its own text and reloads the table.
 */
#include "Classes/Kindergarten/GardenInfoVController.h"

#include "Classes/Kindergarten/InviteParentsViewController.h"
#include "Classes/Kindergarten/changAreaVController.h"
#include "Classes/Kindergarten/changeNameVController.h"
#include "Classes/Kindergarten/changeTypeVController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

std::string GardenInfoVController::typeText(const nlohmann::json& record) {
    // Only 1 gives 直营园; any other value gives 加盟园.
    return fnd::text::integerValue(fnd::json::text(record, "schType")) == 1 ? "直营园" : "加盟园";
}

std::string GardenInfoVController::areaText(const nlohmann::json& record) {
    // Joined with no separator: province, then city, then district.
    return fnd::json::text(record, "schProvinceName") + fnd::json::text(record, "schCityName") +
           fnd::json::text(record, "schDistinctName");
}

void GardenInfoVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitle("园所详情");
    createUI();
}

void GardenInfoVController::createUI() {
    infoTV_ = ui::TableView::create({{0, 0}, ui::Screen::size()}, ui::TableViewStyle::Grouped);
    infoTV_->setDataSource(weakSelf<GardenInfoVController>());
    infoTV_->setDelegate(weakSelf<GardenInfoVController>());
    view()->addSubview(infoTV_);
    // `dic_` must hold the record before the view loads, because the three texts are first read
    // here.
    nameStr_ = fnd::json::text(dic_, "schName");
    typeStr_ = typeText(dic_);
    areaStr_ = areaText(dic_);
}

std::shared_ptr<ui::TableViewCell> GardenInfoVController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("gardenInfos");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "gardenInfos");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->textLabel()->setTextColor(gfx::Color::gray());
    static const char* const kTitles[] = {"园所名称", "园所类型", "园所地址"};
    // Only rows 0 to 2 of section 0 get a title and a detail. Any other row shows 邀请老师 with an
    // empty detail.
    const bool details = ip.section == 0 && ip.row >= 0 && ip.row < 3;
    cell->textLabel()->setText(details ? kTitles[ip.row] : "邀请老师");
    // Kept in the same order as `kTitles`, so each row index picks its matching text.
    const std::string* texts[] = {&nameStr_, &typeStr_, &areaStr_};
    cell->detailTextLabel()->setText(details ? *texts[ip.row] : "");
    return cell;
}

void GardenInfoVController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    // The invite row opens the invite screen with the record and its "schId".
    if (ip.section == 1) {
        auto invite = InviteParentsViewController::create();
        invite->setDict(dic_);
        invite->setSchID(fnd::json::text(dic_, "schId"));
        invite->setManagerBS("3");
        push(invite);
        return;
    }
    // Rows of section 0 open the editor matching their text, each delegating back here.
    switch (ip.row) {
    case 0: {
        auto name = changeNameVController::create();
        name->setDelegate(weakSelf<GardenInfoVController>());
        name->setGardenStr(nameStr_);
        name->setDict(dic_);
        push(name);
        break;
    }
    case 1: {
        auto type = changeTypeVController::create();
        type->setDict(dic_);
        type->setDelegate(weakSelf<GardenInfoVController>());
        push(type);
        break;
    }
    case 2: {
        auto area = changAreaVController::create();
        area->setDict(dic_);
        area->setDelegate(weakSelf<GardenInfoVController>());
        push(area);
        break;
    }
    default: break;
    }
}

void GardenInfoVController::push(const std::shared_ptr<ui::ViewController>& screen) {
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void GardenInfoVController::getDiction(const nlohmann::json& record) {
    if (!record.is_object()) return;  // no record to show: the one shown stays
    dic_ = record;
    // Only the name text is recomputed. The type and area texts keep their earlier values until
    // their own callbacks run.
    nameStr_ = fnd::json::text(dic_, "schName");
    infoTV_->reloadData();
}

void GardenInfoVController::parmDicTion(const nlohmann::json& record) {
    if (!record.is_object()) return;  // no record to show: the one shown stays
    dic_ = record;
    // Only the type text is recomputed from the new record.
    typeStr_ = typeText(dic_);
    infoTV_->reloadData();
}

void GardenInfoVController::getArea(const nlohmann::json& record) {
    if (!record.is_object()) return;  // no record to show: the one shown stays
    dic_ = record;
    // Only the area text is recomputed from the new record.
    areaStr_ = areaText(dic_);
    infoTV_->reloadData();
}
