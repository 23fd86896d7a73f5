#pragma once
// "个人信息": the signed-in account's data from the user defaults, in a grouped table from
// which every account edit opens; the avatar row opens the photo panel (camera or album)
// and the picked picture is uploaded here. It makes itself the older request object's
// delegate (on loading and before each upload) and answers its avatar, bind and unbind
// reports, though it sends nothing through that object.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/NetWorkDelegate.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Net/FilePart.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class DataManager;

class UserViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::ImagePickerControllerDelegate,
                           public NetWorkDelegate {
public:
    static constexpr int kAvatarTag = 301;
    static constexpr int kPhoneNumberTag = 302;

    static std::shared_ptr<UserViewController> create() { return std::make_shared<UserViewController>(); }
    std::string className() const override { return "UserViewController"; }

    void addPhotoPresentView();
    void showPhotoBgView();
    void hidenPhotoBgView();
    void openCamera();
    void openPics();
    void hideHUD();

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 5 : 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 14; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0.01; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

    // Picker.
    void imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker, const dev::PickedImage& picked) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

    // Older request object: tag 8 (avatar), 40 (external account bound), 41 (unbound).
    void doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) override;
    void doNetWorkFailed(const net::Error& error, const NetWorkRequest& request) override;

    // The picture as the "headPic" part of "%@updateAccountHead": "<aId>.png", or the JPEG it
    // is at that quality when it has no PNG form; no bytes when it has neither.
    static net::FilePart avatarFilePart(const gfx::Image& picture, const std::string& accountId, double jpegQuality);
    // Stores each avatar path of a successful upload's result that is not null.
    static void storeAvatarPaths(const nlohmann::json& result);

    std::shared_ptr<ui::TableView> userTableView() const { return _userTableView; }
    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::View> presentView;
    nlohmann::json dataDic;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void openPicker(ui::ImagePickerController::SourceType source);
    void upload(const gfx::Image& picture);
    static void uploaded(const std::weak_ptr<UserViewController>& weak, const nlohmann::json& reply);
    void becomeNetWorkDelegate();
    void push(const std::shared_ptr<ui::ViewController>& screen);

    DataManager* _dataManager = nullptr;
    std::shared_ptr<ui::TableView> _userTableView;
    bool uploading_ = false;
};
