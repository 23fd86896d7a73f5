/*
 * Shows one pupil's details and lets the photo be replaced. _initViews stacks the views top to
 * bottom: the photo button, the icon rows, the bound-account list, a separator, and the QR button
 * with its caption. Each later view's position is taken from the frames above it, so the order of
 * creation matters. Two hidden sheets, each on a veil, are built once and slid in and out: one
 * opens the camera or album and uploads the picked image, the other saves the QR picture. Btnclick
 * swaps the account list between three rows and all rows, and moves the separator and QR picture
 * to follow.
 */
#include "Classes/SchoolClass/RosterInfoViewController.h"

#include <algorithm>

#include "Classes/Account/QRImageMaker.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/SignInSession.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Other/UIImage+Extend.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/Net/JsonReply.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {

// Photo geometry; the account list starts 12 points right of the photo, at x = 147.
constexpr double kPhotoLeft = 15, kPhotoTop = 80, kPhotoSide = 120;
constexpr double kListLeft = kPhotoLeft + kPhotoSide + 12;
constexpr double kListWidth = 150;
constexpr double kRowStep = 21;

const gfx::Color kPanelColor = gfx::Color::rgb255(231, 231, 238);
const gfx::Color kPanelButtonColor = gfx::Color::rgb255(251, 251, 254);

double bottomOf(const ui::View& view) { return view.frame().origin.y + view.frame().size.height; }

// A full-width sheet row with a near-white background and a black 15-point Arial title.
std::shared_ptr<ui::Button> sheetButton(const gfx::Rect& frame, const std::string& title) {
    auto button = ui::Button::create(frame);
    button->setBackgroundColor(kPanelButtonColor);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::black());
    button->titleLabel()->setFont(gfx::Font::named("Arial", 15));
    return button;
}

// A black veil at 40 % over the screen that closes its sheet when tapped.
std::shared_ptr<ui::View> makeVeil(std::function<void()> close) {
    const gfx::Size screen = ui::Screen::size();
    auto veil = ui::View::create({{0, 0}, screen});
    veil->setBackgroundColor(gfx::Color::rgb(0, 0, 0, 0.4));
    // The veil starts hidden; the show methods reveal it.
    veil->setHidden(true);
    auto tap = ui::TapGestureRecognizer::create();
    // The close action is moved into the gesture's action, so it lives as long as the veil does.
    tap->addAction([close = std::move(close)](ui::GestureRecognizer&) { close(); });
    veil->addGestureRecognizer(tap);
    return veil;
}

}  // namespace

// _initViews runs before the sheets are added, so the veils, added last, lie above every other
// view of the page.
void RosterInfoViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation(model_.stuName));
    _initViews();
    addPhotoPresentView();
    addQcodePresentView();
}

void RosterInfoViewController::_initViews() {
    auto self = weakSelf<RosterInfoViewController>().lock();
    auto& root = *view();

    auto photo = ui::Button::create({{kPhotoLeft, kPhotoTop}, {kPhotoSide, kPhotoSide}});
    photo->setCornerRadius(kPhotoSide / 2);
    photo->setClipsToBounds(true);
    photo->setTag(kHeaderButtonTag);
    // The placeholder shows until the photo arrives. The callback holds the button weakly, so a
    // page that has closed drops the image.
    net::ImageLoader::shared().setImage(photo.get(), DataManager::sharedManager().imageAddress(model_.shImgNormal),
                                        gfx::Image::named("01_179"), [weak = std::weak_ptr(photo)](const gfx::Image& image) {
                                            if (auto button = weak.lock()) button->setBackgroundImage(image);
                                        });
    photo->addTarget(self, &RosterInfoViewController::showPhotoBgView, ui::ControlEvent::TouchUpInside);
    root.addSubview(photo);
    headerButton_ = photo;

    const double iconLeft = kPhotoLeft + kPhotoSide + 10;
    // Icons sit at 15 + 120 + 10 = 145, and text starts after the 15-point icon and an 8-point
    // gap, at 168.
    const double textLeft = iconLeft + 15 + 8;
    auto addIcon = [&](const std::string& name, double y) {
        auto icon = ui::ImageView::create(gfx::Image::named(name));
        icon->setFrame({{iconLeft, y}, {15, 15}});
        root.addSubview(icon);
    };
    auto addText = [&](const std::string& text, double y, double size) {
        auto label = ui::Label::create({{textLeft, y}, {0, 0}});
        label->setText(text);
        label->setFont(gfx::Font::system(size));
        label->sizeToFit();
        root.addSubview(label);
        return label;
    };
    // Any sex code other than "sex_01" shows the girl icon. Icons use fixed y values, while each
    // text line is placed 8 points below the bottom of the label before it.
    addIcon(model_.stuSex == "sex_01" ? "boy" : "girl", 100);
    auto nickname = addText(model_.stuNickName, 98, 17);
    addIcon("cake_bg_picture", 127);
    auto birthday = addText(model_.stuBirthday, bottomOf(*nickname) + 8, 15);
    addIcon("phone_bg_picture", 154);
    auto phone = addText(model_.stuMainMobile, bottomOf(*birthday) + 8, 15);
    // phoneLabel_ must be set before makeBindList, which places the list 10 points under it;
    // without it the list would sit at y = 0.
    phoneLabel_ = phone;

    // A missing or non-array account list counts as zero accounts.
    const size_t accounts = model_.bindAccountList.is_array() ? model_.bindAccountList.size() : 0;
    // One account gives 25 points and two give 45. Zero accounts, three, and more than three all
    // take 65, and more than three shows only the first three rows.
    const double height = accounts == 1 ? 25 : accounts == 2 ? 45 : 65;
    auto list = makeBindList(std::min<size_t>(accounts, 3), height, accounts == 1);
    root.addSubview(list);
    bindNameBgView_ = list;

    // The separator is at least 20 points under the photo, at y = 220.
    double separatorTop = kPhotoTop + kPhotoSide + 20;
    // The separator stays clear of the names: a second or third one reaches below the photo.
    for (const auto& row : list->subviews())
        separatorTop = std::max(separatorTop, list->frame().origin.y + bottomOf(*row) + 5);
    // With more than three accounts, the "..." button goes 3 points under the list and the
    // separator moves 5 points under the button, replacing the value found above.
    if (accounts > 3) {
        auto more = ui::Button::create({{kListLeft - 5, bottomOf(*list) + 3}, {40, 25}});
        more->setTitle("...");
        more->setTitleColor(gfx::Color::black());
        more->addTarget(self, &RosterInfoViewController::Btnclick, ui::ControlEvent::TouchUpInside);
        root.addSubview(more);
        btnClick_ = more;
        separatorTop = bottomOf(*more) + 5;
    }
    auto line = ui::View::create({{0, separatorTop}, {ui::Screen::size().width, 1}});
    line->setBackgroundColor(gfx::Color::rgb255(220, 220, 220));
    root.addSubview(line);
    lineView_ = line;

    const double width = ui::Screen::size().width;
    // The QR button is 240 wide, centred, 10 points under the separator.
    auto qr = ui::Button::create({{(width - 240) / 2, bottomOf(*line) + 10}, {240, 260}});
    qr->setBackgroundColor(gfx::Color::clear());
    // The picture is drawn as large as "sheep"; the button shows it shrunk to its width.
    gfx::Image picture = addNewImage();
    // Scaling keeps the aspect ratio: a 480 × 600 picture becomes 240 × 300. A picture 240 wide or
    // narrower is used as it is.
    if (!picture.isNull() && picture.size().width > 240)
        picture = picture.scaledTo({240, picture.size().height * 240 / picture.size().width});
    // The same image in the highlighted state keeps the picture unchanged while pressed.
    qr->setImage(picture, ui::ControlState::Normal);
    qr->setImage(picture, ui::ControlState::Highlighted);
    qr->addTarget(self, &RosterInfoViewController::showQcodeBgView, ui::ControlEvent::TouchUpInside);
    root.addSubview(qr);
    qcodeImgButton_ = qr;

    // The 250-point caption sits directly under the QR button; placeQrPicture keeps it there.
    auto caption = ui::Label::create({{(width - 250) / 2, bottomOf(*qr)}, {250, 20}});
    caption->setText("通过扫描二维码添加好友");
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setFont(gfx::Font::system(15));
    caption->setBackgroundColor(gfx::Color::clear());
    root.addSubview(caption);
    textLabel_ = caption;
}

// Row i sits at y = 21 i + 1, so three rows sit at 1, 22 and 43, and the third ends at 63 inside a
// 65-point list. The one-row layout puts its row at y = 3 in a 25-point list. The loop also stops
// at the size of the account list, so asking for more rows than there are accounts gives only the
// accounts there are.
std::shared_ptr<ui::View> RosterInfoViewController::makeBindList(size_t rows, double height, bool oneRowLayout) const {
    const auto phone = phoneLabel_.lock();
    // Without the phone label, the list is placed at the top of the view.
    const double top = phone ? bottomOf(*phone) + 10 : 0;
    auto list = ui::View::create({{kListLeft, top}, {kListWidth, height}});
    for (size_t i = 0; i < rows && i < model_.bindAccountList.size(); ++i) {
        const double y = oneRowLayout ? 3 : kRowStep * static_cast<double>(i) + 1;
        auto arrow = ui::ImageView::create(gfx::Image::named("markArrow"));
        arrow->setFrame({{0, y}, {20, 20}});
        list->addSubview(arrow);
        auto name = ui::Label::create({{20, y}, {120, 20}});
        name->setText(fnd::json::text(model_.bindAccountList[i], "aNickname"));
        name->setTextColor(gfx::Color::white(200.0 / 255));
        name->setFont(gfx::Font::system(12));
        list->addSubview(name);
    }
    return list;
}

// Prefers the expanded list, then the collapsed one built by Btnclick, then the first list from
// _initViews, taking the first that is still alive.
std::shared_ptr<ui::View> RosterInfoViewController::bindList() const {
    if (auto list = bindNameBgView1_.lock()) return list;
    if (auto list = bindNameBgView2_.lock()) return list;
    return bindNameBgView_.lock();
}

// The selected state tracks whether the full list is shown. Selecting removes the first list and
// any collapsed one, and builds a list of every account, 21 points a row plus 1, so five accounts
// give 106. Deselecting removes the full list and builds a three-row, 65-point list. The button,
// the separator and the QR picture are then moved in that order, each placed under the one before.
void RosterInfoViewController::Btnclick(ui::Button& button) {
    button.setSelected(!button.isSelected());
    const size_t accounts = model_.bindAccountList.size();
    std::shared_ptr<ui::View> list;
    if (button.isSelected()) {
        if (auto old = bindNameBgView_.lock()) old->removeFromSuperview();
        if (auto old = bindNameBgView2_.lock()) old->removeFromSuperview();
        list = makeBindList(accounts, kRowStep * static_cast<double>(accounts) + 1, false);
        bindNameBgView1_ = list;
    } else {
        if (auto old = bindNameBgView1_.lock()) old->removeFromSuperview();
        list = makeBindList(3, 65, false);
        bindNameBgView2_ = list;
    }
    view()->addSubview(list);
    // The button moves to x = 147, the list's left, rather than the 142 it was created at.
    button.setFrame({{kListLeft, bottomOf(*list) + 3}, button.frame().size});
    auto line = lineView_.lock();
    // Without the separator, nothing below it is moved.
    if (!line) return;
    line->setFrame({{0, bottomOf(button) + 5}, line->frame().size});
    placeQrPicture(bottomOf(*line) + 5);
}

// Only the vertical position changes, and the caption follows directly under the QR button.
void RosterInfoViewController::placeQrPicture(double top) {
    auto qr = qcodeImgButton_.lock();
    if (!qr) return;
    qr->setFrame({{qr->frame().origin.x, top}, qr->frame().size});
    if (auto caption = textLabel_.lock()) caption->setFrame({{caption->frame().origin.x, bottomOf(*qr)}, caption->frame().size});
}

gfx::Image RosterInfoViewController::addNewImage() const {
    // The picture is built anew at each call, both for the page and for saving.
    return QRImageMaker::picture(QRImageMaker::Kind::Pupil, model_.stuUnionCode);
}

// The photo sheet.

void RosterInfoViewController::addPhotoPresentView() {
    // The sheet is a quarter of the screen high, with rows screen height / 12 - 2 high. On an
    // 800-point screen the rows are about 64.7 points high, at y = 0, 65.7 and 135.3; the cancel
    // row ends at 200.
    const gfx::Size screen = ui::Screen::size();
    photoBgView_ = makeVeil([weak = weakSelf<RosterInfoViewController>()] {
        if (auto self = weak.lock()) self->hidenPhotoBgView();
    });
    // The sheet starts 64 points above the screen's bottom inside the hidden veil; showPhotoBgView
    // raises it to a quarter of the screen above the bottom.
    presentView_ = ui::View::create({{0, screen.height - 64}, {screen.width, screen.height / 4}});
    presentView_->setBackgroundColor(kPanelColor);
    const double buttonHeight = screen.height / 12 - 2;
    auto self = weakSelf<RosterInfoViewController>().lock();
    auto camera = sheetButton({{0, 0}, {screen.width, buttonHeight}}, "拍照");
    camera->addTarget(self, &RosterInfoViewController::openCamera, ui::ControlEvent::TouchUpInside);
    auto album = sheetButton({{0, buttonHeight + 1}, {screen.width, buttonHeight}}, "从手机相册选择");
    album->addTarget(self, &RosterInfoViewController::openPics, ui::ControlEvent::TouchUpInside);
    auto cancel = sheetButton({{0, 2 * buttonHeight + 6}, {screen.width, buttonHeight}}, "取消");
    cancel->addTarget(self, &RosterInfoViewController::hidenPhotoBgView, ui::ControlEvent::TouchUpInside);
    presentView_->addSubview(camera);
    presentView_->addSubview(album);
    presentView_->addSubview(cancel);
    // The sheet is a child of the veil, so hiding the veil hides the sheet too.
    photoBgView_->addSubview(presentView_);
    view()->addSubview(photoBgView_);
}

void RosterInfoViewController::showPhotoBgView() {
    const gfx::Size screen = ui::Screen::size();
    // The veil appears and the sheet rises in one 0.5-second animation, ending with the sheet's
    // bottom on the screen's bottom edge.
    ui::View::animate(0.5, [&] {
        photoBgView_->setHidden(false);
        presentView_->setFrame({{0, screen.height - screen.height / 4}, presentView_->frame().size});
    });
}

void RosterInfoViewController::hidenPhotoBgView() {
    const gfx::Size screen = ui::Screen::size();
    ui::View::animate(0.5, [&] {
        // The sheet goes just below the screen, from where showPhotoBgView later raises it.
        presentView_->setFrame({{0, screen.height}, presentView_->frame().size});
        photoBgView_->setHidden(true);
    });
}

void RosterInfoViewController::openCamera() {
    // Without a camera, the tap does nothing.
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera)) return;
    auto picker = ui::ImagePickerController::create();
    picker->sourceType = ui::ImagePickerController::SourceType::Camera;
    picker->allowsEditing = true;
    // The picker reports back through a weak reference to this controller.
    picker->setDelegate(weakSelf<RosterInfoViewController>());
    presentViewController(picker, true);
}

void RosterInfoViewController::openPics() {
    auto picker = ui::ImagePickerController::create();
    picker->sourceType = ui::ImagePickerController::SourceType::PhotoLibrary;
    picker->allowsEditing = true;
    picker->setDelegate(weakSelf<RosterInfoViewController>());
    presentViewController(picker, true);
}

void RosterInfoViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    // Cancelling closes the sheet as well as the picker.
    hidenPhotoBgView();
    picker.dismissViewController(true);
}

void RosterInfoViewController::imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker,
                                                                     const dev::PickedImage& picked) {
    // The photo is uploaded only when the network check passes. The edited image is preferred, and
    // the original is used when there is none. The sheet and the picker close either way.
    if (Common::GetNetWorkStateShowHUDWithTitle())
        uploadPhoto(picked.editedImage.isNull() ? picked.originalImage : picked.editedImage);
    hidenPhotoBgView();
    picker.dismissViewController(true);
}

void RosterInfoViewController::uploadPhoto(const gfx::Image& image) {
    // PNG is tried first; when it gives no bytes, JPEG data at quality 0.2 is sent instead.
    std::vector<uint8_t> data = image.pngData();
    if (data.empty()) data = image.jpegData(0.2);
    const std::string studentId = std::to_string(model_.stuId);
    auto& defaults = fnd::UserDefaults::standard();
    // The account id and token come from the stored sign-in values, and the file is named after
    // the pupil's id.
    net::FormFields fields{{"accountId", fnd::json::text(defaults.objectForKey("aId"))},
                           {"accountToken", defaults.stringForKey("aToken")},
                           {"studentId", studentId}};
    std::vector<net::FilePart> files{{"headPic", studentId + ".png", "image/png", std::move(data)}};
    // Both callbacks hold the page weakly; a failure shows its message only while the page still
    // exists.
    net::HttpClient::shared().postMultipart(
        DataManager::sharedManager().hostURL + "updateStudentHead", fields, std::move(files),
        SignInSession::guarded(net::jsonCompletion(
            [weak = weakSelf<RosterInfoViewController>()](const nlohmann::json& reply) {
                if (auto self = weak.lock()) self->showUploadReply(reply);
            },
            [weak = weakSelf<RosterInfoViewController>()](const net::Error&) {
                if (weak.lock()) Common::showHUDWithTitle("修改头像失败", gfx::Image(), 0, 1);
            })));
    // The progress message is shown once the request has started; showUploadReply dismisses it.
    Common::showHUDWithTitle("上传中...");
}

void RosterInfoViewController::showUploadReply(const nlohmann::json& reply) {
    Common::dismissGlobalHUD();
    // This upload does not read "errorCode": any refusal shows its "msg".
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    auto& dataManager = DataManager::sharedManager();
    // The cached picture at the old address is dropped before the new one is loaded, so a request
    // for that address is not answered from the cache.
    net::ImageLoader::shared().removeImage(dataManager.imageAddress(model_.shImgNormal));
    // The photo is found by its tag, 101; when it is gone, nothing more happens.
    auto photo = std::dynamic_pointer_cast<ui::Button>(view()->viewWithTag(kHeaderButtonTag));
    if (!photo) return;
    // The new path is read from "shImgNormal" inside "returnResult".
    const std::string newPath = fnd::json::text(fnd::json::object(reply, "returnResult"), "shImgNormal");
    net::ImageLoader::shared().setImage(photo.get(), dataManager.imageAddress(newPath), gfx::Image::named("01_179"),
                                        [weak = std::weak_ptr(photo)](const gfx::Image& image) {
                                            if (auto button = weak.lock()) button->setBackgroundImage(image);
                                        });
}

// The save sheet.

void RosterInfoViewController::addQcodePresentView() {
    // The sheet is 103 points high, two 50-point rows with a 3-point gap, and starts just below
    // the screen.
    const gfx::Size screen = ui::Screen::size();
    qcodeBgView_ = makeVeil([weak = weakSelf<RosterInfoViewController>()] {
        if (auto self = weak.lock()) self->hidenQcodeBgView();
    });
    presentCodeView_ = ui::View::create({{0, screen.height}, {screen.width, 103}});
    presentCodeView_->setBackgroundColor(kPanelColor);
    auto self = weakSelf<RosterInfoViewController>().lock();
    auto save = sheetButton({{0, 0}, {screen.width, 50}}, "保存图片");
    save->addTarget(self, &RosterInfoViewController::savePic, ui::ControlEvent::TouchUpInside);
    auto cancel = sheetButton({{0, 53}, {screen.width, 50}}, "取消");
    cancel->addTarget(self, &RosterInfoViewController::hidenQcodeBgView, ui::ControlEvent::TouchUpInside);
    presentCodeView_->addSubview(save);
    presentCodeView_->addSubview(cancel);
    qcodeBgView_->addSubview(presentCodeView_);
    view()->addSubview(qcodeBgView_);
}

void RosterInfoViewController::showQcodeBgView() {
    const gfx::Size screen = ui::Screen::size();
    ui::View::animate(0.5, [&] {
        qcodeBgView_->setHidden(false);
        // The sheet is raised so its bottom meets the screen's bottom.
        presentCodeView_->setFrame({{0, screen.height - 103}, presentCodeView_->frame().size});
    });
}

void RosterInfoViewController::hidenQcodeBgView() {
    const gfx::Size screen = ui::Screen::size();
    ui::View::animate(0.5, [&] {
        presentCodeView_->setFrame({{0, screen.height}, presentCodeView_->frame().size});
        qcodeBgView_->setHidden(true);
    });
}

// The sheet is closed first; the picture is then drawn again by addNewImage and handed to the
// album save.
void RosterInfoViewController::savePic() {
    hidenQcodeBgView();
    // The album's answer decides the message; neither touches the screen.
    UIImage_Extend::savedPhotosAlbum(
        addNewImage(), [] { Common::showHUDWithTitle("保存成功", gfx::Image(), 0, 1); },
        [] { Common::showHUDWithTitle("保存失败", gfx::Image(), 0, 1); });
}
