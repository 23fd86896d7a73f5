/*
 * Runs the personal tab as a three-section grouped table under a header that is built afresh for
 * section 0. The sections are the points row, the role's rows and logout, and they are filled from
 * the sign-in keys in user defaults and from each account-info reply. viewWillAppear posts the
 * request unless a flag key is present. showAccountInfo stores the points model, its display text
 * and the raw isManager and type values. roleRows rebuilds the middle section from these on each
 * call, so the row count, the cells and the taps all read the same fields. Row names double as the
 * keys openRow matches to push a screen. The avatar path runs from openPicker through the picker
 * callbacks to uploadAvatar and showAvatarReply, with uploading_ allowing one upload at a time.
 */
#include "Classes/Personal/PersonalViewController.h"

#include "Classes/Account/UserViewController.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/SignInSession.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Kindergarten/MyGardenViewController.h"
#include "Classes/Kindergarten/setManagerVController.h"
#include "Classes/Personal/BeansViewController.h"
#include "Classes/Personal/FeedbackVController.h"
#include "Classes/Personal/MoreCell.h"
#include "Classes/Personal/SystemSetViewController.h"
#include "Classes/Personal/TCListViewController.h"
#include "Classes/SchoolClass/MyClassVController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/Net/JsonReply.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {

// The tags let fillPointsRow find the points row and its figure again inside a reused cell instead
// of building them twice.
constexpr int kPointsRowTag = 7101;
constexpr int kPointsLabelTag = 7102;
// The mere presence of this key, whatever its value, skips one account request; viewWillAppear
// removes it.
constexpr const char* kCommunicationKey = "TCIsCilckCommunication";
const gfx::Color kPointsGreen = gfx::Color::rgb255(34, 189, 107);

// Gives the grey, 13-point, centred look of the captions under the two halves of the points row.
std::shared_ptr<ui::Label> captionLabel(const gfx::Rect& frame, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(gfx::Font::system(13));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::gray());
    return label;
}

}  // namespace

void PersonalViewController::viewDidLoad() {
    navigationItem().setTitleView(Common::doMyNavigation("我", {70, 30}));
    view()->setBackgroundColor(gfx::Color::rgb255(240, 240, 240));
    // A raw pointer to the shared manager; the account request, the reload flag and the avatar
    // upload all read it.
    dataManager_ = &DataManager::sharedManager();
    initViews();
}

void PersonalViewController::initViews() {
    myTableView_ = ui::TableView::create(ui::Screen::bounds(), ui::TableViewStyle::Grouped);
    myTableView_->setBackgroundColor(gfx::Color::clear());
    // The rows start below the navigation bar and end above the tab bar, as the phone insets
    // a full-screen table.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    myTableView_->setContentInset({barBottom, 0, ui::Screen::tabBarHeight, 0});
    // With the inset set, an offset of minus the bar height puts the first row at the top of the
    // visible area rather than under the bar.
    myTableView_->setContentOffset({0, -barBottom});
    auto self = std::static_pointer_cast<PersonalViewController>(shared_from_this());
    myTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    myTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(myTableView_);
}

void PersonalViewController::viewWillAppear(bool) {
    auto& defaults = fnd::UserDefaults::standard();
    // Coming back from the daily tasks' communication row: this appearance asks nothing.
    if (defaults.hasKey(kCommunicationKey)) {
        // Removing and synchronizing makes the skip last one appearance only; the next appearance
        // asks again.
        defaults.removeObjectForKey(kCommunicationKey);
        defaults.synchronize();
        return;
    }
    requestAccountInfo();
    // The flag is cleared after one reload, so when it is set it costs one extra reload on the
    // next appearance.
    if (dataManager_->receiveReload) {
        myTableView_->reloadData();
        dataManager_->receiveReload = false;
    }
}

void PersonalViewController::requestAccountInfo() {
    auto& defaults = fnd::UserDefaults::standard();
    TCHttpTool::POST(dataManager_->hostURL + "getAccountInfo",
                     {{"accountId", defaults.stringForKey("aId")},
                      {"accountToken", defaults.stringForKey("aToken")},
                      {"clientType", "2"}},
                     [weak = weakSelf<PersonalViewController>()](const nlohmann::json& reply) {
                         if (auto self = weak.lock()) self->showAccountInfo(reply);
                     },
                     [](const net::Error&) { Common::dismissGlobalHUD(); });
}

void PersonalViewController::showAccountInfo(const nlohmann::json& reply) {
    // A refusal leaves beansModel_, the role fields and the rows as they were.
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    const nlohmann::json& result = fnd::json::field(reply, "returnResult");
    beansModel_ = BaseModel::initContentWithDic<BeansModel>(result);
    // The figure's text comes from BeansModel::shown applied to allBeans and is kept, so each
    // refill of the points row reuses it.
    lable1Text_ = BeansModel::shown(beansModel_->allBeans);
    myTableView_->reloadData();

    // typeStr_ and classIdStr_ change only when isManager reads 0. For any other value they keep
    // earlier contents, which roleRows then ignores, because opensGardens is true whenever
    // isManager is nonzero.
    managerStr_ = fnd::json::field(result, "isManager");
    if (fnd::json::integer(managerStr_) == 0) {
        typeStr_ = fnd::json::field(result, "type");
        // Type 2 takes the id from "schoolId" and any other type takes it from "teacherId". For
        // example, type 3 gives the teacherId and the row 我的班级.
        classIdStr_ = fnd::json::text(result, fnd::json::integer(typeStr_) == 2 ? "schoolId" : "teacherId");
    }
    // The table reloads again now that the role fields are set, so the middle section's row count
    // follows this reply.
    myTableView_->reloadData();
}

bool PersonalViewController::isManager() const {
    return fnd::json::integer(managerStr_) == 1;
}

// For example, isManager 0 with type 3 gives false (我的班级), while isManager 0 with type 2, or any
// nonzero isManager, gives true (我的园所).
bool PersonalViewController::opensGardens() const {
    return fnd::json::integer(managerStr_) != 0 || fnd::json::integer(typeStr_) != 3;
}

std::vector<PersonalViewController::Row> PersonalViewController::roleRows() const {
    // A manager gets four rows, the only list with 设置管理员; every other role gets three.
    if (isManager())
        return {{"me_garden", "我的园所"}, {"manager", "设置管理员"}, {"me_set", "系统设置"}, {"me_feedback", "意见反馈"}};
    Row first = opensGardens() ? Row{"me_garden", "我的园所"} : Row{"me_class", "我的班级"};
    return {first, {"me_set", "系统设置"}, {"me_feedback", "意见反馈"}};
}

// ---- table

int PersonalViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // Sections 0 and 2 have one row each. Section 1 counts roleRows, built afresh, so it matches
    // what cellForRowAtIndexPath and didSelectRowAtIndexPath read from the same fields.
    return section == 1 ? int(roleRows().size()) : 1;
}

std::shared_ptr<ui::TableViewCell> PersonalViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 ui::IndexPath ip) {
    // All sections share one cell class and identifier, so a cell can come back carrying the
    // points row from section 0; it is cleared or hidden below.
    auto cell = MoreCell::cellWithTableView(table);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (ip.section == 0) {
        // Icon, name and accessory are cleared because a reused cell may have shown a role row or
        // logout.
        cell->imagV->setImage(gfx::Image());
        cell->nameLable->setText("");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        fillPointsRow(*cell);
        return cell;
    }
    // The hidden points row stays in the cell; fillPointsRow shows it again if the cell comes back
    // to section 0.
    if (auto points = cell->contentView()->viewWithTag(kPointsRowTag)) points->setHidden(true);
    // This is the default for section 2; any section other than 0 and 1 shows logout.
    Row row{"replay", "退出用户"};
    if (ip.section == 1) {
        const auto rows = roleRows();
        // An index outside the current rows returns the cell as dequeued, without setting its icon
        // or name.
        if (ip.row < 0 || size_t(ip.row) >= rows.size()) return cell;
        row = rows[size_t(ip.row)];
    }
    cell->imagV->setImage(gfx::Image::named(row.icon));
    cell->nameLable->setText(row.name);
    // Only the role rows show a disclosure indicator; logout has none.
    cell->setAccessoryType(ip.section == 1 ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                           : ui::TableViewCellAccessoryType::None);
    return cell;
}

void PersonalViewController::fillPointsRow(ui::TableViewCell& cell) {
    // The row is built once per cell and found again by its tag; later calls only unhide it and
    // rewrite the figure.
    auto row = cell.contentView()->viewWithTag(kPointsRowTag);
    if (!row) {
        const double width = ui::Screen::size().width;
        row = ui::View::create({{0, 0}, {width, 60}});
        row->setTag(kPointsRowTag);
        auto weak = weakSelf<PersonalViewController>();

        // Two transparent buttons split the 60-point row into halves: the left opens the points
        // screen and the right opens the ranking. On a 320-point screen the figure label spans x
        // 35 to 125, centred at 80, and the rank icon spans 225 to 255, centred at 240.
        auto beans = ui::Button::create({{0, 0}, {width / 2, 60}});
        beans->setBackgroundColor(gfx::Color::clear());
        beans->addAction([weak](ui::Control&) { if (auto self = weak.lock()) self->clickbeanAction(); },
                         ui::ControlEvent::TouchUpInside);
        row->addSubview(beans);
        auto points = ui::Label::create({{width / 4 - 45, 5}, {90, 30}});
        points->setTag(kPointsLabelTag);
        points->setFont(gfx::Font::system(23));
        points->setTextAlignment(ui::TextAlignment::Center);
        points->setTextColor(kPointsGreen);
        points->setBackgroundColor(gfx::Color::whiteColor());
        row->addSubview(points);
        row->addSubview(captionLabel({{width / 4 - 40, 35}, {80, 25}}, "Zorbel豆"));

        auto rank = ui::ImageView::create(gfx::Rect{{width / 2 + width / 4 - 15, 5}, {30, 30}});
        rank->setImage(gfx::Image::named("me_rank"));
        rank->setUserInteractionEnabled(true);
        row->addSubview(rank);
        row->addSubview(captionLabel({{width / 2 + width / 4 - 40, 35}, {80, 25}}, "月排行榜"));
        // The ranking button is added after the rank icon and its caption, so it lies above them.
        auto ranking = ui::Button::create({{width / 2, 0}, {width / 2, 60}});
        ranking->setBackgroundColor(gfx::Color::clear());
        ranking->addAction([weak](ui::Control&) { if (auto self = weak.lock()) self->clickrankAction(); },
                           ui::ControlEvent::TouchUpInside);
        row->addSubview(ranking);
        cell.contentView()->addSubview(row);
    }
    row->setHidden(false);
    // This writes the text kept from the last successful reply; before any reply it is empty.
    if (auto points = std::dynamic_pointer_cast<ui::Label>(row->viewWithTag(kPointsLabelTag)))
        points->setText(lable1Text_);
}

// The header is rebuilt on each call, so the nickname, public ID and avatar follow the current
// user defaults whenever the table asks for it.
std::shared_ptr<ui::View> PersonalViewController::viewForHeaderInSection(ui::TableView& table, int section) {
    if (section != 0) return nullptr;
    auto& defaults = fnd::UserDefaults::standard();
    const double width = table.frame().size.width;
    auto header = ui::View::create({{0, 0}, {width, 120}});
    header->setBackgroundColor(gfx::Color::clear());

    auto background = ui::ImageView::create(gfx::Rect{{0, 0}, {width, 120}});
    background->setImage(gfx::Image::named("personal_BgImage"));
    background->setBackgroundColor(gfx::Color::orange());
    header->addSubview(background);

    auto avatarButton = ui::Button::create({{69, 32}, {72, 72}});
    // The tag lets showAvatarReply find this button through view()->viewWithTag after an upload.
    avatarButton->setTag(kAvatarButtonTag);
    avatarButton->setBackgroundColor(gfx::Color::whiteColor());
    avatarButton->setCornerRadius(34);
    avatarButton->setBorderWidth(1);
    avatarButton->setBorderColor(gfx::Color::clear());
    avatarButton->setClipsToBounds(true);
    avatarButton->addAction(
        [weak = weakSelf<PersonalViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->btnClick();
        },
        ui::ControlEvent::TouchUpInside);
    header->addSubview(avatarButton);

    // The 70-point image sits one point inside the 72-point button, so the button's white edge
    // rings it.
    auto avatar = ui::ImageView::create(gfx::Rect{{70, 33}, {70, 70}});
    avatar->setCornerRadius(34);
    avatar->setBorderWidth(1);
    avatar->setBorderColor(gfx::Color::clear());
    avatar->setClipsToBounds(true);
    // The placeholder 01_179 shows until the picture at the "ahImgLarge" address loads; the weak
    // capture drops the result if the image view is gone.
    net::ImageLoader::shared().setImage(avatar.get(), dataManager_->imageAddress(defaults.stringForKey("ahImgLarge")),
                                        gfx::Image::named("01_179"),
                                        [weak = std::weak_ptr<ui::ImageView>(avatar)](const gfx::Image& image) {
                                            if (auto view = weak.lock()) view->setImage(image);
                                        });
    header->addSubview(avatar);

    const gfx::Rect button = avatarButton->frame();
    // The texts start 10 points right of the button, at x 151; the nickname sits at y 39, which is
    // 7 below the button's top.
    auto nickname = ui::Label::create({{button.maxX() + 10, button.minY() + 7}, {120, 20}});
    nickname->setBackgroundColor(gfx::Color::clear());
    nickname->setText(defaults.stringForKey("aNickname"));
    // The header's labels grow to their text, as far as the header's right edge less a margin.
    Common::widenLabelToText(*nickname, width - 10 - nickname->frame().minX());
    header->addSubview(nickname);

    // The public ID is placed from the nickname's frame as read after the widening, 6 points below
    // it.
    auto publicId = ui::Label::create({{button.maxX() + 10, nickname->frame().maxY() + 6}, {120, 20}});
    publicId->setFont(gfx::Font::system(13));
    publicId->setBackgroundColor(gfx::Color::clear());
    publicId->setText("Zorbel号:" + defaults.stringForKey("aUsername"));
    Common::widenLabelToText(*publicId, width - 10 - publicId->frame().minX());
    header->addSubview(publicId);
    return header;
}

void PersonalViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    if (ip.section == 0) {
        // Section 0 opens the personal information, the same screen as the avatar button.
        push(UserViewController::create());
        return;
    }
    if (ip.section == 1) {
        const auto rows = roleRows();
        // The row is looked up in roleRows again and opened by its name.
        if (ip.row >= 0 && size_t(ip.row) < rows.size()) openRow(rows[size_t(ip.row)].name);
        return;
    }
    // Section 2 asks before logging out; the answer comes back to this controller as the alert's
    // delegate.
    auto alert = ui::AlertView::create("退出登录", "", "是", {"否"});
    alert->setDelegate(weakSelf<PersonalViewController>());
    alert->show();
}

// ---- screens

void PersonalViewController::push(const std::shared_ptr<ui::ViewController>& screen, bool hidesBottomBar) {
    // Each pushed screen hides the tab bar unless the caller passes false. Without a navigation
    // controller nothing is pushed, though the flag is still set.
    screen->hidesBottomBarWhenPushed = hidesBottomBar;
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void PersonalViewController::openRow(const std::string& name) {
    if (name == "我的园所") {
        auto gardens = MyGardenViewController::create();
        // The gardens screen gets isManager as text, taken from the raw reply value.
        gardens->setIsManager(fnd::json::text(managerStr_));
        push(gardens);
    } else if (name == "我的班级") {
        auto classes = MyClassVController::create();
        // classIdStr_ holds the schoolId or the teacherId, as chosen by type in showAccountInfo.
        classes->setUserIdStr(classIdStr_);
        classes->setTypeStr(fnd::json::text(typeStr_));
        push(classes);
    } else if (name == "设置管理员") {
        push(setManagerVController::create());
    } else if (name == "系统设置") {
        push(SystemSetViewController::create());
    } else if (name == "意见反馈") {
        // Feedback is the one screen pushed with the tab bar left visible, which matches the
        // bottom inset FeedbackVController gives its table.
        push(FeedbackVController::create(), false);
    }
}

void PersonalViewController::btnClick() {
    push(UserViewController::create());
}

void PersonalViewController::clickbeanAction() {
    auto beans = BeansViewController::create();
    beans->setBeansModel(beansModel_);
    push(beans);
}

void PersonalViewController::clickrankAction() {
    push(TCListViewController::create());
}

// ---- logout

void PersonalViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // Any other index, 否, only closes the alert.
    if (index == 0) logout();
}

void PersonalViewController::logout() {
    // Tells the server, ends the sign-in on the device and shows the start screen; this
    // screen goes with the old root.
    auto keep = shared_from_this();
    SignOut::logoutForm();
}

std::string PersonalViewController::documentsPath(const std::string& name) {
    return TCHttpTool::documentsPath(name);
}

// ---- the avatar panel (nothing opens it)

void PersonalViewController::_initPicViews() {
    // The panel is built once; later calls return without adding a second one.
    if (picView_) return;
    picView_ = ui::ImageView::create(gfx::Rect{{10, 30}, {300, 200}});
    picView_->setImage(gfx::Image::named("bg_gray"));
    picView_->setUserInteractionEnabled(true);
    picView_->setHidden(true);
    // Each title is paired with a member function. The buttons stack 50 points apart from y 35, at
    // 35, 85 and 135.
    const std::pair<const char*, void (PersonalViewController::*)()> buttons[] = {
        {"拍照", &PersonalViewController::openCamera},
        {"从手机相册选择", &PersonalViewController::openPics},
        {"取消", &PersonalViewController::canlePics}};
    double top = 35;
    for (const auto& [title, action] : buttons) {
        auto button = ui::Button::create({{70, top}, {160, 30}});
        button->setTitle(title);
        button->setTitleColor(gfx::Color::whiteColor());
        button->titleLabel()->setFont(gfx::Font::system(15));
        button->setBackgroundImage(Common::doGetBackgroundImg("but_140x34"));
        button->addAction(
            [weak = weakSelf<PersonalViewController>(), action = action](ui::Control&) {
                // The paired member is called through the locked pointer, so a tap after the
                // controller is gone does nothing.
                if (auto self = weak.lock()) ((*self).*action)();
            },
            ui::ControlEvent::TouchUpInside);
        picView_->addSubview(button);
        top += 50;
    }
    view()->addSubview(picView_);
}

void PersonalViewController::headerImageChange() {
    // This does nothing until _initPicViews has built the panel.
    if (picView_) picView_->setHidden(!picView_->isHidden());
}

void PersonalViewController::canlePics() {
    if (picView_) picView_->setHidden(true);
}

void PersonalViewController::openCamera() {
    // Without a camera the tap is ignored and no message is shown.
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera)) return;
    openPicker(ui::ImagePickerController::SourceType::Camera);
}

void PersonalViewController::openPics() {
    openPicker(ui::ImagePickerController::SourceType::PhotoLibrary);
}

void PersonalViewController::openPicker(ui::ImagePickerController::SourceType source) {
    auto picker = ui::ImagePickerController::create();
    picker->sourceType = source;
    // With editing on, the picker can deliver an edited image, which the finish callback prefers.
    picker->allowsEditing = true;
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(
        std::static_pointer_cast<PersonalViewController>(shared_from_this())));
    presentViewController(picker, true);
}

void PersonalViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

void PersonalViewController::imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker,
                                                                   const dev::PickedImage& picked) {
    // The picture is uploaded only when the network check passes, and an empty edited image falls
    // back to the original. The picker is dismissed either way.
    if (Common::GetNetWorkStateShowHUDWithTitle())
        uploadAvatar(picked.editedImage.isNull() ? picked.originalImage : picked.editedImage);
    picker.dismissViewController(true);
}

void PersonalViewController::uploadAvatar(const gfx::Image& picture) {
    // One upload at a time: the flag is set before posting and cleared by showAvatarReply or by
    // the failure callback.
    if (uploading_) return;
    auto& defaults = fnd::UserDefaults::standard();
    const std::string accountId = defaults.stringForKey("aId");
    // The file part comes from UserViewController's helper, given the picture, the account id and
    // 0.03.
    net::FilePart file = UserViewController::avatarFilePart(picture, accountId, 0.03);
    uploading_ = true;
    net::HttpClient::shared().postMultipart(
        dataManager_->hostURL + "updateAccountHead",
        {{"accountId", accountId}, {"accountToken", defaults.stringForKey("aToken")}, {"clientType", "2"}},
        {std::move(file)},
        SignInSession::guarded(net::jsonCompletion(
            [weak = weakSelf<PersonalViewController>()](const nlohmann::json& reply) {
                Common::dismissGlobalHUD();
                if (auto self = weak.lock()) self->showAvatarReply(reply);
            },
            [weak = weakSelf<PersonalViewController>()](const net::Error&) {
                Common::dismissGlobalHUD();
                if (auto self = weak.lock()) self->uploading_ = false;
            })));
    // The overlay is shown after the post is started, and both callbacks dismiss it.
    Common::showHUDWithTitle("上传中...");
}

void PersonalViewController::showAvatarReply(const nlohmann::json& reply) {
    // The flag is cleared first, so a refusal also allows another upload.
    uploading_ = false;
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    UserViewController::storeAvatarPaths(fnd::json::field(reply, "returnResult"));
    // Reading "ahImgLarge" after storeAvatarPaths gives the address that call leaves in user
    // defaults.
    const std::string large =
        dataManager_->imageAddress(fnd::UserDefaults::standard().stringForKey("ahImgLarge"));
    // The image under that address is removed from the loader before it is loaded again onto the
    // button.
    net::ImageLoader::shared().removeImage(large);
    auto button = std::dynamic_pointer_cast<ui::Button>(view()->viewWithTag(kAvatarButtonTag));
    // Without the header button in view, the new paths stay stored and nothing is redrawn.
    if (!button) return;
    net::ImageLoader::shared().setImage(button.get(), large, gfx::Image::named("01_179"),
                                        [weak = std::weak_ptr<ui::Button>(button)](const gfx::Image& image) {
                                            if (auto target = weak.lock()) target->setBackgroundImage(image);
                                        });
}
