/*
 * Loads and shows the monthly ranking. viewDidLoad builds the table first, then asks for the
 * ranking of the stored kindergarten or teacher id that matches the current role. A manager with
 * no stored choice is also sent to the chooser. AddRequestNetwork tags each request with a ticket
 * from requests_. A good reply replaces the rows only if its ticket is newer than shownRequest_. A
 * refusal or failure acts only when requests_.answer accepts its ticket. The chooser's callback
 * starts a new request and changes the title at once.
 */
#include "Classes/Personal/TCListViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCChooseRegionViewController.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Personal/TCListTableViewCell.h"
#include "Classes/SchoolClass/ClassRole.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void TCListViewController::viewDidLoad() {
    setNavtitview("选择园所");
    view()->setBackgroundColor(gfx::Color::whiteColor());
    auto& defaults = fnd::UserDefaults::standard();
    const ClassRole::Kind role = ClassRole::current();
    // A manager who has never picked a kindergarten ("TCClickKindergarten" missing) is sent to the
    // chooser.
    if (role == ClassRole::Kind::Manager && !defaults.hasKey("TCClickKindergarten")) {
        // Pushed once this screen is on the stack.
        fnd::RunLoop::main().post([weak = weakSelf<TCListViewController>()] {
            if (auto self = weak.lock()) self->centerBtnClick();
        });
    }
    // The table has to exist before any request, because showRanking reloads it.
    addTableView();
    switch (role) {
    case ClassRole::Kind::Manager:
        AddRequestNetwork(defaults.integerForKey("TCSchIdValue"));
        // The manager's title comes from the stored name before any reply; a good reply then
        // replaces it with the server's schoolName.
        setNavtitview(defaults.stringForKey("TCRecordKindergarten"));
        break;
    case ClassRole::Kind::Employee:
        titlelable("排行榜");
        AddRequestNetwork(defaults.integerForKey("schoolId"));
        break;
    case ClassRole::Kind::Teacher:
        titlelable("排行榜");
        AddRequestNetwork(defaults.integerForKey("teacherId"));
        break;
    // With no role, no request is sent, the table stays empty and the title stays "选择园所".
    case ClassRole::Kind::None:
        break;
    }
}

void TCListViewController::addTableView() {
    tableView_ = ui::TableView::create(ui::Screen::bounds());
    // The inset keeps the first row below the status and navigation bars, and the negative offset
    // scrolls to that top.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tableView_->setContentInset({barBottom, 0, 0, 0});
    tableView_->setContentOffset({0, -barBottom});
    // No separator lines below the last row.
    tableView_->setTableFooterView(ui::View::create());
    // shared_from_this needs this controller to be owned by a shared_ptr already, as create()
    // makes it.
    auto self = std::static_pointer_cast<TCListViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void TCListViewController::AddRequestNetwork(int64_t id) {
    auto& defaults = fnd::UserDefaults::standard();
    // The key follows the role: "teacherId" for a teacher, and "schoolId" otherwise, including a
    // manager's chosen kindergarten.
    const char* idKey = ClassRole::current() == ClassRole::Kind::Teacher ? "teacherId" : "schoolId";
    // Each call to start hands out a newer ticket, and both reply handlers carry it back.
    const LatestRequest::Ticket request = requests_.start();
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "rankingList",
                     {{"accountId", defaults.integerForKey("aId")},
                      {"accountToken", defaults.stringForKey("aToken")},
                      {idKey, id}},
                     [weak = weakSelf<TCListViewController>(), request](const nlohmann::json& reply) {
                         if (auto self = weak.lock()) self->showReply(request, reply);
                     },
                     [weak = weakSelf<TCListViewController>(), request](const net::Error&) {
                         auto self = weak.lock();
                         // keepShownRanking runs only when requests_.answer accepts this ticket;
                         // earlier failures change nothing.
                         if (self && self->requests_.answer(request)) self->keepShownRanking();
                     });
}

void TCListViewController::showReply(LatestRequest::Ticket request, const nlohmann::json& reply) {
    // Example: tickets 1 and 2 are out and 2 succeeds first, so shownRequest_ becomes 2; when 1's
    // good reply arrives, 1 > 2 fails and it is dropped.
    if (TCHttpTool::succeeded(reply)) {
        // A newer request's rows already shown stay.
        if (request > shownRequest_) showRanking(request, reply);
        return;
    }
    // An older request's refusal says nothing while a newer one is out.
    if (!requests_.answer(request)) return;
    // The chooser's callback may already have put a new name in the title, so the name of the rows
    // still shown is put back.
    keepShownRanking();
    const std::string msg = fnd::json::text(reply, "msg");
    // An empty "msg" shows no HUD.
    if (!msg.empty()) Common::showHUDWithTitle(msg, gfx::Image(), 0, 1);
}

void TCListViewController::showRanking(LatestRequest::Ticket request, const nlohmann::json& reply) {
    const nlohmann::json& result = fnd::json::field(reply, "returnResult");
    // The ticket is recorded first, so later replies are compared against this one.
    shownRequest_ = request;
    shownSchoolName_ = fnd::json::text(result, "schoolName");
    setNavtitview(shownSchoolName_);
    std::vector<TCTeacherModel> teachers;
    // Entries keep the server's order, which is the ranking order.
    for (const auto& entry : fnd::json::array(result, "teacherSortList"))
        teachers.push_back(TCTeacherModel::teacherModelWithDict(entry));
    mutabArrList_ = std::move(teachers);
    tableView_->reloadData();
}

void TCListViewController::keepShownRanking() {
    // Before any good reply (shownRequest_ is 0), the title is left as it is.
    if (shownRequest_ > 0) setNavtitview(shownSchoolName_);
}

void TCListViewController::setNavtitview(const std::string& text) {
    const bool manager = ClassRole::current() == ClassRole::Kind::Manager;
    auto label = ui::Label::create();
    label->setTextColor(gfx::Color::whiteColor());
    label->setFont(gfx::Font::named("HelveticaNeue-Bold", 20));
    label->setText(text);
    label->sizeToFit();

    // For a non-manager the arrow keeps a zero frame and no image, so the button is exactly as
    // wide as the label.
    auto arrow = ui::ImageView::create(gfx::Rect{});
    if (manager) {
        arrow->setFrame({{label->frame().maxX() + 3, 8}, {12, 12}});
        arrow->setImage(gfx::Image::named("img_down"));
    }
    // Example: a manager's label 80 wide plus the 12-wide arrow gives a 92-wide button.
    auto button = ui::Button::create({{0, 0}, {label->frame().size.width + arrow->frame().size.width, 28}});
    button->addSubview(label);
    button->addSubview(arrow);
    if (manager) {
        button->addAction(
            [weak = weakSelf<TCListViewController>()](ui::Control&) {
                if (auto self = weak.lock()) self->centerBtnClick();
            },
            ui::ControlEvent::TouchUpInside);
    }
    navigationItem().setTitleView(button);
    // Each call builds new views, so the weak fields always point at the latest title view.
    centerBtn_ = button;
    centerLab_ = label;
    cenImageV_ = arrow;
}

void TCListViewController::titlelable(const std::string& text) {
    navigationItem().setTitleView(Common::doMyNavigation(text, {70, 30}));
}

void TCListViewController::centerBtnClick() {
    auto chooser = TCChooseRegionViewController::create();
    // The delegate is passed weakly, so the chooser does not keep this screen alive.
    chooser->setDelegate(weakSelf<TCListViewController>());
    chooser->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(chooser, true);
}

void TCListViewController::viewControllerWithRegionViewController(TCChooseRegionViewController&, int32_t schoolId,
                                                                  const std::string& scoolName) {
    // The title changes to the chosen name at once, before the reply arrives.
    AddRequestNetwork(schoolId);
    setNavtitview(scoolName);
}

std::shared_ptr<ui::TableViewCell> TCListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              ui::IndexPath ip) {
    auto cell = TCListTableViewCell::cellWithTableView(table);
    // A row outside the list gets the cell unfilled, so a reused cell keeps its earlier content.
    if (ip.row >= 0 && size_t(ip.row) < mutabArrList_.size()) cell->setMessage(mutabArrList_[size_t(ip.row)], ip.row);
    return cell;
}

void TCListViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    // Tapping a row only flashes the selection; nothing is opened.
    table.deselectRowAtIndexPath(ip, true);
}
