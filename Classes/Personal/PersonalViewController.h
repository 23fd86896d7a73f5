#pragma once
// "更多", the personal centre: the root of the fourth tab. A header with the avatar, nickname
// and public ID; the reward points beside the way into the monthly ranking; the rows the
// account's role allows (its kindergartens or its classes, the administrators, the
// notification settings, feedback); the logout, which tells the server and ends the sign-in
// on the device. Each appearance asks "%@getAccountInfo" for the points and the role, except
// the one right after the daily tasks' communication row; the rows follow that reply, not
// the sign-in keys. The class also carries an avatar panel (camera or album, then an upload)
// that no control opens: the avatar is changed on the personal information.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Personal/BeansModel.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class DataManager;

class PersonalViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::AlertViewDelegate,
                               public ui::ImagePickerControllerDelegate {
public:
    static std::shared_ptr<PersonalViewController> create() { return std::make_shared<PersonalViewController>(); }
    std::string className() const override { return "PersonalViewController"; }

    // One row of the role's section: its icon and its name, which also names the screen it opens.
    struct Row {
        std::string icon;
        std::string name;
        bool operator==(const Row&) const = default;
    };
    // The middle section for the role of the last reply (before any: a non-manager's rows).
    std::vector<Row> roleRows() const;

    // Actions.
    void btnClick();         // the avatar: the personal information
    void clickbeanAction();  // the points half: the reward points
    void clickrankAction();  // the ranking half: the monthly ranking
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;  // 0 "是" logs out
    // The path of a file of the documents folder.
    static std::string documentsPath(const std::string& name);

    // The avatar panel, which nothing opens: built hidden, shown and hidden by
    // headerImageChange; a picked picture passes the network gate and is uploaded.
    static constexpr int kAvatarButtonTag = 100;
    void _initPicViews();
    void headerImageChange();
    void openCamera();
    void openPics();
    void canlePics();
    void imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker, const dev::PickedImage& picked) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    std::shared_ptr<ui::ImageView> picView() const { return picView_; }

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override { return ip.section == 0 ? 60 : 44; }
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 120 : 5; }
    double heightForFooterInSection(ui::TableView&, int) override { return 5; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

    // What the last successful "%@getAccountInfo" left.
    const std::optional<BeansModel>& beansModel() const { return beansModel_; }
    const std::string& lable1Text() const { return lable1Text_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initViews();
    void requestAccountInfo();
    void showAccountInfo(const nlohmann::json& reply);
    bool isManager() const;
    // The first row of the role's section opens the kindergartens (else the classes).
    bool opensGardens() const;
    void fillPointsRow(ui::TableViewCell& cell);
    void push(const std::shared_ptr<ui::ViewController>& screen, bool hidesBottomBar = true);
    void openRow(const std::string& name);
    void logout();
    void openPicker(ui::ImagePickerController::SourceType source);
    void uploadAvatar(const gfx::Image& picture);
    void showAvatarReply(const nlohmann::json& reply);

    DataManager* dataManager_ = nullptr;
    std::shared_ptr<ui::TableView> myTableView_;
    std::optional<BeansModel> beansModel_;
    std::string lable1Text_;
    nlohmann::json managerStr_;  // the reply's "isManager" as received, read as an integer
    nlohmann::json typeStr_;     // the reply's "type" as received
    std::string classIdStr_;
    std::shared_ptr<ui::ImageView> picView_;
    bool uploading_ = false;
};
