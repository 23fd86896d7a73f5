/*
 * Builds the personal-information screen as a grouped table of three sections. Its cells read the
 * account's values from the standard user defaults each time they are drawn, and taps push the
 * matching edit screen. The avatar row instead slides up a dimmed photo panel, built once in
 * viewDidLoad, whose buttons open the camera or the photo library. A picked picture becomes a file
 * part posted to the host's updateAccountHead, and a successful reply stores the new avatar paths
 * and reloads the table. The screen also handles the older request object's finished and failed
 * reports, which viewDidLoad and each upload route to it.
 */
#include "Classes/Account/UserViewController.h"

#include "Classes/Account/BindPhoneViewController.h"
#include "Classes/Account/MyZabarViewController.h"
#include "Classes/Account/NickNameViewController.h"
#include "Classes/Account/PasswordChangeViewController.h"
#include "Classes/Account/UnBindPhoneViewController.h"
#include "Classes/Account/UserNameViewController.h"
#include "Classes/Account/realNameViewController.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/NetWork.h"
#include "Classes/AppShell/SignInSession.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/JsonReply.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {

// Length of both the show and the hide animation of the photo panel.
constexpr double kPanelAnimation = 0.5;

// Makes one full-width row of the photo panel at the given y inside presentView; callers space the
// rows so a thin strip of the panel's darker colour shows between them.
std::shared_ptr<ui::Button> panelButton(double top, double height, const std::string& title) {
    auto button = ui::Button::create({{0, top}, {ui::Screen::size().width, height}});
    button->setBackgroundColor(gfx::Color::rgb255(251, 251, 254));
    button->setTitle(title);
    button->setTitleColor(gfx::Color::black());
    button->titleLabel()->setFont(gfx::Font::named("Arial", 15));
    return button;
}

}  // namespace

void UserViewController::viewDidLoad() {
    const gfx::Size screen = ui::Screen::size();
    view()->setBackgroundColor(gfx::Color::rgb255(240, 240, 240));
    navigationItem().setTitleView(Common::doMyNavigation("个人信息"));
    // viewWillAppear, the cells and the upload all read _dataManager, so it has to be set here
    // before any of them runs.
    _dataManager = &DataManager::sharedManager();
    // Sends the older request object's reports to this screen; upload sets it again before each
    // post.
    becomeNetWorkDelegate();

    // shared_from_this needs the controller to be owned by a shared_ptr, as create() makes it; the
    // cast gives the pointer type the data-source and delegate setters take.
    auto self = std::static_pointer_cast<UserViewController>(shared_from_this());
    _userTableView = ui::TableView::create({{0, 0}, screen}, ui::TableViewStyle::Grouped);
    _userTableView->setBackgroundColor(gfx::Color::clear());
    _userTableView->showsVerticalScrollIndicator = false;
    // The rows start below the navigation bar, as the phone insets a full-screen table.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    _userTableView->setContentInset({barBottom, 0, 0, 0});
    // Starting the offset at minus the inset puts the first row just under the bar rather than
    // behind it.
    _userTableView->setContentOffset({0, -barBottom});
    _userTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    _userTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(_userTableView);

    // Added after the table, so the dimmed backdrop lies above it and covers it when shown.
    addPhotoPresentView();
}

void UserViewController::viewWillAppear(bool) {
    // Reloads only when the shared userChangeReload flag is set, and clears the flag so later
    // appearances do not reload again.
    if (_dataManager->userChangeReload) {
        _userTableView->reloadData();
        _dataManager->userChangeReload = false;
    }
}

// ---- table

std::shared_ptr<ui::TableViewCell> UserViewController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    auto& defaults = fnd::UserDefaults::standard();
    const double width = table.frame().size.width;
    // Each row kind has its own reuse identifier. A reused cell keeps the subviews added to it
    // below, so those are only created when missing. Every cell gets an arrow and no highlight;
    // row 3 may then remove the arrow.
    auto cellFor = [&table](const std::string& identifier, ui::TableViewCellStyle style) {
        auto cell = table.dequeueReusableCellWithIdentifier(identifier);
        if (!cell) cell = ui::TableViewCell::create(style, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    };

    if (ip.section == 0 && ip.row == 0) {
        auto cell = cellFor("Cell0", ui::TableViewCellStyle::Default);
        cell->textLabel()->setText("头像");
        // The avatar is found again by its tag on a reused cell, so it is added once per cell: 60
        // by 60, 100 points from the right edge, inside the 66-point row (width 375 gives x 275).
        auto avatar = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kAvatarTag));
        if (!avatar) {
            avatar = ui::ImageView::create({{width - 100, 3}, {60, 60}});
            avatar->setTag(kAvatarTag);
            avatar->setCornerRadius(5);
            avatar->setClipsToBounds(true);
            avatar->setBackgroundColor(gfx::Color::clear());
            cell->contentView()->addSubview(avatar);
        }
        // The large avatar path from the defaults becomes an address through the data manager, and
        // the placeholder shows until loading ends. The completion holds only a weak pointer, so
        // an image view discarded meanwhile is neither kept alive nor written to.
        net::ImageLoader::shared().setImage(avatar.get(), _dataManager->imageAddress(defaults.stringForKey("ahImgLarge")),
                                            gfx::Image::named("01_179"),
                                            [weak = std::weak_ptr<ui::ImageView>(avatar)](const gfx::Image& image) {
                                                if (auto view = weak.lock()) view->setImage(image);
                                            });
        return cell;
    }
    // Section 0 rows: 0 avatar, 1 nickname, 2 real name, 3 "aUsername", 4 the QR code. Rows 1 and
    // 2 share the "Cell1" layout at the end of this block.
    if (ip.section == 0) {
        if (ip.row == 4) {
            auto cell = cellFor("Cell3", ui::TableViewCellStyle::Value1);
            cell->textLabel()->setText("我的二维码");
            return cell;
        }
        if (ip.row == 3) {
            auto cell = cellFor("Cell2", ui::TableViewCellStyle::Value1);
            cell->textLabel()->setText("Zorbel号");
            cell->detailTextLabel()->setText(defaults.stringForKey("aUsername"));
            // The arrow shows only while "aIsChanged" is 0. This matches didSelectRowAtIndexPath,
            // which opens the edit screen only then; any other value leaves the row without an
            // arrow.
            cell->setAccessoryType(defaults.integerForKey("aIsChanged") == 0
                                       ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                       : ui::TableViewCellAccessoryType::None);
            return cell;
        }
        auto cell = cellFor("Cell1", ui::TableViewCellStyle::Value1);
        const bool nickname = ip.row == 1;
        cell->textLabel()->setText(nickname ? "昵称" : "真实姓名");
        cell->detailTextLabel()->setText(defaults.stringForKey(nickname ? "aNickname" : "aRealname"));
        return cell;
    }
    if (ip.section == 1) {
        auto cell = cellFor("Cell_0", ui::TableViewCellStyle::Value1);
        cell->textLabel()->setText("手机号");
        // The number label is a tagged subview added once per reused cell, 200 points from the
        // right edge. It is hidden when no mobile is stored, so a reused cell never shows an
        // earlier number.
        auto number = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kPhoneNumberTag));
        if (!number) {
            number = ui::Label::create({{width - 200, 12}, {150, 20}});
            number->setTag(kPhoneNumberTag);
            number->setBackgroundColor(gfx::Color::clear());
            cell->contentView()->addSubview(number);
        }
        const std::string mobile = defaults.stringForKey("apMobile");
        number->setText(mobile);
        number->setHidden(mobile.empty());
        // The detail text only states whether "apMobile" holds a number: grey "not bound" when it
        // is empty, orange "bound" otherwise.
        cell->detailTextLabel()->setText(mobile.empty() ? "未绑定" : "已绑定");
        cell->detailTextLabel()->setTextColor(mobile.empty() ? gfx::Color::white(0.5)
                                                             : gfx::Color::rgb255(235, 140, 105));
        return cell;
    }
    // Any other section falls through to here; with three sections of which the last has one row,
    // this is the password row.
    auto cell = cellFor("Cell_3", ui::TableViewCellStyle::Value1);
    cell->textLabel()->setText("修改密码");
    cell->detailTextLabel()->setText("设置");
    return cell;
}

double UserViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    // The 66-point avatar row leaves 3 points above and below its 60-point image; every other row
    // is 44.
    return ip.section == 0 && ip.row == 0 ? 66 : 44;
}

std::shared_ptr<ui::View> UserViewController::viewForHeaderInSection(ui::TableView& table, int) {
    // Each section starts with a clear 14-point gap, matching heightForHeaderInSection.
    auto header = ui::View::create({{0, 0}, {table.frame().size.width, 14}});
    header->setBackgroundColor(gfx::Color::clear());
    return header;
}

void UserViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
    // Does nothing when this screen is not inside a navigation controller.
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void UserViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    auto& defaults = fnd::UserDefaults::standard();
    if (ip.section == 0) {
        switch (ip.row) {
            // The avatar row opens the photo panel instead of pushing a screen.
            case 0: showPhotoBgView(); return;
            case 1: push(NickNameViewController::create()); return;
            case 2: push(realNameViewController::create()); return;
            case 3:
                // Once "aIsChanged" is not 0, the tap does nothing, as the missing arrow shows.
                if (defaults.integerForKey("aIsChanged") == 0) push(UserNameViewController::create());
                return;
            case 4: push(MyZabarViewController::create()); return;
            default: return;
        }
    }
    if (ip.section == 1) {
        // A bound phone opens the unbinding screen, no phone the binding screen.
        if (defaults.stringForKey("apMobile").empty())
            push(UnBindPhoneViewController::create());
        else
            push(BindPhoneViewController::create());
        return;
    }
    auto password = PasswordChangeViewController::create();
    // The password screen is told whether a password exists, which is the opposite of the stored
    // "noPassword" flag.
    password->setIsPassWord(!defaults.boolForKey("noPassword"));
    password->hidesBottomBarWhenPushed = true;
    push(password);
}

// ---- photo panel

void UserViewController::addPhotoPresentView() {
    const gfx::Size screen = ui::Screen::size();
    auto self = std::static_pointer_cast<UserViewController>(shared_from_this());

    // The backdrop covers the whole screen and starts hidden; a tap on it hides the panel the same
    // way the cancel button does.
    bgView = ui::View::create({{0, 0}, screen});
    bgView->setBackgroundColor(gfx::Color::rgb(0, 0, 0, 0.4));
    bgView->setHidden(true);
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(self, &UserViewController::hidenPhotoBgView);
    bgView->addGestureRecognizer(tap);
    view()->addSubview(bgView);

    // The panel is a quarter of the screen high and is a child of the backdrop, so hiding the
    // backdrop hides it too.
    presentView = ui::View::create({{0, screen.height - 64}, {screen.width, screen.height / 4}});
    presentView->setBackgroundColor(gfx::Color::rgb255(231, 231, 238));
    bgView->addSubview(presentView);

    // Three buttons, each a twelfth of the screen less 2 points, with gaps of 1 and 6 points;
    // together they fill the panel exactly. For a height of 800: buttons 64.67 high at y 0, 65.67
    // and 135.33, ending at 200, the panel's height.
    const double buttonHeight = screen.height / 12 - 2;
    auto camera = panelButton(0, buttonHeight, "拍照");
    camera->addTarget(self, &UserViewController::openCamera, ui::ControlEvent::TouchUpInside);
    presentView->addSubview(camera);
    auto album = panelButton(buttonHeight + 1, buttonHeight, "从手机相册选择");
    album->addTarget(self, &UserViewController::openPics, ui::ControlEvent::TouchUpInside);
    presentView->addSubview(album);
    auto cancel = panelButton(2 * buttonHeight + 1 + 5, buttonHeight, "取消");
    cancel->addTarget(self, &UserViewController::hidenPhotoBgView, ui::ControlEvent::TouchUpInside);
    presentView->addSubview(cancel);
}

void UserViewController::showPhotoBgView() {
    const double height = ui::Screen::size().height;
    ui::View::animate(kPanelAnimation, [this, height] {
        bgView->setHidden(false);
        auto frame = presentView->frame();
        // Three quarters of the screen height puts the quarter-high panel right on the bottom edge
        // (800 gives y 600).
        frame.origin.y = height * 3 / 4;
        presentView->setFrame(frame);
    });
}

void UserViewController::hidenPhotoBgView() {
    const double height = ui::Screen::size().height;
    ui::View::animate(kPanelAnimation, [this, height] {
        auto frame = presentView->frame();
        // The panel's top goes to the screen's bottom edge, out of view, and the backdrop is
        // hidden in the same block.
        frame.origin.y = height;
        presentView->setFrame(frame);
        bgView->setHidden(true);
    });
}

void UserViewController::openCamera() {
    // Without a camera the button does nothing and the panel stays open.
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera)) return;
    openPicker(ui::ImagePickerController::SourceType::Camera);
}

void UserViewController::openPics() { openPicker(ui::ImagePickerController::SourceType::PhotoLibrary); }

void UserViewController::openPicker(ui::ImagePickerController::SourceType source) {
    auto picker = ui::ImagePickerController::create();
    picker->sourceType = source;
    // With editing allowed, the finish report can carry an edited picture besides the original.
    // This screen receives both the finish and the cancel report.
    picker->allowsEditing = true;
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(
        std::static_pointer_cast<UserViewController>(shared_from_this())));
    presentViewController(picker, true);
}

void UserViewController::hideHUD() { Common::dismissGlobalHUD(); }

void UserViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    // Cancelling closes the photo panel as well as the picker.
    hidenPhotoBgView();
    picker.dismissViewController(true);
}

void UserViewController::imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker,
                                                               const dev::PickedImage& picked) {
    // The upload runs only when the network check returns true, and prefers the edited picture,
    // falling back to the original. The picker is dismissed either way.
    if (Common::GetNetWorkStateShowHUDWithTitle()) {
        upload(picked.editedImage.isNull() ? picked.originalImage : picked.editedImage);
    }
    picker.dismissViewController(true);
}

// ---- avatar upload

void UserViewController::upload(const gfx::Image& picture) {
    // uploading_ blocks a second upload until the first one's reply or error clears it.
    if (uploading_) return;
    auto& defaults = fnd::UserDefaults::standard();
    const std::string accountId = defaults.stringForKey("aId");
    net::FilePart file = avatarFilePart(picture, accountId, 0.4);
    // A picture with neither a PNG nor a JPEG form shows the failure toast and posts nothing.
    if (file.bytes.empty()) {
        Common::showHUDWithTitle("上传失败", gfx::Image(), 0, 1);
        return;
    }
    net::FormFields form{{"accountId", accountId},
                         {"accountToken", defaults.stringForKey("aToken")},
                         {"clientType", "2"}};
    // Set just before the post; both completions clear the flag through a weak pointer, so a
    // screen closed meanwhile is neither kept alive nor touched.
    becomeNetWorkDelegate();
    uploading_ = true;
    net::HttpClient::shared().postMultipart(
        _dataManager->hostURL + "updateAccountHead", form, {std::move(file)},
        SignInSession::guarded(net::jsonCompletion(
            [weak = weakSelf<UserViewController>()](const nlohmann::json& reply) { uploaded(weak, reply); },
            [weak = weakSelf<UserViewController>()](const net::Error&) {
                // The error path clears the flag, dismisses the progress HUD and shows the failure
                // toast.
                if (auto self = weak.lock()) self->uploading_ = false;
                Common::dismissGlobalHUD();
                Common::showHUDWithTitle("上传失败", gfx::Image(), 0, 1);
            })));
    // The progress HUD and the panel's hiding follow the post call; every completion dismisses the
    // HUD.
    Common::showHUDWithTitle("上传中...");
    hidenPhotoBgView();
}

void UserViewController::uploaded(const std::weak_ptr<UserViewController>& weak, const nlohmann::json& reply) {
    Common::dismissGlobalHUD();
    // The flag is cleared before the reply is judged, so every outcome allows the next upload.
    if (auto self = weak.lock()) self->uploading_ = false;
    // An expired sign-in signs the user out and shows nothing else; any other failure shows the
    // reply's "msg".
    if (TCHttpTool::signInExpired(reply)) {
        SignOut::uploadForm();
        return;
    }
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    storeAvatarPaths(fnd::json::field(reply, "returnResult"));
    // Reloading makes the avatar row load the newly stored large image; it is skipped if the
    // screen is gone.
    if (auto self = weak.lock()) self->_userTableView->reloadData();
}

net::FilePart UserViewController::avatarFilePart(const gfx::Image& picture, const std::string& accountId,
                                               double jpegQuality) {
    // The file is named after the account id, and the PNG form is tried first: account "42" gives
    // "42.png", or "42.jpg" at the quality upload passes (0.4).
    net::FilePart file{"headPic", accountId + ".png", "image/png", picture.pngData()};
    // No PNG of the picture: send it as the JPEG it is.
    if (file.bytes.empty()) file = {"headPic", accountId + ".jpg", "image/jpeg", picture.jpegData(jpegQuality)};
    return file;
}

void UserViewController::storeAvatarPaths(const nlohmann::json& result) {
    auto& defaults = fnd::UserDefaults::standard();
    for (const char* key : {"ahImgLarge", "ahImgNormal", "ahImgSmall"}) {
        const auto& path = fnd::json::field(result, key);
        // Only paths that are present and not null overwrite the stored ones; the others keep
        // their old values. A single synchronize follows all three keys.
        if (!path.is_null()) defaults.setObject(path, key);
    }
    defaults.synchronize();
}

// ---- reports of the older request object

namespace {

// The external accounts ("qq", "wx") of a bind or unbind reply's "thirds".
void storeExternalAccounts(const nlohmann::json& result) {
    auto& defaults = fnd::UserDefaults::standard();
    for (const auto& third : fnd::json::array(result, "thirds")) {
        const std::string type = fnd::json::text(third, "atlType");
        // Each "qq" or "wx" entry stores its open id under "atlOpenId_" plus the type. Other types
        // are skipped, and a repeated type keeps the last entry's id.
        if (type == "qq" || type == "wx") defaults.setString(fnd::json::text(third, "atlOpenId"), "atlOpenId_" + type);
    }
}

}  // namespace

void UserViewController::becomeNetWorkDelegate() {
    // Replaces whatever delegate the shared request object had with this screen.
    _dataManager->netWork->setDelegate(std::static_pointer_cast<NetWorkDelegate>(
        std::static_pointer_cast<UserViewController>(shared_from_this())));
}

void UserViewController::doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) {
    // The HUD is dismissed for every report. Only the avatar, bind and unbind tags go further; any
    // other tag is ignored.
    Common::dismissGlobalHUD();
    if (request.tag != NetWork::kUpdateAccountHead && request.tag != NetWork::kAccountThirdBind &&
        request.tag != NetWork::kThirdUnBind)
        return;
    // An unsuccessful reply shows its "msg" and changes no stored value.
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    const auto& result = fnd::json::field(reply, "returnResult");
    auto& defaults = fnd::UserDefaults::standard();
    switch (request.tag) {
    case NetWork::kUpdateAccountHead: storeAvatarPaths(result); break;
    case NetWork::kAccountThirdBind:
        storeExternalAccounts(result);
        defaults.synchronize();
        Common::showHUDWithTitle("绑定成功", gfx::Image(), 0, 1);
        break;
    case NetWork::kThirdUnBind:
        // Both stored open ids are cleared before those still listed in "thirds" are stored again,
        // so an unlisted type loses its id. The third-party sign-in keys are then removed and
        // "is_Login" is set false.
        defaults.removeObjectForKey("atlOpenId_qq");
        defaults.removeObjectForKey("atlOpenId_wx");
        storeExternalAccounts(result);
        for (const char* key : {"isLogin_openId", "isLogin_nickname", "isLogin_type"}) defaults.removeObjectForKey(key);
        defaults.setBool(false, "isLogin_third");
        defaults.setBool(false, "is_Login");
        defaults.synchronize();
        Common::showHUDWithTitle("解绑成功", gfx::Image(), 0, 1);
        break;
    }
    // Every successful handled report reloads the table so the rows show the new defaults.
    _userTableView->reloadData();
}

// A failed request only dismisses the HUD; no message is shown.
void UserViewController::doNetWorkFailed(const net::Error&, const NetWorkRequest&) { Common::dismissGlobalHUD(); }
