/*
 * Shows the signed-in user's classes in a grouped table. viewDidLoad builds the table and a hidden
 * hint, then posts one list request; its reply fills ClassArray_ and reloads the table. A tap on a
 * row opens a class info screen for that row. After any reply, the hint shows if the list is still
 * empty.
 */
#include "Classes/SchoolClass/MyClassVController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/ClassInfoVController.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void MyClassVController::viewDidLoad() {
    navigationItem().setTitleView(Common::doMyNavigation("我的班级"));
    view()->setBackgroundColor(gfx::Color::whiteColor());

    auto self = std::static_pointer_cast<MyClassVController>(shared_from_this());
    tabV_ = ui::TableView::create(ui::Screen::bounds(), ui::TableViewStyle::Grouped);
    // The table covers the whole screen, so this inset and the matching negative offset keep the
    // first row below the bars; e.g. bars of 20 and 44 points give an inset of 64 and an offset of
    // -64.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tabV_->setContentInset({barBottom, 0, 0, 0});
    tabV_->setContentOffset({0, -barBottom});
    tabV_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tabV_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tabV_);

    // The hint must exist before the request goes out, because showList un-hides it without a null
    // check.
    createTishiView();
    classArrayData();
}

void MyClassVController::createTishiView() {
    const auto screen = ui::Screen::size();
    tishiView_ = ui::View::create({{(screen.width - 200) / 2, (screen.height - 80) / 2}, {200, 80}});
    auto picture = ui::ImageView::create(gfx::Image::named("NoClass"));
    picture->setFrame({{70, 0}, {60, 60}});
    tishiView_->addSubview(picture);
    auto hint = ui::Label::create({{0, 63}, {200, 20}});
    hint->setText("暂无班级");
    hint->setTextColor(gfx::Color::gray());
    hint->setFont(gfx::Font::system(12));
    hint->setTextAlignment(ui::TextAlignment::Center);
    tishiView_->addSubview(hint);
    tishiView_->setHidden(true);
    view()->addSubview(tishiView_);
}

void MyClassVController::classArrayData() {
    auto fields = SchoolClassRequest::signedInFields();
    // A type string that reads as 2 sends the user id as "schoolId"; any other value sends it as
    // "teacherId".
    fields.set(fnd::json::integer(typeStr_) == 2 ? "schoolId" : "teacherId", UserIdStr_);
    TCHttpTool::POST(SchoolClassRequest::url("queryClassList"), fields,
                     [weak = weakSelf<MyClassVController>()](const nlohmann::json& reply) {
                         if (auto self = weak.lock()) self->showList(reply);
                     },
                     nullptr);
}

void MyClassVController::showList(const nlohmann::json& reply) {
    if (TCHttpTool::succeeded(reply)) {
        ClassArray_ = fnd::json::array(reply, "returnResult");
        tabV_->reloadData();
    }
    // Runs after either branch. A failed reply keeps the previous list, so the hint appears only
    // if that list is empty too.
    if (ClassArray_.empty()) tishiView_->setHidden(false);
}

std::shared_ptr<ui::TableViewCell> MyClassVController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("classIdents");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "classIdents");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setTextColor(gfx::Color::gray());
    // A row outside the list gets an empty title instead of reading past the end.
    const bool inList = ip.row >= 0 && size_t(ip.row) < ClassArray_.size();
    cell->textLabel()->setText(inList ? fnd::json::text(ClassArray_[size_t(ip.row)], "claName") : "");
    return cell;
}

void MyClassVController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    // Ignores taps on rows the list no longer holds.
    if (ip.row < 0 || size_t(ip.row) >= ClassArray_.size()) return;
    auto info = ClassInfoVController::create();
    info->setDict(ClassArray_[size_t(ip.row)]);
    // Without a navigation controller the tap opens nothing.
    if (auto nav = navigationController()) nav->pushViewController(info, true);
}
