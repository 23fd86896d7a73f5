#include "Classes/Kindergarten/RegionPicker.h"

#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Screen.h"

namespace {

const gfx::Color kGreen = gfx::Color::rgb255(33, 189, 106);

}  // namespace

void RegionPicker::createPickView() {
    const auto screen = ui::Screen::size();
    bgView = ui::View::create({{10, screen.height - 200}, {screen.width - 20, 200}});
    bgView->setBackgroundColor(gfx::Color::whiteColor());
    bgView->setHidden(true);

    auto cancel = ui::Button::create({{20, 10}, {40, 30}});
    cancel->setTitle("取消");
    cancel->setTitleColor(gfx::Color::gray());
    cancel->addTarget(shared_from_this(), &RegionPicker::cancelClik, ui::ControlEvent::TouchUpInside);
    bgView->addSubview(cancel);

    auto confirm = ui::Button::create({{screen.width - 70, 10}, {40, 30}});
    confirm->setTitle("确认");
    confirm->setTitleColor(kGreen);
    confirm->addTarget(shared_from_this(), &RegionPicker::completeClik, ui::ControlEvent::TouchUpInside);
    bgView->addSubview(confirm);

    pickV = ui::PickerView::create({{0, 50}, {screen.width - 20, 150}});
    pickV->setDelegate(weak_from_this());
    pickV->setDataSource(weak_from_this());
    bgView->addSubview(pickV);
}

void RegionPicker::getAreaDatawith(int) {
    TCHttpTool::POST(SchoolClassRequest::url("locationList"), SchoolClassRequest::signedInFields(),
                     [weak = weak_from_this()](const nlohmann::json& reply) {
                         auto self = weak.lock();
                         if (!self) return;
                         self->provArray = fnd::json::array(reply, "returnResult");
                         if (self->pickV) self->pickV->reloadAllComponents();
                     },
                     nullptr);
}

const nlohmann::json* RegionPicker::selected(const nlohmann::json& list, int row) {
    if (row < 0 || size_t(row) >= list.size()) return nullptr;
    return &list[size_t(row)];
}

int RegionPicker::numberOfRowsInComponent(ui::PickerView& picker, int component) {
    switch (component) {
    case 0: return int(provArray.size());
    case 1: {
        const nlohmann::json* province = selected(provArray, picker.selectedRowInComponent(0));
        CaArray = province ? fnd::json::array(*province, "cityList") : nlohmann::json::array();
        cityArray.clear();
        for (const auto& city : CaArray) cityArray.push_back(fnd::json::text(city, "cityName"));
        return int(cityArray.size());
    }
    case 2: {
        const nlohmann::json* city = CaArray.empty() ? nullptr : selected(CaArray, picker.selectedRowInComponent(1));
        DiArray = city ? fnd::json::array(*city, "distinctList") : nlohmann::json::array();
        distincArray.clear();
        for (const auto& district : DiArray) distincArray.push_back(fnd::json::text(district, "distName"));
        return int(distincArray.size());
    }
    default: return 0;
    }
}

std::string RegionPicker::titleForRow(ui::PickerView&, int row, int component) {
    auto titled = [row](const std::vector<std::string>& names) {
        return row >= 0 && size_t(row) < names.size() ? names[size_t(row)] : std::string();
    };
    switch (component) {
    case 0: {
        const nlohmann::json* province = selected(provArray, row);
        return province ? fnd::json::text(*province, "provName") : std::string();
    }
    case 1: return titled(cityArray);
    case 2: return titled(distincArray);
    default: return {};
    }
}

void RegionPicker::didSelectRow(ui::PickerView& picker, int, int component) {
    if (component == 0) {
        picker.reloadComponent(1);
        picker.reloadComponent(2);
    } else if (component == 1) {
        picker.reloadComponent(2);
    }
    takeSelection();
}

void RegionPicker::takeSelection() {
    auto choose = [](const nlohmann::json* row, const char* idKey, const char* nameKey,
                     std::optional<std::string>& id, std::string& name) {
        if (row) {
            id = fnd::json::text(*row, idKey);
            name = fnd::json::text(*row, nameKey);
        } else {
            id.reset();
            name.clear();
        }
    };
    choose(selected(provArray, pickV->selectedRowInComponent(0)), "provId", "provName", shengID, shengName);
    choose(selected(CaArray, pickV->selectedRowInComponent(1)), "cityId", "cityName", shiID, shiName);
    choose(selected(DiArray, pickV->selectedRowInComponent(2)), "distId", "distName", quID, quName);
    if (onSelectionTaken) onSelectionTaken();
}

void RegionPicker::cancelClik() { hide(); }

void RegionPicker::completeClik() {
    takeSelection();
    hide();
}
