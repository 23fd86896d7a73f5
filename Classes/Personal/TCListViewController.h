#pragma once
// "月排行榜": the teachers of one kindergarten ranked by this month's points, as the server
// sorts them, under the kindergarten's name. A manager ranks the kindergarten last chosen
// through the class home tab's chooser (and is sent to the kindergarten chooser while there
// is none); the title's arrow reopens the chooser, whose choice is ranked for this visit. An
// administrator ranks its own kindergarten, a teacher the teacher's. A good reply is shown
// unless a newer request's good reply already is: an earlier request's late reply never
// replaces the user's choice. A refusal or failure of the latest request leaves the rows shown
// (and their kindergarten's name in the title); a refusal shows its "msg".

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/LatestRequest.h"
#include "Classes/AppShell/TCChooseRegionViewControllerDelegate.h"
#include "Classes/Personal/TCTeacherModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class TCListViewController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public TCChooseRegionViewControllerDelegate {
public:
    static std::shared_ptr<TCListViewController> create() { return std::make_shared<TCListViewController>(); }
    std::string className() const override { return "TCListViewController"; }

    // Posts "%@rankingList" for the kindergarten (manager, administrator) or teacher id.
    void AddRequestNetwork(int64_t id);
    // The title: the text in a button, with the chooser's arrow for a manager.
    void setNavtitview(const std::string& text);
    // A plain title label.
    void titlelable(const std::string& text);
    void centerBtnClick();

    // The kindergarten chooser's choice.
    void viewControllerWithRegionViewController(TCChooseRegionViewController& chooser, int32_t schoolId,
                                                const std::string& scoolName) override;

    // Table.
    int numberOfRowsInSection(ui::TableView&, int) override { return int(mutabArrList_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 80; }
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

    const std::vector<TCTeacherModel>& mutabArrList() const { return mutabArrList_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
    std::shared_ptr<ui::Label> centerLab() const { return centerLab_.lock(); }
    std::shared_ptr<ui::Button> centerBtn() const { return centerBtn_.lock(); }

protected:
    void viewDidLoad() override;

private:
    void addTableView();
    void showReply(LatestRequest::Ticket request, const nlohmann::json& reply);
    void showRanking(LatestRequest::Ticket request, const nlohmann::json& reply);
    // The latest request was refused or failed: the title names the rows shown again.
    void keepShownRanking();

    std::vector<TCTeacherModel> mutabArrList_;
    std::shared_ptr<ui::TableView> tableView_;
    // Owned by the navigation item's title view.
    std::weak_ptr<ui::Button> centerBtn_;
    std::weak_ptr<ui::Label> centerLab_;
    std::weak_ptr<ui::ImageView> cenImageV_;
    LatestRequest requests_;
    LatestRequest::Ticket shownRequest_ = 0;  // whose rows are shown; 0 before any good reply
    std::string shownSchoolName_;
};
