/*
 * Lists the join requests of one class and lets the user agree to or refuse each one. viewDidLoad
 * builds the table, sends the list request and adds the hidden hint; each successful reply
 * replaces applyStuArray_ and reloads the table. A button finds its row through its tag and posts
 * the answer. On success the whole list is fetched again, so rows take their new status from the
 * server.
 */
#include "Classes/SchoolClass/ReviewStudentVController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/EmptyListHintView.h"
#include "Classes/SchoolClass/ReviewCell.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/ImageLoader.h"

namespace {

// Account id and token from user defaults, sent with every request this screen makes.
net::FormFields signedInFields() {
    auto& defaults = fnd::UserDefaults::standard();
    return {{"accountId", fnd::json::text(defaults.objectForKey("aId"))},
            {"accountToken", defaults.stringForKey("aToken")}};
}

}  // namespace

void ReviewStudentVController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitle("审核学员");
    createUI();
    // The request is sent before the hint exists, which is why showList checks tishiView_ for
    // null.
    getApplyClassList();
    createTishiView();
}

void ReviewStudentVController::createUI() {
    tabV_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    tabV_->setDataSource(weakSelf<ReviewStudentVController>());
    tabV_->setDelegate(weakSelf<ReviewStudentVController>());
    view()->addSubview(tabV_);
}

void ReviewStudentVController::createTishiView() {
    tishiView_ = EmptyListHintView::create("NoReviewStu", "还没有学员");
    view()->addSubview(tishiView_);
}

void ReviewStudentVController::getApplyClassList() {
    auto fields = signedInFields();
    fields.set("classId", classId_);
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "getApplyClassList", fields,
                     [weak = weakSelf<ReviewStudentVController>()](const nlohmann::json& reply) {
                         if (auto self = weak.lock()) self->showList(reply);
                     },
                     nullptr);
}

void ReviewStudentVController::showList(const nlohmann::json& reply) {
    if (TCHttpTool::succeeded(reply)) {
        applyStuArray_ = fnd::json::array(reply, "returnResult");
        tabV_->reloadData();
    }
    // Also runs after a failed reply, which keeps the earlier list; the hint shows only when that
    // list is empty.
    if (applyStuArray_.empty() && tishiView_) tishiView_->setHidden(false);
}

// Bounds-checked lookup shared by the table and the button handlers; an out-of-range index returns
// null, and the tap is ignored.
const nlohmann::json* ReviewStudentVController::row(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= applyStuArray_.size()) return nullptr;
    return &applyStuArray_[static_cast<size_t>(index)];
}

int ReviewStudentVController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(applyStuArray_.size());
}

std::shared_ptr<ui::TableViewCell> ReviewStudentVController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   ui::IndexPath ip) {
    // One reuse identifier per row index, so a dequeued cell was last used for the same row.
    const std::string identifier = "reviewcell" + std::to_string(ip.row);
    auto cell = std::dynamic_pointer_cast<ReviewCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = ReviewCell::create(identifier);
    const nlohmann::json* request = row(ip.row);
    // A row past the end of the list gets the cell back unfilled.
    if (!request) return cell;

    // Loads the photo with a placeholder; the callback holds the image view weakly, so it skips a
    // view that has been freed.
    net::ImageLoader::shared().setImage(
        cell->imageV.get(), DataManager::sharedManager().imgURL + fnd::json::text(*request, "shImgSmall"),
        gfx::Image::named("01_179"), [weak = std::weak_ptr(cell->imageV)](const gfx::Image& image) {
            if (auto view = weak.lock()) view->setImage(image);
        });
    cell->nameLabe->setText(fnd::json::text(*request, "stuName"));

    // Each row shows the look and the actions of its own status, whatever the cell showed before.
    auto self = weakSelf<ReviewStudentVController>().lock();
    cell->agrenBtn->removeTarget(nullptr);
    cell->RefusedBtn->removeTarget(nullptr);
    // The tag is the row plus a per-button offset, and each handler subtracts its own offset to
    // get the row back.
    cell->agrenBtn->setTag(ip.row + kAgreeTagOffset);
    cell->RefusedBtn->setTag(ip.row + kRefuseTagOffset);
    // Status 0 shows the request time and both answer buttons. Statuses 1 and 2 keep only the
    // refuse button, with no target added, as a label for the answer given.
    switch (fnd::json::integer(*request, "ascStatus")) {
    case 0:
        cell->timeLabe->setText(fnd::json::text(*request, "ascCreateTime"));
        cell->agrenBtn->setHidden(false);
        cell->agrenBtn->setTitle("同意");
        cell->agrenBtn->addTarget(self, &ReviewStudentVController::applyAgreenClick, ui::ControlEvent::TouchUpInside);
        cell->RefusedBtn->setHidden(false);
        cell->RefusedBtn->setTitle("拒绝");
        cell->RefusedBtn->addTarget(self, &ReviewStudentVController::applyRefuseClick,
                                    ui::ControlEvent::TouchUpInside);
        break;
    case 1:
        cell->timeLabe->setText("");
        cell->agrenBtn->setHidden(true);
        cell->RefusedBtn->setHidden(false);
        cell->RefusedBtn->setTitle("已同意");
        break;
    case 2:
        cell->timeLabe->setText("");
        cell->agrenBtn->setHidden(true);
        cell->RefusedBtn->setHidden(false);
        cell->RefusedBtn->setTitle("已拒绝");
        break;
    default:  // a status the screen does not know: no answer offered
        cell->timeLabe->setText("");
        cell->agrenBtn->setHidden(true);
        cell->RefusedBtn->setHidden(true);
        break;
    }
    return cell;
}

void ReviewStudentVController::applyAgreenClick(ui::Button& button) {
    // The id is passed on as JSON (null when the row has no "ascId"); answer turns it into text.
    if (const auto* request = row(button.tag() - kAgreeTagOffset)) agreeApplyClass(request->value("ascId", nlohmann::json()));
}

void ReviewStudentVController::applyRefuseClick(ui::Button& button) {
    if (const auto* request = row(button.tag() - kRefuseTagOffset))
        refuseApplyClass(request->value("ascId", nlohmann::json()));
}

void ReviewStudentVController::agreeApplyClass(const nlohmann::json& applyId) {
    answer("agreeApplyClass", applyId, "已同意");
}

void ReviewStudentVController::refuseApplyClass(const nlohmann::json& applyId) {
    answer("refuseApplyClass", applyId, "已拒绝");
}

void ReviewStudentVController::answer(const std::string& endpoint, const nlohmann::json& applyId,
                                      const std::string& doneText) {
    // Only one answer can be in flight: taps made while a request runs are dropped. The success
    // handler and the failure handler both clear the flag.
    if (answering_) return;
    answering_ = true;
    auto fields = signedInFields();
    fields.set("applyId", fnd::json::text(applyId));
    TCHttpTool::POST(
        DataManager::sharedManager().hostURL + endpoint, fields,
        [weak = weakSelf<ReviewStudentVController>(), doneText](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            self->answering_ = false;
            if (TCHttpTool::succeeded(reply)) {
                Common::showHUDWithTitle(doneText, gfx::Image(), 0, 1);
                // The list is fetched again rather than patched, so the row's new status comes
                // from the server.
                self->getApplyClassList();
            } else {
                // On a failed reply the server's "msg" is shown and the list stays as it is.
                Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
            }
        },
        [weak = weakSelf<ReviewStudentVController>()](const net::Error&) {
            if (auto self = weak.lock()) self->answering_ = false;
        });
}
