#include "Classes/SchoolClass/RosterViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/RosterInfoViewController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/Screen.h"

void RosterViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    _initViews();
    createTishiView();

    auto& defaults = fnd::UserDefaults::standard();
    net::FormFields fields{{"accountId", fnd::json::text(defaults.objectForKey("aId"))},
                           {"accountToken", defaults.stringForKey("aToken")},
                           {"classId", fnd::text::numberText(classID_)}};
    TCHttpTool::POST(
        DataManager::sharedManager().hostURL + "queryStudentList", fields,
        [weak = weakSelf<RosterViewController>()](const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->showList(reply);
        },
        [weak = weakSelf<RosterViewController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            for (auto& hud : ui::ProgressHUD::allHUDsForView(self->view())) hud->hide(true);
            Common::showHUDWithTitle("获取班级信息失败", gfx::Image(), 0, 1);
        });
    ui::ProgressHUD::showHUDAddedTo(view(), true);
}

void RosterViewController::_initViews() {
    auto title = ui::Label::create({{0, 0}, {100, 44}});
    title->setText("班级名册");
    title->setTextColor(gfx::Color::whiteColor());
    title->setFont(gfx::Font::named("HelveticaNeue-Bold", 20));
    title->setTextAlignment(ui::TextAlignment::Center);
    navigationItem().setTitleView(title);

    const auto screen = ui::Screen::size();
    rosterTableView_ = RosterTableView::create({{0, 64}, {screen.width, screen.height - 64}});
    rosterTableView_->onSelect = [weak = weakSelf<RosterViewController>()](const StudentListModel& pupil) {
        auto self = weak.lock();
        if (!self) return;
        auto details = RosterInfoViewController::create();
        details->setModel(pupil);
        if (auto nav = self->navigationController()) nav->pushViewController(details, true);
    };
    view()->addSubview(rosterTableView_);
}

void RosterViewController::createTishiView() {
    const auto screen = ui::Screen::size();
    tishiView_ = ui::View::create({{(screen.width - 200) / 2, (screen.height - 80) / 2}, {200, 80}});
    auto image = ui::ImageView::create(gfx::Image::named("Noroster"));
    image->setFrame({{70, 0}, {60, 60}});
    tishiView_->addSubview(image);
    auto hint = ui::Label::create({{0, 63}, {200, 17}});
    hint->setText("还没有花名册哦");
    hint->setTextColor(gfx::Color::gray());
    hint->setFont(gfx::Font::system(12));
    hint->setTextAlignment(ui::TextAlignment::Center);
    tishiView_->addSubview(hint);
    tishiView_->setHidden(true);
    view()->addSubview(tishiView_);
}

void RosterViewController::showList(const nlohmann::json& reply) {
    for (auto& hud : ui::ProgressHUD::allHUDsForView(view())) hud->hide(true);
    if (TCHttpTool::succeeded(reply)) {
        data_.clear();
        for (const auto& row : fnd::json::array(reply, "returnResult"))
            data_.push_back(BaseModel::initContentWithDic<StudentListModel>(row));
        rosterTableView_->setData(data_);
        rosterTableView_->reloadData();
    } else {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
    }
    if (data_.empty()) tishiView_->setHidden(false);
}
