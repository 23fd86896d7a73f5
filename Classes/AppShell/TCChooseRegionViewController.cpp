/*
 * Loads the manager's schools once, from viewDidLoad, and fills two tables from the reply:
 * provinces from cityArr on the left, one province's kindergartens from kindergartenArr on the
 * right. Both tables share this controller as data source and delegate, and each method tells them
 * apart by comparing with cityTableView. Taps write the choice into the keys of keys(), and cell
 * building reads those keys back to select the remembered rows.
 */
#include "Classes/AppShell/TCChooseRegionViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {
const gfx::Color kHighlightGreen = gfx::Color::rgb255(0, 160, 75);
const gfx::Color kProvinceGrey = gfx::Color::rgb255(237, 237, 237);
// The value of `a` that places the tables directly under the navigation bar.
constexpr int kTopLayout = 111;
}  // namespace

// A `separate` of 0 selects the keys prefixed "separate"; any other value selects the plain keys.
std::shared_ptr<TCChooseRegionViewController> TCChooseRegionViewController::initWithContent(int separate)
{
    auto vc = std::make_shared<TCChooseRegionViewController>();
    vc->separate = separate;
    return vc;
}

void TCChooseRegionViewController::viewDidLoad()
{
    // With the top layout the tables start right below the navigation bar; otherwise the view
    // runs under the bar and the tables leave its 64 points free.
    extendsUnderBars = a != kTopLayout;
    view()->setBackgroundColor(gfx::Color::rgb255(250, 250, 250));

    navigationItem().setTitleView(Common::doMyNavigation("园所选择", {70, 30}));

    const gfx::Size screen = ui::Screen::size();
    const double top = a == kTopLayout ? 0 : 64;
    auto weakTables = weakSelf<TCChooseRegionViewController>();

    // The left table takes 30% of the screen width and the right one takes 70%. Both are 64 points
    // shorter than the screen, wherever their top is.
    cityTableView = ui::TableView::create({0, top, screen.width * 0.3, screen.height - 64});
    cityTableView->setBackgroundColor(gfx::Color::whiteColor());
    // A grey footer, 3 points narrower than the table and as high as the screen, fills the space
    // below the last province.
    auto cityFooter = ui::View::create({0, 0, screen.width * 0.3 - 3, screen.height});
    cityFooter->setBackgroundColor(kProvinceGrey);
    cityTableView->setTableFooterView(cityFooter);

    kindergartenTableView = ui::TableView::create({screen.width * 0.3, top, screen.width * 0.7, screen.height - 64});
    kindergartenTableView->setTableFooterView(ui::View::create());

    for (auto& table : {cityTableView, kindergartenTableView}) {
        table->setContentInset({});
        table->setRowHeight(44);
        // The controller is passed as a weak reference, so the tables do not keep it alive.
        table->setDataSource(weakTables);
        table->setDelegate(weakTables);
        view()->addSubview(table);
    }
    requestSchools();  // no busy message
}

void TCChooseRegionViewController::requestSchools()
{
    auto& defaults = fnd::UserDefaults::standard();
    // The account id is read as an integer and sent as its number text.
    net::FormFields fields{{"accountId", fnd::text::numberText(defaults.integerForKey("aId"))},
                           {"accountToken", defaults.stringForKey("aToken")}};
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "mySchool", fields,
                     [weak = weakSelf<TCChooseRegionViewController>()](const nlohmann::json& reply) {
                         if (auto self = weak.lock()) self->showSchools(reply);
                     },
                     nullptr);  // a failed request leaves both tables empty
}

void TCChooseRegionViewController::showSchools(const nlohmann::json& reply)
{
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    const int64_t remembered = fnd::UserDefaults::standard().integerForKey(keys().provinceId);
    std::vector<CityModel> cities;
    const nlohmann::json rows = fnd::json::field(reply, "returnResult");
    // A returnResult that is not an array gives no provinces, and rows that are not objects are
    // skipped.
    if (rows.is_array()) {
        for (const auto& row : rows) {
            if (!row.is_object()) continue;
            CityModel city = CityModel::CityModelWithDict(row);
            // With no remembered province (0), the first province's kindergartens fill the right
            // table; for provinces A and B that is A's list. Otherwise the list comes from the
            // province whose id matches, the last one if several match. If no id matches,
            // kindergartenArr keeps what it already held.
            if (remembered == 0 ? cities.empty() : city.provinceId == remembered) kindergartenArr = city.schoolList;
            cities.push_back(std::move(city));
        }
    }
    cityArr = std::move(cities);
    cityTableView->reloadData();
    kindergartenTableView->reloadData();
}

int TCChooseRegionViewController::numberOfRowsInSection(ui::TableView& table, int)
{
    return static_cast<int>(&table == cityTableView.get() ? cityArr.size() : kindergartenArr.size());
}

std::shared_ptr<ui::TableViewCell> TCChooseRegionViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     ui::IndexPath ip)
{
    auto& defaults = fnd::UserDefaults::standard();
    const auto k = keys();
    const size_t row = static_cast<size_t>(ip.row);
    if (&table == cityTableView.get()) {
        auto cell = table.dequeueReusableCellWithIdentifier(kCityCellID);
        if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCityCellID);
        // A row past the end of its array gets an empty title instead of reading out of range.
        cell->textLabel()->setText(row < cityArr.size() ? cityArr[row].provinceName : std::string());
        cell->setBackgroundColor(kProvinceGrey);
        auto selected = ui::View::create(cell->bounds());
        selected->setBackgroundColor(gfx::Color::whiteColor());
        cell->setSelectedBackgroundView(selected);
        cell->textLabel()->setHighlightedTextColor(kHighlightGreen);
        // Every city cell that is built reapplies the remembered province row, so that province
        // shows as selected after each reload.
        selectRememberedRow(table, defaults.integerForKey(k.cityIndexRow));
        return cell;
    }

    auto cell = table.dequeueReusableCellWithIdentifier(kKindergartenCellID);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kKindergartenCellID);
    const int32_t schId = row < kindergartenArr.size() ? kindergartenArr[row].schId : 0;
    cell->textLabel()->setText(row < kindergartenArr.size() ? kindergartenArr[row].schName : std::string());
    cell->textLabel()->setHighlightedTextColor(kHighlightGreen);
    cell->setSelectedBackgroundView(ui::ImageView::create(gfx::Image::named("selectedBg_image.png")));
    // The remembered kindergarten row is selected only after a tap has been remembered, and only
    // while building a cell whose school id equals the remembered one. A row index left over from
    // another province therefore selects nothing.
    if (defaults.stringForKey(k.clickKindergarten) == TCChooseRegionKeys::kHaveClicked &&
        defaults.integerForKey(k.schIdValue) == schId)
        selectRememberedRow(table, defaults.integerForKey(k.kindergartenIndexRow));
    return cell;
}

// Negative rows also select nothing; only section 0 is used.
void TCChooseRegionViewController::selectRememberedRow(ui::TableView& table, int64_t row)
{
    // A remembered row at or past the end selects nothing.
    if (row < 0 || row >= table.numberOfRowsInSection(0)) return;
    table.selectRowAtIndexPath(ui::IndexPath{0, static_cast<int>(row)}, false, ui::TableViewScrollPosition::None);
}

void TCChooseRegionViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip)
{
    if (ip.row < 0) return;
    if (&table == cityTableView.get())
        cityTapped(static_cast<size_t>(ip.row));
    else
        kindergartenTapped(static_cast<size_t>(ip.row));
}

void TCChooseRegionViewController::cityTapped(size_t row)
{
    if (row >= cityArr.size()) return;
    auto& defaults = fnd::UserDefaults::standard();
    const auto k = keys();
    // Remembers the province by id and by row, then shows its kindergartens. showSchools and the
    // city cells read these values back.
    defaults.setInteger(cityArr[row].provinceId, k.provinceId);
    defaults.setInteger(static_cast<int64_t>(row), k.cityIndexRow);
    defaults.synchronize();
    kindergartenArr = cityArr[row].schoolList;
    kindergartenTableView->reloadData();
}

void TCChooseRegionViewController::kindergartenTapped(size_t row)
{
    // Deselection comes before the range check, so even an out-of-range tap clears the highlight.
    kindergartenTableView->deselectRowAtIndexPath(ui::IndexPath{0, static_cast<int>(row)}, true);
    if (row >= kindergartenArr.size()) return;
    const KindergartenModel school = kindergartenArr[row];
    auto& defaults = fnd::UserDefaults::standard();
    const auto k = keys();
    defaults.setInteger(static_cast<int64_t>(row), k.kindergartenIndexRow);
    defaults.setString(TCChooseRegionKeys::kHaveClicked, k.clickKindergarten);
    defaults.setInteger(school.schId, k.schIdValue);
    // The name goes into the shared "TCRecordKindergarten" key in either mode.
    defaults.setString(school.schName, k.recordKindergarten);
    defaults.synchronize();

    // Holds a strong reference to the chooser through the delegate calls and the pop, which may
    // drop the last other reference.
    auto keep = weakSelf<TCChooseRegionViewController>().lock();
    if (auto d = delegate.lock()) d->viewControllerWithRegionViewController(*this, school.schId, school.schName);
    // The delegate is locked again for this call, so a delegate released during the first call
    // misses the second.
    if (auto d = delegate.lock()) d->getSchoolInfo(school.schProvinceId);
    if (auto nav = navigationController()) nav->popViewController(true);
}
