/*
 * Builds the feedback screen as a one-row grouped table whose cell holds a text view with a grey
 * hint, and sends the text when the bar button is tapped, once it holds more than blanks. btnClick
 * checks the busy flag and the text and shows the overlay. accountReward then sets the flag and
 * posts. Both reply paths dismiss the overlay and clear the flag, and showReply then either shows
 * the server's message or pops the screen. The controller is data source and delegate of its table
 * and delegate of its text view, and it needs to be owned by a shared pointer, as create() does,
 * before viewDidLoad calls shared_from_this.
 */
#include "Classes/Personal/FeedbackVController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void FeedbackVController::viewDidLoad() {
    navigationItem().setTitleView(Common::doMyNavigation("意见反馈"));

    tabV_ = ui::TableView::create(ui::Screen::bounds(), ui::TableViewStyle::Grouped);
    view()->setBackgroundColor(tabV_->backgroundColor());
    // Below the navigation bar and above the tab bar, which stays on this screen.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tabV_->setContentInset({barBottom, 0, ui::Screen::tabBarHeight, 0});
    tabV_->setContentOffset({0, -barBottom});
    auto self = std::static_pointer_cast<FeedbackVController>(shared_from_this());
    tabV_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tabV_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tabV_);

    auto submit = ui::Button::create({{0, 0}, {40, 30}});
    submit->setTitle("提交");
    submit->titleLabel()->setFont(gfx::Font::system(15));
    submit->addAction(
        [weak = weakSelf<FeedbackVController>()](ui::Control&) {
            if (auto self = weak.lock()) self->btnClick();
        },
        ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(submit));

    // The text view is made once here and moved into whichever cell the table hands out, so the
    // typed text survives cell reuse.
    contTF_ = ui::TextView::create({{0, 0}, {ui::Screen::size().width, 200}});
    contTF_->setTextAlignment(ui::TextAlignment::Left);
    contTF_->setFont(gfx::Font::system(16));
    contTF_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self));
    // The hint lies where the first line is drawn, grey, and goes with the first character.
    hint_ = Common::hintLabel({{5, contTF_->textContainerInset().top}, {ui::Screen::size().width - 10, 20}}, kHint,
                              contTF_->font());
    contTF_->addSubview(hint_);
}

std::shared_ptr<ui::TableViewCell> FeedbackVController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("indetes");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "indetes");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // It is added only when it sits in another view, so the cell that already holds it is left
    // alone and a reused or new cell takes it over.
    if (contTF_->superviewPointer() != cell->contentView().get()) cell->contentView()->addSubview(contTF_);
    return cell;
}

bool FeedbackVController::shouldChangeTextInRange(ui::TextView& textView, ui::TextRange, const std::string& replacement) {
    // Returning true still lets the line break into the text; it only closes the keyboard as well.
    if (replacement == "\n") textView.resignFirstResponder();
    return true;
}

void FeedbackVController::textViewDidChange(ui::TextView& textView) {
    // This runs after each change, so deleting back to an empty text brings the hint back.
    hint_->setHidden(!textView.text().empty());
}

void FeedbackVController::btnClick() {
    // A tap while a post is out returns before any overlay or request.
    if (submitting_) return;
    // Nothing, or blanks alone, is no feedback.
    if (fnd::text::trim(contTF_->text()).empty()) {
        Common::showHUDWithTitle("请输入您的意见", gfx::Image(), 0, 1);
        return;
    }
    // The overlay shown here is dismissed by either reply path in accountReward.
    Common::showHUDWithTitle("");
    accountReward();
}

void FeedbackVController::accountReward() {
    auto& defaults = fnd::UserDefaults::standard();
    // The flag is set before the post and cleared on both the reply and the failure, so btnClick
    // turns away taps in between.
    submitting_ = true;
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "accountReward",
                     {{"accountId", defaults.stringForKey("aId")},
                      {"accountToken", defaults.stringForKey("aToken")},
                      {"clientType", "2"},
                      {"content", contTF_->text()},
                      {"OSType", "2"}},
                     [weak = weakSelf<FeedbackVController>()](const nlohmann::json& reply) {
                         // It is dismissed before the lock, so the overlay ends even if the screen
                         // has already been released.
                         Common::dismissGlobalHUD();
                         if (auto self = weak.lock()) {
                             self->submitting_ = false;
                             self->showReply(reply);
                         }
                     },
                     [weak = weakSelf<FeedbackVController>()](const net::Error&) {
                         Common::dismissGlobalHUD();
                         if (auto self = weak.lock()) self->submitting_ = false;
                     });
}

void FeedbackVController::showReply(const nlohmann::json& reply) {
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    Common::showHUDWithTitle("提交成功", gfx::Image(), 0, 1);
    // Without a navigation controller the success message shows but the screen stays.
    if (auto nav = navigationController()) nav->popViewController(true);
}
