/*
 * Runs a three-column picker for province, city and district on a hidden bottom panel, filled from
 * a "locationList" reply. Columns 1 and 2 are derived from the selection in the column before
 * them. numberOfRowsInComponent rebuilds CaArray with cityArray, and DiArray with distincArray,
 * when those columns' counts are asked for, so column 1 must be reloaded before column 2.
 * takeSelection reads the three selected rows into ids and names, then calls onSelectionTaken. The
 * region to open on may arrive before or after the list, because turnToOpeningRegion runs at both
 * points and acts once the picker, the region and the list are all present.
 */
#include "Classes/Kindergarten/RegionPicker.h"

#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Screen.h"

namespace {

// The colour of the confirm button's title.
const gfx::Color kGreen = gfx::Color::rgb255(33, 189, 106);

// An id as the server sent it, text for the form: a number, or a text that is not empty. A
// row with anything else there (nothing, null, an object, a list) cannot be chosen.
std::optional<std::string> usableId(const nlohmann::json& row, const char* key) {
    const nlohmann::json& id = fnd::json::field(row, key);
    // A number is turned into text through fnd::json::text. A string is kept only when it is not
    // empty.
    if (id.is_number()) return fnd::json::text(id);
    if (id.is_string() && !id.get_ref<const std::string&>().empty()) return id.get<std::string>();
    return std::nullopt;
}

// The row of `list` whose `key` reads `name`; -1 when there is none.
int rowNamed(const nlohmann::json& list, const char* key, const std::string& name) {
    // The first match wins, so a duplicated name resolves to its earliest row.
    for (size_t i = 0; i < list.size(); ++i)
        if (fnd::json::text(list[i], key) == name) return int(i);
    return -1;
}

}  // namespace

void RegionPicker::createPickView() {
    const auto screen = ui::Screen::size();
    // A 200-point panel at the bottom of the screen, inset 10 points on each side.
    bgView = ui::View::create({{10, screen.height - 200}, {screen.width - 20, 200}});
    bgView->setBackgroundColor(gfx::Color::whiteColor());
    bgView->setHidden(true);

    auto cancel = ui::Button::create({{20, 10}, {40, 30}});
    cancel->setTitle("取消");
    cancel->setTitleColor(gfx::Color::gray());
    // shared_from_this requires this picker to already be owned by a std::shared_ptr when
    // createPickView runs.
    cancel->addTarget(shared_from_this(), &RegionPicker::cancelClik, ui::ControlEvent::TouchUpInside);
    bgView->addSubview(cancel);

    auto confirm = ui::Button::create({{screen.width - 70, 10}, {40, 30}});
    confirm->setTitle("确认");
    confirm->setTitleColor(kGreen);
    confirm->addTarget(shared_from_this(), &RegionPicker::completeClik, ui::ControlEvent::TouchUpInside);
    bgView->addSubview(confirm);

    pickV = ui::PickerView::create({{0, 50}, {screen.width - 20, 150}});
    // Weak references, so the picker view does not keep this object alive.
    pickV->setDelegate(weak_from_this());
    pickV->setDataSource(weak_from_this());
    bgView->addSubview(pickV);
}

void RegionPicker::getAreaDatawith(int) {
    TCHttpTool::POST(SchoolClassRequest::url("locationList"), SchoolClassRequest::signedInFields(),
                     [weak = weak_from_this()](const nlohmann::json& reply) {
                         auto self = weak.lock();
                         if (!self) return;
                         // Replaces the whole province list, reloads the picker, then applies any
                         // pending opening region.
                         self->provArray = fnd::json::array(reply, "returnResult");
                         if (self->pickV) self->pickV->reloadAllComponents();
                         self->turnToOpeningRegion();
                     },
                     nullptr);
}

void RegionPicker::openOnRegion(const std::string& province, const std::string& city, const std::string& district) {
    openingRegion_ = Region{province, city, district};
    turnToOpeningRegion();
}

void RegionPicker::turnToOpeningRegion() {
    // Waits until the picker, a target region and the list all exist. A name with no match at any
    // level leaves the selection unchanged.
    if (!pickV || !openingRegion_ || provArray.empty()) return;
    const int province = rowNamed(provArray, "provName", openingRegion_->province);
    if (province < 0) return;
    const nlohmann::json& cities = fnd::json::array(provArray[size_t(province)], "cityList");
    const int city = rowNamed(cities, "cityName", openingRegion_->city);
    if (city < 0) return;
    const int district =
        rowNamed(fnd::json::array(cities[size_t(city)], "distinctList"), "distName", openingRegion_->district);
    if (district < 0) return;
    // Each column's rows follow the row selected in the column before it.
    pickV->selectRow(province, 0);
    // Reloading column 1 makes numberOfRowsInComponent rebuild CaArray from the province just
    // selected, so the city index points into the right list before it is selected. Column 2 works
    // the same way for districts.
    pickV->reloadComponent(1);
    pickV->selectRow(city, 1);
    pickV->reloadComponent(2);
    pickV->selectRow(district, 2);
}

const nlohmann::json* RegionPicker::selected(const nlohmann::json& list, int row) {
    // Returns null for an out-of-range row, including -1 from a column with no selection.
    if (row < 0 || size_t(row) >= list.size()) return nullptr;
    return &list[size_t(row)];
}

int RegionPicker::numberOfRowsInComponent(ui::PickerView& picker, int component) {
    switch (component) {
    case 0: return int(provArray.size());
    case 1: {
        const nlohmann::json* province = selected(provArray, picker.selectedRowInComponent(0));
        // Asking for column 1's count rebuilds the city data from the selected province.
        // titleForRow then reads cityArray, and column 2 reads CaArray.
        CaArray = province ? fnd::json::array(*province, "cityList") : nlohmann::json::array();
        cityArray.clear();
        for (const auto& city : CaArray) cityArray.push_back(fnd::json::text(city, "cityName"));
        return int(cityArray.size());
    }
    case 2: {
        // Depends on the CaArray left by the last column-1 count.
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
        // An index outside the names list gives an empty title.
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
    // A province change reloads both lower columns, and a city change reloads only districts. The
    // new choice is taken at once in either case.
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
        // A row without a usable id clears both its id and its name, so a name is only set
        // together with an id.
        id = row ? usableId(*row, idKey) : std::nullopt;
        name = id ? fnd::json::text(*row, nameKey) : std::string();
    };
    choose(selected(provArray, pickV->selectedRowInComponent(0)), "provId", "provName", shengID, shengName);
    choose(selected(CaArray, pickV->selectedRowInComponent(1)), "cityId", "cityName", shiID, shiName);
    choose(selected(DiArray, pickV->selectedRowInComponent(2)), "distId", "distName", quID, quName);
    // The callback runs on every wheel change as well as on confirm.
    if (onSelectionTaken) onSelectionTaken();
}

void RegionPicker::cancelClik() { hide(); }

// Taking the selection again before hiding means a choice is reported even when no wheel was
// turned.
void RegionPicker::completeClik() {
    takeSelection();
    hide();
}
