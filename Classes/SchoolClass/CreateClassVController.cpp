/*
 * A grouped table: section 0 holds the class-name field, and section 1 holds seven rows in Row
 * order. The kindergarten, grade, term and teacher rows push choosers whose delegate callbacks
 * fill in the ids and names. The size and date rows hold text fields, and the date fields bring up
 * a sheet with date wheels instead of typed input. nextStep checks that everything is filled and
 * pushes the course calendar with the dates and classForm. Every push goes through push, which
 * ignores taps while another screen is on top.
 */
#include "Classes/SchoolClass/CreateClassVController.h"

#include <array>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCChooseRegionViewController.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Other/NSDate+WQCalendarLogic.h"
#include "Classes/SchoolClass/CalendarVController.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {

// The order matches kTitles and the row index of section 1; it drives both the cell and tap
// switches and the row scrolled to above a date sheet.
enum Row { kSchool, kGrade, kTerm, kSize, kTeacher, kStart, kEnd };
const std::array<const char*, 7> kTitles = {"所属园所", "选择年级", "选择学期", "班级人数",
                                            "添加老师", "开课时间", "结束时间"};
// Toolbar 44 plus wheels 216 makes 260, which is also the bottom inset while a sheet shows.
constexpr double kSheetHeight = 44 + 216;

}  // namespace

void CreateClassVController::viewDidLoad() {
    navigationItem().setTitleView(Common::doMyNavigation("创建班级"));
    view()->setBackgroundColor(gfx::Color::whiteColor());
    auto self = std::static_pointer_cast<CreateClassVController>(shared_from_this());

    auto next = ui::Button::create({{0, 0}, {60, 30}});
    next->setTitle("下一步");
    next->setTitleColor(gfx::Color::whiteColor());
    next->titleLabel()->setFont(gfx::Font::system(15));
    // The button calls nextStep on this controller.
    next->addTarget(self, &CreateClassVController::nextStep, ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(next));

    // The fields are made here rather than in the constructor because makeField calls
    // shared_from_this. They must exist before the table first asks for cells.
    classNameTF = makeField();
    studentsNumbTF = makeField();
    startTimeTF = makeField();
    endTimeTF = makeField();

    tableView_ = ui::TableView::create(ui::Screen::bounds(), ui::TableViewStyle::Grouped);
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tableView_->setContentInset({barBottom, 0, 0, 0});
    tableView_->setContentOffset({0, -barBottom});
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);

    // The date fields take date wheels instead of a keyboard.
    datePicker = ui::DatePicker::create();
    endPicker = ui::DatePicker::create();
    // The sheets are added after the table, so they lie over it when shown.
    startSheet_ = makeDateSheet(datePicker, startTimeTF);
    endSheet_ = makeDateSheet(endPicker, endTimeTF);
}

void CreateClassVController::viewWillDisappear(bool) {
    if (classNameTF) classNameTF->resignFirstResponder();
}

std::shared_ptr<ui::TextField> CreateClassVController::makeField() {
    // The field starts at x 120, clear of the row title; on a 375-point-wide screen it is 225
    // wide.
    auto field = ui::TextField::create({{120, 0}, {ui::Screen::size().width - 150, 44}});
    field->setTextColor(gfx::Color::gray());
    field->setTextAlignment(ui::TextAlignment::Center);
    field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(
        std::static_pointer_cast<CreateClassVController>(shared_from_this())));
    return field;
}

std::shared_ptr<ui::View> CreateClassVController::makeDateSheet(const std::shared_ptr<ui::DatePicker>& picker,
                                                                const std::shared_ptr<ui::TextField>& field) {
    const auto screen = ui::Screen::size();
    picker->setDatePickerMode(ui::DatePickerMode::Date);
    picker->setLocale("zh-Hans");
    // The wheels open on today's date.
    picker->setDate(fnd::Date::now());
    picker->setFrame({{0, 44}, {screen.width, 216}});
    picker->setBackgroundColor(gfx::Color::whiteColor());

    // The sheet rests on the bottom edge: y is the screen height minus 260.
    auto sheet = ui::View::create({{0, screen.height - kSheetHeight}, {screen.width, kSheetHeight}});
    sheet->setBackgroundColor(gfx::Color::whiteColor());
    // The bar spans the screen right above the wheels: "取消" on the left, "确定" on the right.
    auto toolbar = ui::View::create({{0, 0}, {screen.width, 44}});
    toolbar->setBackgroundColor(gfx::Color::rgb255(247, 247, 247));
    auto cancel = ui::Button::create({{0, 0}, {60, 44}});
    cancel->setTitle("取消");
    cancel->setTitleColor(gfx::Color::rgb255(0, 122, 255));
    auto confirm = ui::Button::create({{screen.width - 60, 0}, {60, 44}});
    confirm->setTitle("确定");
    confirm->setTitleColor(gfx::Color::rgb255(0, 122, 255));
    toolbar->addSubview(cancel);
    toolbar->addSubview(confirm);
    sheet->addSubview(toolbar);
    sheet->addSubview(picker);

    // The actions hold the field and the picker weakly; if either is gone, a tap does nothing.
    std::weak_ptr<ui::TextField> weakField = field;
    std::weak_ptr<ui::DatePicker> weakPicker = picker;
    // Cancel keeps the field's text and only ends editing; textFieldDidEndEditing then hides the
    // sheet.
    cancel->addAction([weakField](ui::Control&) {
        if (auto f = weakField.lock()) f->resignFirstResponder();
    }, ui::ControlEvent::TouchUpInside);
    confirm->addAction([weakField, weakPicker](ui::Control&) {
        auto f = weakField.lock();
        auto p = weakPicker.lock();
        if (!f || !p) return;
        // Confirm writes the wheel's date as text and ends editing, which hides the sheet and
        // restores the table.
        f->setText(NSDate_WQCalendarLogic::stringFromDate(p->date()));
        f->resignFirstResponder();
    }, ui::ControlEvent::TouchUpInside);

    sheet->setHidden(true);
    view()->addSubview(sheet);
    return sheet;
}

bool CreateClassVController::isDateField(const ui::TextField& field) const {
    // Compares identities, not contents, so only these two field objects count as date fields.
    return &field == startTimeTF.get() || &field == endTimeTF.get();
}

void CreateClassVController::textFieldDidBeginEditing(ui::TextField& field) {
    if (&field == startTimeTF.get()) showDateSheet(*startSheet_, kStart);
    if (&field == endTimeTF.get()) showDateSheet(*endSheet_, kEnd);
}

void CreateClassVController::textFieldDidEndEditing(ui::TextField& field) {
    if (!isDateField(field)) return;
    startSheet_->setHidden(true);
    // Both sheets are hidden, whichever was showing. The bottom inset is dropped with the top
    // kept, and the offset saved by showDateSheet comes back.
    endSheet_->setHidden(true);
    tableView_->setContentInset({tableView_->contentInset().top, 0, 0, 0});
    tableView_->setContentOffset(offsetBeforeSheet_);
}

void CreateClassVController::showDateSheet(ui::View& sheet, int row) {
    sheet.setHidden(false);
    // The row being dated scrolls into sight above the sheet, and back when the sheet goes.
    offsetBeforeSheet_ = tableView_->contentOffset();
    // The 260-point bottom inset lets the last rows scroll up above the sheet.
    tableView_->setContentInset({tableView_->contentInset().top, 0, kSheetHeight, 0});
    tableView_->scrollToRowAtIndexPath({1, row}, ui::TableViewScrollPosition::None, false);
}

bool CreateClassVController::shouldChangeCharacters(ui::TextField& field, ui::TextRange, const std::string&) {
    // Date fields refuse typing; only the sheet's confirm sets their text.
    return !isDateField(field);
}

bool CreateClassVController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

std::shared_ptr<ui::TableViewCell> CreateClassVController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("identsStr");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "identsStr");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // A reused cell may still hold another row's field.
    const auto subviews = cell->contentView()->subviews();
    // A field moves between cells: it is taken out of whichever reused cell still holds it before
    // it is added to the cell asked for now.
    for (const auto& sub : subviews)
        if (sub == classNameTF || sub == studentsNumbTF || sub == startTimeTF || sub == endTimeTF)
            sub->removeFromSuperview();

    if (ip.section == 0) {
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        cell->textLabel()->setText("输入班级名称");
        cell->detailTextLabel()->setText("");
        cell->contentView()->addSubview(classNameTF);
        return cell;
    }
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    // Rows past the seven titles get a blank title.
    const bool known = ip.row >= 0 && ip.row < int(kTitles.size());
    cell->textLabel()->setText(known ? kTitles[size_t(ip.row)] : "");
    std::string detail;
    switch (ip.row) {
        case kSchool: detail = schoolName; break;
        case kGrade: detail = gradeName; break;
        case kTerm: detail = SemesterName; break;
        case kTeacher: detail = tearchStr; break;
        // The field rows leave the detail text empty, so the field shows the only value.
        case kSize: cell->contentView()->addSubview(studentsNumbTF); break;
        case kStart: cell->contentView()->addSubview(startTimeTF); break;
        case kEnd: cell->contentView()->addSubview(endTimeTF); break;
        default: break;
    }
    cell->detailTextLabel()->setText(detail);
    return cell;
}

std::shared_ptr<ui::View> CreateClassVController::viewForHeaderInSection(ui::TableView&, int section) {
    // Only section 1 carries the note; section 0 keeps the table's own header of height 10.
    if (section != 1) return nullptr;
    auto header = ui::View::create({{0, 0}, {ui::Screen::size().width, 35}});
    auto label = ui::Label::create({{20, 0}, {200, 35}});
    label->setText("    *班级名称不可修改");
    label->setFont(gfx::Font::system(12));
    header->addSubview(label);
    return header;
}

void CreateClassVController::push(const std::shared_ptr<ui::ViewController>& screen) {
    auto nav = navigationController();
    // A second tap while another screen is already on its way in opens nothing more.
    if (!nav || nav->topViewController().get() != this) return;
    nav->pushViewController(screen, true);
}

void CreateClassVController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    // Section 0 taps do nothing; its field takes the name directly.
    if (ip.section != 1) return;
    auto self = std::static_pointer_cast<CreateClassVController>(shared_from_this());
    switch (ip.row) {
        case kSchool:
            // Managers choose from kindergartens in the chooser. Others get their own kindergarten
            // from "myInstitution", which fills the row without opening a screen.
            if (fnd::UserDefaults::standard().integerForKey("isManager") == 1) {
                auto chooser = TCChooseRegionViewController::create();
                chooser->setA(111);
                chooser->setDelegate(std::static_pointer_cast<TCChooseRegionViewControllerDelegate>(self));
                push(chooser);
            } else {
                requestInstitution();
            }
            break;
        case kGrade:
            // The grade picker needs the kindergarten's province id, so it waits for a
            // kindergarten.
            if (schShengID == 0) {
                Common::showHUDWithTitle("请先选择园所", gfx::Image(), 0, 1);
            } else {
                auto picker = seleteNianjiVController::create();
                picker->shengID = schShengID;
                picker->delegate = std::static_pointer_cast<seleteNianjiVControllerDelegate>(self);
                push(picker);
            }
            break;
        case kTerm: {
            auto picker = SemesterVController::create();
            picker->delegate = std::static_pointer_cast<SemesterVControllerDelegate>(self);
            push(picker);
            break;
        }
        case kTeacher:
            // The teacher picker lists a kindergarten's teachers, so it needs schoolID.
            if (schoolID == 0) {
                Common::showHUDWithTitle("请先选择园所", gfx::Image(), 0, 1);
            } else {
                auto picker = GradeTearchVController::create();
                picker->schID = schoolID;
                picker->delegate = std::static_pointer_cast<GradeTearchVControllerDelage>(self);
                push(picker);
            }
            break;
        // The size and date rows open nothing; their fields take the input.
        default: break;
    }
}

void CreateClassVController::requestInstitution() {
    TCHttpTool::POST(SchoolClassRequest::url("myInstitution"), SchoolClassRequest::signedInFields(),
                     [weak = weakSelf<CreateClassVController>()](const nlohmann::json& reply) {
                         // A reply that arrives after the screen has gone is dropped.
                         if (auto self = weak.lock()) self->showInstitution(reply);
                     },
                     nullptr);
}

void CreateClassVController::showInstitution(const nlohmann::json& reply) {
    // Only a reply that names a kindergarten changes the row.
    const auto& school = fnd::json::field(reply, "returnResult");
    if (!school.is_object()) return;
    schoolID = int32_t(fnd::json::integer(school, "schId"));
    schoolName = fnd::json::text(school, "schName");
    // The province id is kept for the grade picker.
    schShengID = int32_t(fnd::json::integer(school, "schProvinceId"));
    tableView_->reloadData();
}

void CreateClassVController::viewControllerWithRegionViewController(TCChooseRegionViewController&, int32_t schoolId,
                                                                    const std::string& scoolName) {
    // The chooser gives no province here; getSchoolInfo sets it in a separate call.
    schoolID = schoolId;
    schoolName = scoolName;
    tableView_->reloadData();
}

// No reload, since the province id is not shown.
void CreateClassVController::getSchoolInfo(int32_t schProvinceId) { schShengID = schProvinceId; }

void CreateClassVController::getNianjiDiction(const nlohmann::json& gradeRow) {
    gradeName = fnd::json::text(gradeRow, "gradeName");
    gradeID = int32_t(fnd::json::integer(gradeRow, "gradeId"));
    tableView_->reloadData();
}

void CreateClassVController::getSemester(const nlohmann::json& termRow) {
    SemesterName = fnd::json::text(termRow, "termName");
    SemesterID = int32_t(fnd::json::integer(termRow, "termId"));
    tableView_->reloadData();
}

void CreateClassVController::getTearchArray(const nlohmann::json& teacherRow) {
    tearchStr = fnd::json::text(teacherRow, "aNickname");
    // The teacher id is kept at 64 bits; the other ids are narrowed to 32.
    tearchID = fnd::json::integer(teacherRow, "aId");
    tableView_->reloadData();
}

nlohmann::json CreateClassVController::classForm() const {
    // Ids go as decimal text, so schoolID 12 becomes "12"; the class size goes exactly as typed.
    return {{"renshu", studentsNumbTF->text()},
            {"className", classNameTF->text()},
            {"schoolIDStr", std::to_string(schoolID)},
            {"gradeIDStr", std::to_string(gradeID)},
            {"SemesterIDStr", std::to_string(SemesterID)},
            {"tearchIDStr", std::to_string(tearchID)}};
}

void CreateClassVController::nextStep() {
    // Any empty field or any id still 0 counts as missing, and nothing is pushed.
    const bool missing = startTimeTF->text().empty() || endTimeTF->text().empty() || studentsNumbTF->text().empty() ||
                         classNameTF->text().empty() || schoolID == 0 || gradeID == 0 || SemesterID == 0 ||
                         tearchID == 0;
    if (missing) {
        Common::showHUDWithTitle("请先完善信息", gfx::Image(), 0, 1);
        return;
    }
    auto calendar = CalendarVController::create();
    // The dates go as the text that confirm wrote.
    calendar->setStartStr(startTimeTF->text());
    calendar->setEndStr(endTimeTF->text());
    calendar->setDict(classForm());
    push(calendar);
}
