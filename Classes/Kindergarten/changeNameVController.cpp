/*
 * Shows the kindergarten's name in an editable field inside one table row and sends the field's
 * text through updateSchool.
 */
#include "Classes/Kindergarten/changeNameVController.h"

#include "Platform/UI/Screen.h"

void changeNameVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    creatUI();
    navigationItem().setTitle("修改园所名称");
    addModifyButton();
}

void changeNameVController::creatUI() {
    const auto screen = ui::Screen::size();
    tabV_ = ui::TableView::create({{0, 0}, screen}, ui::TableViewStyle::Grouped);
    tabV_->setDataSource(weakSelf<changeNameVController>());
    tabV_->setDelegate(weakSelf<changeNameVController>());
    view()->addSubview(tabV_);

    // The field starts 100 points in and stops 50 short of the right edge, beside the row's title.
    nameTF_ = ui::TextField::create({{100, 0}, {screen.width - 150, 45}});
    nameTF_->setTextAlignment(ui::TextAlignment::Right);
    nameTF_->setTextColor(gfx::Color::gray());
    nameTF_->setDelegate(weakSelf<changeNameVController>());
    // The field takes the name only here, so setGardenStr must come before the view loads.
    nameTF_->setText(gardenStr_);
}

std::shared_ptr<ui::TableViewCell> changeNameVController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("changname");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "changname");
    cell->textLabel()->setText("园所名称");
    cell->textLabel()->setTextColor(gfx::Color::gray());
    cell->contentView()->addSubview(nameTF_);
    return cell;
}

bool changeNameVController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void changeNameVController::completeClick() {
    // An empty field sends nothing and shows no message; spaces alone still count as a name.
    if (!nameTF_->text().empty()) changeName();
}

void changeNameVController::changeName() {
    // The delegate is held weakly, so the record reaches it only while it lives.
    updateSchool({{"schoolName", nameTF_->text()}}, [delegate = delegate_](const nlohmann::json& record) {
        if (auto d = delegate.lock()) d->getDiction(record);
    });
}
