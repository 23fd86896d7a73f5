/*
 * Base for the creation form's pickers: a subclass supplies look(), its extra request fields and
 * handBack. viewDidLoad builds a table sized by the look and posts once; a successful reply
 * replaces rows_ and reloads. A tap hands the chosen row back and pops, in the order the look's
 * handsBackFirst sets.
 */
#include "Classes/SchoolClass/ClassValuePickerVController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void ClassValuePickerVController::viewDidLoad() {
    // look() is virtual and returns a fresh value, so one copy serves the whole build.
    const Look shape = look();
    navigationItem().setTitleView(Common::doMyNavigation(shape.title));
    view()->setBackgroundColor(gfx::Color::whiteColor());

    const auto screen = ui::Screen::size();
    auto self = std::static_pointer_cast<ClassValuePickerVController>(shared_from_this());
    // The table is shorter than the screen by tableShorterBy; with 0 it fills the screen.
    tableView_ = ui::TableView::create({{0, 0}, {screen.width, screen.height - shape.tableShorterBy}},
                                       ui::TableViewStyle::Grouped);
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tableView_->setContentInset({barBottom, 0, 0, 0});
    tableView_->setContentOffset({0, -barBottom});
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);

    requestRows();
}

void ClassValuePickerVController::requestRows() {
    auto fields = SchoolClassRequest::signedInFields();
    // The subclass's fields come after the signed-in fields, so they follow "accountId" and
    // "accountToken".
    addFields(fields);
    TCHttpTool::POST(SchoolClassRequest::url(look().endpoint), fields,
                     [weak = weakSelf<ClassValuePickerVController>()](const nlohmann::json& reply) {
                         auto self = weak.lock();
                         if (!self) return;
                         if (TCHttpTool::succeeded(reply)) {
                             self->rows_ = fnd::json::array(reply, "returnResult");
                             self->tableView_->reloadData();
                         } else if (self->look().showsRefusal) {
                             Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
                         }
                     },
                     nullptr);
}

std::shared_ptr<ui::TableViewCell> ClassValuePickerVController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      ui::IndexPath ip) {
    const Look shape = look();
    auto cell = table.dequeueReusableCellWithIdentifier(shape.reuseIdentifier);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, shape.reuseIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(shape.disclosure ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                            : ui::TableViewCellAccessoryType::None);
    if (shape.greyText) cell->textLabel()->setTextColor(gfx::Color::gray());
    // An index outside rows_ gives a blank row instead of reading past the array.
    const bool inList = ip.row >= 0 && size_t(ip.row) < rows_.size();
    cell->textLabel()->setText(inList ? fnd::json::text(rows_[size_t(ip.row)], shape.textKey) : "");
    return cell;
}

void ClassValuePickerVController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || size_t(ip.row) >= rows_.size()) return;
    // The row is copied and the controller is held by keep, so both outlive the pop and are still
    // valid for a handBack that runs after it.
    const nlohmann::json row = rows_[size_t(ip.row)];
    auto keep = shared_from_this();
    // With handsBackFirst the receiver gets the row before this screen leaves; otherwise it gets
    // the row after the pop has started.
    if (look().handsBackFirst) handBack(row);
    if (auto nav = navigationController()) nav->popViewController(true);
    if (!look().handsBackFirst) handBack(row);
}
