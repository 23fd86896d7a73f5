/*
 * Builds a three-row form for creating a kindergarten: a name field, an area field and two type
 * buttons. The area field opens the region picker instead of a keyboard, and the picker's
 * onSelectionTaken writes the chosen region back into that field. rightBtnClick closes all input
 * and checks that a region, a name and a type are given, then createGarden posts "addSchool".
 * creating_ blocks repeat posts until a reply or an error arrives, and a successful reply pops the
 * screen.
 */
#include "Classes/Kindergarten/createInstitusionVController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Kindergarten/SchoolTypeButtons.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void createInstitusionVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    createUI();
    createparts();
    // The picker's views must exist before its callback is set and its bgView is added to this
    // view.
    picker_->createPickView();
    picker_->onSelectionTaken = [weak = weakSelf<createInstitusionVController>()] {
        auto self = weak.lock();
        if (!self) return;
        self->areaTf_->setText(self->picker_->regionText());
        self->areaTf_->setTextColor(gfx::Color::gray());
        // Reloads only row 1, so the area cell redraws with the picked region in grey.
        self->crateTV_->reloadRowsAtIndexPaths({{0, 1}}, ui::TableViewRowAnimation::None);
    };
    view()->addSubview(picker_->bgView);
    // The picker stays hidden until the area field begins editing.
    picker_->hide();
    picker_->getAreaDatawith(0);
}

void createInstitusionVController::createUI() {
    navigationItem().setTitle("创建园所");
    auto done = ui::Button::create({{0, 0}, {40, 30}});
    done->setTitle("完成");
    done->setTitleColor(gfx::Color::whiteColor());
    done->addTarget(weakSelf<createInstitusionVController>().lock(), &createInstitusionVController::rightBtnClick,
                    ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(done));

    crateTV_ = ui::TableView::create({{0, 0}, ui::Screen::size()}, ui::TableViewStyle::Grouped);
    crateTV_->setDataSource(weakSelf<createInstitusionVController>());
    crateTV_->setDelegate(weakSelf<createInstitusionVController>());
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    // The view lies under the bars, so the table is inset by both bar heights. With a 20-point
    // status bar and a 44-point navigation bar, the inset is 64 and the offset is -64, which puts
    // row 0 just below the navigation bar.
    crateTV_->setContentInset({barBottom, 0, 0, 0});
    crateTV_->setContentOffset({0, -barBottom});
    view()->addSubview(crateTV_);
}

void createInstitusionVController::createparts() {
    const double width = ui::Screen::size().width;
    auto self = weakSelf<createInstitusionVController>();
    // Each field starts 100 points in, leaving room for the cell's text label. On a 375-point
    // screen the field is 275 wide.
    nameTf_ = ui::TextField::create({{100, 0}, {width - 100, 45}});
    nameTf_->setTextAlignment(ui::TextAlignment::Center);
    nameTf_->setTextColor(gfx::Color::gray());
    nameTf_->setDelegate(self);

    areaTf_ = ui::TextField::create({{100, 0}, {width - 100, 45}});
    areaTf_->setTextAlignment(ui::TextAlignment::Center);
    // The tag is how textFieldDidBeginEditing tells this field from the name field.
    areaTf_->setTag(kAreaFieldTag);
    areaTf_->setInputView(ui::View::create());  // the picker panel instead of a keyboard
    areaTf_->setDelegate(self);

    fatherBtn_ = SchoolTypeButtons::make("直营园", 150);
    motherBtn_ = SchoolTypeButtons::make("加盟园", 230);
    fatherBtn_->addTarget(self.lock(), &createInstitusionVController::relationClick, ui::ControlEvent::TouchUpInside);
    motherBtn_->addTarget(self.lock(), &createInstitusionVController::relationClick, ui::ControlEvent::TouchUpInside);
}

std::shared_ptr<ui::TableViewCell> createInstitusionVController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("createInsution");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "createInsution");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setTextColor(gfx::Color::gray());
    // A reused cell may still hold another row's parts.
    for (const auto& part : {std::shared_ptr<ui::View>(nameTf_), std::shared_ptr<ui::View>(areaTf_),
                             std::shared_ptr<ui::View>(fatherBtn_), std::shared_ptr<ui::View>(motherBtn_)})
        if (part->superview() == cell->contentView()) part->removeFromSuperview();
    // Rows 0 and 1 get the two fields. Any later row gets the type buttons, and
    // numberOfRowsInSection gives three rows.
    switch (ip.row) {
    case 0:
        cell->textLabel()->setText("园所名称");
        cell->contentView()->addSubview(nameTf_);
        break;
    case 1:
        cell->textLabel()->setText("选择省市区");
        cell->contentView()->addSubview(areaTf_);
        break;
    default:
        cell->textLabel()->setText("园所类型");
        cell->contentView()->addSubview(fatherBtn_);
        cell->contentView()->addSubview(motherBtn_);
        break;
    }
    return cell;
}

void createInstitusionVController::textFieldDidBeginEditing(ui::TextField& field) {
    // Only the area field opens the picker. The name field is put down first so that the keyboard
    // and the picker are never up together.
    if (field.tag() != kAreaFieldTag) return;
    nameTf_->resignFirstResponder();
    picker_->show();
}

bool createInstitusionVController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void createInstitusionVController::viewWillDisappear(bool) { endEditing(); }

void createInstitusionVController::endEditing() {
    nameTf_->resignFirstResponder();
    areaTf_->resignFirstResponder();
}

void createInstitusionVController::relationClick(ui::Button& button) {
    schoolType_ = SchoolTypeButtons::choose(button, *fatherBtn_, *motherBtn_);
}

void createInstitusionVController::rightBtnClick() {
    // The keyboard and the picker are closed before the check, whatever its outcome.
    endEditing();
    picker_->hide();
    // schoolType_ stays empty until a type button is tapped, so an untouched type blocks the send,
    // just as an empty name or a missing region does.
    if (picker_->hasRegion() && !nameTf_->text().empty() && schoolType_) {
        createGarden();
        return;
    }
    Common::showHUDWithTitle("请先完善信息", gfx::Image(), 0, 1);
}

void createInstitusionVController::createGarden() {
    // A tap made while a creation is still pending sends nothing. creating_ is cleared in both
    // callbacks, but only while the screen still exists.
    if (creating_) return;
    creating_ = true;
    auto fields = SchoolClassRequest::signedInFields();
    // The region ids and the type are dereferenced here, which relies on rightBtnClick having
    // checked hasRegion and schoolType_.
    fields.set("provinceId", *picker_->shengID);
    fields.set("cityId", *picker_->shiID);
    fields.set("distinctId", *picker_->quID);
    fields.set("schoolName", nameTf_->text());
    fields.set("schoolType", *schoolType_);
    auto weak = weakSelf<createInstitusionVController>();
    TCHttpTool::POST(
        SchoolClassRequest::url("addSchool"), fields,
        [weak](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            self->creating_ = false;
            if (!TCHttpTool::succeeded(reply)) {
                // A refusal shows the server's "msg" and leaves the form as it is.
                Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
                return;
            }
            Common::showHUDWithTitle("创建成功", gfx::Image(), 0, 1);
            auto nav = self->navigationController();
            // The screen is popped only while it is still on top, so a screen pushed in the
            // meantime is never popped.
            if (nav && nav->topViewController() == self) nav->popViewController(true);
        },
        [weak](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->creating_ = false;
            Common::showHUDWithTitle("创建失败", gfx::Image(), 0, 1);
        });
}
