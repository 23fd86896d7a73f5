/*
 * Shows a class's roster. viewDidLoad builds the table and the empty-list hint, then asks the
 * server for the class's pupils with the stored account id and token. The reply hides the progress
 * HUDs, then either hands the parsed models to the table and reloads it, or shows the server's
 * message. The hint is shown whenever the table then holds no pupils.
 */
#include "Classes/SchoolClass/RosterViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/EmptyListHintView.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/Screen.h"

void RosterViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    _initViews();
    createTishiView();

    auto& defaults = fnd::UserDefaults::standard();
    // classID_ is sent as number text.
    net::FormFields fields{{"accountId", fnd::json::text(defaults.objectForKey("aId"))},
                           {"accountToken", defaults.stringForKey("aToken")},
                           {"classId", fnd::text::numberText(classID_)}};
    TCHttpTool::POST(
        DataManager::sharedManager().hostURL + "queryStudentList", fields,
        [weak = weakSelf<RosterViewController>()](const nlohmann::json& reply) {
            // The callbacks hold the screen weakly, so a reply after it has closed is ignored.
            if (auto self = weak.lock()) self->showList(reply);
        },
        [weak = weakSelf<RosterViewController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            for (auto& hud : ui::ProgressHUD::allHUDsForView(self->view())) hud->hide(true);
            Common::showHUDWithTitle("获取班级信息失败", gfx::Image(), 0, 1);
        });
    // The HUD is added after the request starts; both the reply and the failure path hide every
    // HUD on this view.
    ui::ProgressHUD::showHUDAddedTo(view(), true);
}

void RosterViewController::_initViews() {
    navigationItem().setTitleView(Common::doMyNavigation("班级名册"));

    const auto screen = ui::Screen::size();
    // The table starts 64 points down, under the bar, and fills the rest of the screen.
    rosterTableView_ = RosterTableView::create({{0, 64}, {screen.width, screen.height - 64}});
    view()->addSubview(rosterTableView_);
}

void RosterViewController::createTishiView() {
    // The hint is added after the table, so it lies above it.
    tishiView_ = EmptyListHintView::create("Noroster", "还没有花名册哦");
    view()->addSubview(tishiView_);
}

void RosterViewController::showList(const nlohmann::json& reply) {
    for (auto& hud : ui::ProgressHUD::allHUDsForView(view())) hud->hide(true);
    if (TCHttpTool::succeeded(reply)) {
        // The table view holds the one list of models.
        rosterTableView_->setData(
            BaseModel::initContentsWithArray<StudentListModel>(fnd::json::array(reply, "returnResult")));
        rosterTableView_->reloadData();
    } else {
        // A refused reply leaves the table's earlier data in place.
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
    }
    // This check runs after either outcome, so a refusal with no earlier data also shows the hint.
    if (rosterTableView_->data().empty()) tishiView_->setHidden(false);
}
