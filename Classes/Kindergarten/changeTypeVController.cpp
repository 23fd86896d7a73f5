/*
 * Lets the user change a kindergarten's type between two buttons in a one-row grouped table.
 * createUI reads the current code from dict()'s "schType" and highlights the matching button. A
 * tap on either button replaces schoolType_ with the result of SchoolTypeButtons::choose.
 * completeClick sends schoolType_ through updateSchool and passes the returned record on to the
 * delegate.
 */
#include "Classes/Kindergarten/changeTypeVController.h"

#include "Classes/Kindergarten/SchoolTypeButtons.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Screen.h"

void changeTypeVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    createUI();
    navigationItem().setTitle("修改园所类型");
    addModifyButton();
}

void changeTypeVController::createUI() {
    tabV_ = ui::TableView::create({{0, 0}, ui::Screen::size()}, ui::TableViewStyle::Grouped);
    tabV_->setDataSource(weakSelf<changeTypeVController>());
    tabV_->setDelegate(weakSelf<changeTypeVController>());
    view()->addSubview(tabV_);

    auto self = weakSelf<changeTypeVController>().lock();
    fatherBtn_ = SchoolTypeButtons::make("直营园", 150);
    motherBtn_ = SchoolTypeButtons::make("加盟园", 230);
    fatherBtn_->addTarget(self, &changeTypeVController::relationClick, ui::ControlEvent::TouchUpInside);
    motherBtn_->addTarget(self, &changeTypeVController::relationClick, ui::ControlEvent::TouchUpInside);
    schoolType_ = fnd::json::text(dict(), "schType");
    // Only an integer value of 1 lights the first button; any other value, such as "2", lights the
    // second. schoolType_ keeps the record's text exactly as it was read.
    SchoolTypeButtons::highlight(fnd::text::integerValue(schoolType_) == 1 ? *fatherBtn_ : *motherBtn_,
                                 fnd::text::integerValue(schoolType_) == 1 ? *motherBtn_ : *fatherBtn_);
}

std::shared_ptr<ui::TableViewCell> changeTypeVController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("changetype");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "changetype");
    cell->textLabel()->setText("园所类型");
    cell->textLabel()->setTextColor(gfx::Color::gray());
    // The same two buttons are moved into whichever cell is returned. That is enough because
    // numberOfRowsInSection always gives one row.
    cell->contentView()->addSubview(fatherBtn_);
    cell->contentView()->addSubview(motherBtn_);
    return cell;
}

void changeTypeVController::relationClick(ui::Button& button) {
    schoolType_ = SchoolTypeButtons::choose(button, *fatherBtn_, *motherBtn_);
}

void changeTypeVController::completeClick() { changetype(); }

void changeTypeVController::changetype() {
    // The callback captures a copy of the weak delegate instead of this. The record can then still
    // reach a live delegate after the screen itself is gone.
    updateSchool({{"schoolType", schoolType_}}, [delegate = delegate_](const nlohmann::json& record) {
        if (auto d = delegate.lock()) d->parmDicTion(record);
    });
}
