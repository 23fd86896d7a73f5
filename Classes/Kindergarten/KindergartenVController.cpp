/*
 * Builds the kindergarten tab as a grouped table whose rows depend on the signed-in role, and
 * sends each tapped row to a screen pushed on the navigation stack. rowsForCurrentRole is asked
 * again for the row count, for each cell and for each tap, so no row list is cached between calls.
 * The title is a button built by setNavtitview from the stored class name, or from the role's
 * prompt when no name is stored. Tapping the title opens the class chooser, whose choice is
 * written to user defaults and becomes the new title. The row handlers read the stored ids at tap
 * time, and a stored id of 0 shows a toast instead of opening a screen.
 */
#include "Classes/Kindergarten/KindergartenVController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/Kindergarten/KinderCell.h"
#include "Classes/Kindergarten/TeacherManageVController.h"
#include "Classes/Notice/TCDailyDietViewController.h"
#include "Classes/Other/UIImage+Cut.h"
#include "Classes/SchoolClass/ClassListVController.h"
#include "Classes/SchoolClass/ClassRole.h"
#include "Classes/SchoolClass/ReviewStudentVController.h"
#include "Classes/SchoolClass/TCChooseClassViewController.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {

// Reads an id from the standard user defaults. The row handlers below treat 0 as nothing chosen
// yet.
int64_t storedId(const std::string& key) { return fnd::UserDefaults::standard().integerForKey(key); }

}  // namespace

// Teacher and None break out to the same two rows returned after the switch, so every role value
// gets a list. Example: for an Employee, row 2 is Review; for a Manager, row 2 is Recipe.
std::vector<KindergartenVController::Row> KindergartenVController::rowsForCurrentRole() {
    switch (ClassRole::current()) {
    case ClassRole::Kind::Manager: return {Row::Teachers, Row::Classes, Row::Recipe};
    case ClassRole::Kind::Employee: return {Row::Teachers, Row::Classes, Row::Review, Row::Recipe};
    case ClassRole::Kind::Teacher:
    case ClassRole::Kind::None: break;
    }
    return {Row::Review, Row::Recipe};
}

// Returns an empty string for a value outside the enum. This text becomes the cell's name label.
std::string KindergartenVController::rowName(Row row) {
    switch (row) {
    case Row::Teachers: return "老师管理";
    case Row::Classes: return "班级管理";
    case Row::Review: return "审核学员";
    case Row::Recipe: return "食谱";
    }
    return {};
}

void KindergartenVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    createUI();
    addNavtitleView();
}

void KindergartenVController::createUI() {
    if (auto nav = navigationController()) {
        // Cuts a strip of the "nav" image as the bar background: it starts 10 points in, is as
        // wide as the screen and is 64 high. A screen without a navigation controller keeps its
        // default bar.
        const gfx::Rect cut{{10, 0}, {ui::Screen::size().width, 64}};
        nav->navigationBar().setBackgroundImage(UIImage_Cut::cutWithFrame(gfx::Image::named("nav"), cut));
        nav->navigationBar().setTitleColor(gfx::Color::whiteColor());
    }
    // The table takes the view's bounds at load time and is not resized anywhere in this file.
    tableView_ = ui::TableView::create({{0, 0}, view()->bounds().size}, ui::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(view()->backgroundColor());
    // The data source and delegate are set as weak references, so the table does not keep the
    // controller alive.
    tableView_->setDataSource(weakSelf<KindergartenVController>());
    tableView_->setDelegate(weakSelf<KindergartenVController>());
    view()->addSubview(tableView_);
}

void KindergartenVController::addNavtitleView() {
    auto& defaults = fnd::UserDefaults::standard();
    // A stored class name wins over the role prompt. The name is written by
    // viewControllerWithChooseClassViewController, so an earlier choice is shown again here.
    if (defaults.hasKey("TCClassesName1")) {
        setNavtitview(defaults.stringForKey("TCClassesName1"));
        return;
    }
    setNavtitview(ClassRole::promptText(ClassRole::current()));
}

// Each call builds a fresh button and replaces the title view. The three weak fields then point at
// the newest views.
void KindergartenVController::setNavtitview(const std::string& text) {
    auto label = ui::Label::create();
    label->setTextColor(gfx::Color::whiteColor());
    label->setFont(gfx::Font::named("HelveticaNeue-Bold", 20));
    label->setText(text);
    label->sizeToFit();
    const auto labelSize = label->frame().size;
    // Centres the label vertically in the 28-point button. For example, a label 24 high sits at y
    // = 2.
    label->setFrame({{0, (28 - labelSize.height) / 2}, labelSize});

    auto arrow = ui::ImageView::create({{label->frame().maxX() + 3, 7}, {10, 10}});
    arrow->setImage(gfx::Image::named("img_down"));

    // The button's width is the label width plus the arrow's 10 points.
    auto button = ui::Button::create({{0, 0}, {labelSize.width + arrow->frame().width(), 28}});
    button->titleLabel()->setFont(gfx::Font::system(19));
    button->addSubview(label);
    button->addSubview(arrow);
    // The action captures a weak reference, so the button held by the navigation item does not
    // keep the controller alive. A tap after the controller is gone does nothing.
    button->addAction(
        [weak = weakSelf<KindergartenVController>()](ui::Control&) {
            if (auto self = weak.lock()) self->centerBtnClick();
        },
        ui::ControlEvent::TouchUpInside);
    navigationItem().setTitleView(button);
    centerBtn_ = button;
    centerLab_ = label;
    cenImageV_ = arrow;
}

// Returns an empty string when the label held by the weak reference has been released.
std::string KindergartenVController::titleText() const {
    auto label = centerLab_.lock();
    return label ? label->text() : std::string();
}

void KindergartenVController::centerBtnClick() {
    std::shared_ptr<TCChooseClassViewController> chooser;
    // A Manager opens the chooser with the content "1", while Employee and Teacher open it with no
    // content. The None role gets the no-permission HUD and no screen.
    switch (ClassRole::current()) {
    case ClassRole::Kind::Manager: chooser = TCChooseClassViewController::initWithContent("1", 0); break;
    case ClassRole::Kind::Employee:
    case ClassRole::Kind::Teacher: chooser = TCChooseClassViewController::initWithContent(std::nullopt, 0); break;
    case ClassRole::Kind::None:
        Common::showHUDWithTitle("您没有权限", gfx::Image(), 0, 1);
        return;
    }
    // The chooser reports its choice back through viewControllerWithChooseClassViewController.
    chooser->setDelegate(weakSelf<KindergartenVController>());
    push(chooser);
}

void KindergartenVController::viewControllerWithChooseClassViewController(TCChooseClassViewController&,
                                                                          const std::string& claName, int32_t claId) {
    // Writes only this tab's own keys, "TCClassesID1" and "TCClassesName1", and calls synchronize
    // right after both writes, before the title changes.
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setInteger(claId, "TCClassesID1");
    defaults.setString(claName, "TCClassesName1");
    defaults.synchronize();
    setNavtitview(claName);
}

void KindergartenVController::alertViewWithTitle(const std::string& text) {
    if (auto nav = navigationController()) Common::showTextHUD(nav->view(), text, 1);
}

std::shared_ptr<ui::TableViewCell> KindergartenVController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  ui::IndexPath ip) {
    // The icons are indexed by the Row enum's value (Teachers 0, Classes 1, Review 2, Recipe 3),
    // so this order must follow the enum's order.
    static const char* const kIcons[] = {"kindergar_0", "kindergar_1", "kinderTearch_3", "DailyDiet"};
    auto cell = KinderCell::cellWithTableView(table);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    const auto rows = rowsForCurrentRole();
    // An index outside the current rows gets an empty name and an empty image instead of reading
    // past the vector.
    const bool inList = ip.row >= 0 && size_t(ip.row) < rows.size();
    cell->nameLb->setText(inList ? rowName(rows[size_t(ip.row)]) : "");
    cell->imageV->setImage(inList ? gfx::Image::named(kIcons[int(rows[size_t(ip.row)])]) : gfx::Image());
    return cell;
}

void KindergartenVController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    const auto rows = rowsForCurrentRole();
    // A tap on an index outside the current role's rows is ignored.
    if (ip.row < 0 || size_t(ip.row) >= rows.size()) return;
    const Row row = rows[size_t(ip.row)];
    // Teacher and None share openTeacherRow, which matches the rows they are shown.
    switch (ClassRole::current()) {
    case ClassRole::Kind::Manager: openManagerRow(row); break;
    case ClassRole::Kind::Employee: openEmployeeRow(row); break;
    case ClassRole::Kind::Teacher:
    case ClassRole::Kind::None: openTeacherRow(row); break;
    }
}

// A manager needs a kindergarten stored under "separateTCSchIdValue" before any row opens, and
// Recipe also needs a stored class. Review is not in a manager's rows, so its case does nothing.
void KindergartenVController::openManagerRow(Row row) {
    const int64_t schoolId = storedId("separateTCSchIdValue");
    if (schoolId == 0) {
        alertViewWithTitle("请先选择园所");
        return;
    }
    switch (row) {
    case Row::Teachers: openTeachers(schoolId); break;
    case Row::Classes: openClasses(schoolId); break;
    case Row::Recipe: {
        const int64_t classId = storedId("TCClassesID1");
        if (classId == 0) alertViewWithTitle("请先选择班级");
        else openRecipe(std::to_string(classId), std::to_string(schoolId));
        break;
    }
    case Row::Review: break;
    }
}

// Teachers and Classes open with whatever "schoolId" holds, 0 included. Review and Recipe first
// need a stored class.
void KindergartenVController::openEmployeeRow(Row row) {
    const int64_t schoolId = storedId("schoolId");
    const int64_t classId = storedId("TCClassesID1");
    switch (row) {
    case Row::Teachers: openTeachers(schoolId); break;
    case Row::Classes: openClasses(schoolId); break;
    case Row::Review:
        if (classId == 0) alertViewWithTitle("请先选择班级");
        else openReview(classId);
        break;
    case Row::Recipe:
        if (classId == 0) alertViewWithTitle("请先选择班级");
        else openRecipe(std::to_string(classId), std::to_string(schoolId));
        break;
    }
}

// Every teacher row needs a stored class. Any row other than Review opens the recipe with the text
// "教师" in the class-id slot and no school id.
void KindergartenVController::openTeacherRow(Row row) {
    const int64_t classId = storedId("TCClassesID1");
    if (classId == 0) {
        alertViewWithTitle("请先选择班级");
        return;
    }
    if (row == Row::Review) openReview(classId);
    else openRecipe("教师", std::nullopt);
}

// The target screens take ids in different forms: TeacherManageVController takes a number, while
// ClassListVController and ReviewStudentVController take decimal text.
void KindergartenVController::openTeachers(int64_t schoolId) {
    auto teachers = TeacherManageVController::create();
    teachers->setSchId(schoolId);
    push(teachers);
}

void KindergartenVController::openClasses(int64_t schoolId) {
    auto classes = ClassListVController::create();
    classes->setSchIdStr(std::to_string(schoolId));
    push(classes);
}

void KindergartenVController::openReview(int64_t classId) {
    auto review = ReviewStudentVController::create();
    review->setClassId(std::to_string(classId));
    push(review);
}

void KindergartenVController::openRecipe(const std::string& classId,
                                         const std::optional<std::string>& schoolId) {
    push(TCDailyDietViewController::create(classId, schoolId));
}

// Hides the bottom bar for every screen opened from this tab. Without a navigation controller,
// nothing is shown.
void KindergartenVController::push(const std::shared_ptr<ui::ViewController>& screen) {
    screen->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}
