/*
 * Builds the upload screen and drives it. viewDidLoad lays out two date buttons, a picture area
 * that opens an album-or-camera sheet, a date panel parked below the view, and an upload bar
 * button. Pressing a date button raises the panel and disables the other button. Confirming writes
 * the wheel's day into whichever button is still enabled; cancelling, or pressing the same button
 * again, lowers the panel and re-enables both. The picture lands in imagesAll through
 * displayImages, and rightBtnClick checks both titles and the picture before posting a multipart
 * form, whose answer or failure clears uploading_ and the spinner.
 */
#include "Classes/Notice/TCAddRecipeViewController.h"

#include <cstdlib>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/GWLPhotoLibrayController.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Settings.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/JsonReply.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {

// Duration of every panel move, shared by raisePanel and lowerPanel.
constexpr double kPanelSeconds = 0.5;
const gfx::Color kButtonGrey = gfx::Color::rgb255(210, 210, 210);

// The height of the screen's view: it starts below the navigation bar.
double viewHeight() { return ui::Screen::size().height - ui::Screen::statusBarHeight - ui::Screen::navigationBarHeight; }

}  // namespace

std::shared_ptr<TCAddRecipeViewController> TCAddRecipeViewController::create(const std::string& classID,
                                                                             const std::optional<std::string>& schoolId) {
    // The screen is built with make_shared; dateButton and showImagePickerWithCamare call
    // shared_from_this, which needs such an owner.
    auto screen = std::make_shared<TCAddRecipeViewController>();
    screen->classID = classID;
    screen->school_id = schoolId;
    // Keeps the view from running under the bars; viewHeight's subtraction of both bar heights
    // depends on this.
    screen->extendsUnderBars = false;
    return screen;
}

void TCAddRecipeViewController::viewDidLoad() {
    const double W = ui::Screen::size().width;
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("上传食谱"));

    auto hint = ui::Label::create({0, 30, W, 20});
    hint->setText("⏰请选择食谱时间");
    hint->setFont(gfx::Font::system(18));
    hint->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(hint);

    // Each date button is 180 wide and centred at x = W/2 - 90; the divider and the second button
    // each sit 10 points below the item above them.
    btn1 = dateButton({W / 2 - 90, hint->frame().maxY() + 10, 180, 40}, kStartTag, "请选择开始时间", Labl1);
    auto divider = ui::View::create({W / 2 - 25, btn1->frame().maxY() + 10, 50, 1});
    divider->setBackgroundColor(kButtonGrey);
    view()->addSubview(divider);
    btn2 = dateButton({W / 2 - 90, divider->frame().maxY() + 10, 180, 40}, kEndTag, "请选择截止时间", Labl2);

    const double pictureWidth = W - 40;
    // The picture area is 4:3: for W = 375 it is 335 wide and 251.25 tall.
    image1 = ui::ImageView::create({20, btn2->frame().maxY() + 10, pictureWidth, 0.75 * pictureWidth});
    image1->setBackgroundColor(kButtonGrey);
    image1->setContentMode(ui::ContentMode::ScaleAspectFit);
    image1->setUserInteractionEnabled(true);
    auto tap = ui::TapGestureRecognizer::create();
    // The action holds only a weak pointer, so the recognizer owned by image1 does not hold the
    // screen.
    tap->addAction([weak = weakSelf<TCAddRecipeViewController>()](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->Btnclick();
    });
    image1->addGestureRecognizer(tap);
    // Centres the hint vertically: the picture's middle is at 0.375 * pictureWidth and the
    // 30-point label starts 20 above it, at 105.625 for W = 375.
    titleLab = ui::Label::create({0, 0.375 * pictureWidth - 20, pictureWidth, 30});
    titleLab->setText("+点击此处添加相片");
    titleLab->setFont(gfx::Font::system(18));
    titleLab->setTextAlignment(ui::TextAlignment::Center);
    // Ignores touches so a tap on the hint still reaches image1's recognizer.
    titleLab->setUserInteractionEnabled(false);
    image1->addSubview(titleLab);
    view()->addSubview(image1);

    // The panel starts with its top at the view's bottom edge, out of sight until raisePanel moves
    // it up.
    pickV = RecipeDatePanel::create(W, viewHeight());
    pickV->onCancel = [weak = weakSelf<TCAddRecipeViewController>()] {
        if (auto self = weak.lock()) self->cancelbtnClick();
    };
    pickV->onConfirm = [weak = weakSelf<TCAddRecipeViewController>()] {
        if (auto self = weak.lock()) self->determinebtnClick();
    };
    view()->addSubview(pickV);

    auto upload = ui::Button::create({0, 0, 50, 40});
    upload->setTitle("上传");
    upload->setTitleColor(gfx::Color::whiteColor());
    upload->addAction(
        [weak = weakSelf<TCAddRecipeViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->rightBtnClick();
        },
        ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(upload));
}

std::shared_ptr<ui::Button> TCAddRecipeViewController::dateButton(const gfx::Rect& frame, int tag, const std::string& hint,
                                                                  std::shared_ptr<ui::Label>& hintLabel) {
    auto button = ui::Button::create(frame);
    button->setTag(tag);
    button->setCornerRadius(6);
    button->setClipsToBounds(true);
    button->setBackgroundColor(kButtonGrey);
    button->setTitleColor(gfx::Color::black());
    button->titleLabel()->setFont(gfx::Font::system(18));
    // The hint fills the button and ignores touches, so the button still receives them;
    // determinebtnClick empties it once a date becomes the title, and rightBtnClick checks the
    // title, not this label.
    hintLabel = ui::Label::create({0, 0, frame.width(), frame.height()});
    hintLabel->setText(hint);
    hintLabel->setTextAlignment(ui::TextAlignment::Center);
    hintLabel->setUserInteractionEnabled(false);
    button->addSubview(hintLabel);
    button->addTarget(std::static_pointer_cast<TCAddRecipeViewController>(shared_from_this()),
                      &TCAddRecipeViewController::selectDataBtnClick, ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);
    return button;
}

// ---- dates

void TCAddRecipeViewController::selectDataBtnClick(ui::Button& button) {
    // While one date is chosen the other button waits.
    (button.tag() == kStartTag ? btn2 : btn1)->setEnabled(false);
    // A first press selects the button and raises the panel; a second press on the same button
    // deselects it, lowers the panel and re-enables both buttons.
    button.setSelected(!button.isSelected());
    if (button.isSelected()) {
        raisePanel();
    } else {
        lowerPanel();
        btn1->setEnabled(true);
        btn2->setEnabled(true);
    }
}

void TCAddRecipeViewController::determinebtnClick() {
    btn1->setSelected(false);
    btn2->setSelected(false);
    dateString = pickV->chosenDay();
    // The target follows from selectDataBtnClick, which disabled the button not pressed: an
    // enabled btn1 means the start date is being chosen, a disabled one means the end date.
    if (btn1->isEnabled()) {
        btn1->setTitle(dateString);
        Labl1->setText("");
    } else {
        btn2->setTitle(dateString);
        Labl2->setText("");
    }
    lowerPanel();
    btn1->setEnabled(true);
    btn2->setEnabled(true);
}

void TCAddRecipeViewController::cancelbtnClick() {
    btn1->setSelected(false);
    btn2->setSelected(false);
    lowerPanel();
    btn1->setEnabled(true);
    btn2->setEnabled(true);
}

// Brought to the front so later subviews cannot cover it; the raised top is kHeight above the view
// bottom, so the lower edge meets it (603 - 284 = 319 for a 603-point view).
void TCAddRecipeViewController::raisePanel() {
    view()->bringSubviewToFront(pickV);
    pickV->moveTop(viewHeight() - RecipeDatePanel::kHeight, kPanelSeconds);
}

void TCAddRecipeViewController::lowerPanel() { pickV->moveTop(viewHeight(), kPanelSeconds); }

// ---- the picture

void TCAddRecipeViewController::Btnclick() {
    // Systems from 8 on name the camera "照相机", older ones "相机".
    const bool modern = std::atof(ui::Application::shared().systemVersion().c_str()) >= 8.0;
    // Buttons 0 and 1 are the album and the camera, the indexes actionSheetClickedButtonAtIndex
    // tests.
    auto sheet = ui::ActionSheet::create("", "取消", "", {"相册", modern ? "照相机" : "相机"});
    sheet->setDelegate(weakSelf<TCAddRecipeViewController>());
    sheet->showInView(view());
}

void TCAddRecipeViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    // Cancel is tested first so its index is never taken for the album or the camera.
    if (index == sheet.cancelButtonIndex()) return;
    if (index == 0) openAlbum();
    if (index == 1) showImagePickerWithCamare();
}

void TCAddRecipeViewController::openAlbum() {
    auto picker = GWLPhotoLibrayController::photoLibrayControllerWithBlock(
        [weak = weakSelf<TCAddRecipeViewController>()](const std::vector<gfx::Image>& images) {
            if (auto self = weak.lock()) self->displayImages(images);
        });
    // A single picture is allowed; the view and the upload use only the front of the list.
    picker->setMaxCount(1);
    picker->setMultiAlbumSelect(true);
    presentViewController(picker, true);
}

void TCAddRecipeViewController::showImagePickerWithCamare() {
    // Without a camera the choice does nothing and shows nothing.
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera)) return;
    auto camera = ui::ImagePickerController::create();
    camera->sourceType = ui::ImagePickerController::SourceType::Camera;
    camera->allowsEditing = true;
    camera->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(
        std::static_pointer_cast<TCAddRecipeViewController>(shared_from_this())));
    presentViewController(camera, true);
}

void TCAddRecipeViewController::imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker,
                                                                      const dev::PickedImage& picked) {
    // allowsEditing is on, so the edited crop is preferred; the original is used when no edited
    // image comes back.
    const gfx::Image taken = picked.editedImage.isNull() ? picked.originalImage : picked.editedImage;
    // The picture is shown only after the picker is dismissed, through a weak pointer in case the
    // screen is gone by then.
    picker.dismissViewController(true, [weak = weakSelf<TCAddRecipeViewController>(), taken] {
        if (auto self = weak.lock()) self->displayImages({taken});
    });
}

void TCAddRecipeViewController::displayImages(const std::vector<gfx::Image>& images) {
    if (images.empty() || images.front().isNull()) return;
    imagesAll = images;
    image1->setImage(images.front());
    titleLab->setText("");
}

// ---- upload

void TCAddRecipeViewController::rightBtnClick() {
    // uploading_ blocks a second post while one is out; only finishUploading clears it.
    if (uploading_) return;
    // A title exists only after a confirmed date, so an empty Normal title means that date was
    // never chosen.
    if (btn1->titleForState(ui::ControlState::Normal).empty()) {
        alertViewWithTitle("请选择开始时间");
        return;
    }
    if (btn2->titleForState(ui::ControlState::Normal).empty()) {
        alertViewWithTitle("请选择截止时间");
        return;
    }
    if (!imagesAll || imagesAll->empty()) {
        alertViewWithTitle("请选择图片");
        return;
    }
    auto& defaults = fnd::UserDefaults::standard();
    // aId is read as a stored object and turned into text, so number and text both work; the same
    // text also names the uploaded file.
    const std::string accountId = fnd::json::text(defaults.objectForKey("aId"));
    net::FormFields form{{"accountId", accountId},
                         {"accountToken", defaults.stringForKey("aToken")},
                         {"schoolId", school_id.value_or("")},
                         {"start_date", btn1->titleForState(ui::ControlState::Normal)},
                         {"end_date", btn2->titleForState(ui::ControlState::Normal)}};
    const gfx::Image& picture = imagesAll->front();
    // PNG is tried first; if it yields no bytes, the picture goes as JPEG at quality 0.4 with a
    // matching name and type.
    net::FilePart file{"img", accountId + ".png", "image/png", picture.pngData()};
    if (file.bytes.empty()) file = {"img", accountId + ".jpg", "image/jpeg", picture.jpegData(0.4)};

    // Set before the request starts, so a press during the post returns at the first check.
    uploading_ = true;
    ui::ProgressHUD::showHUDAddedTo(view(), true);
    auto weak = weakSelf<TCAddRecipeViewController>();
    net::HttpClient::shared().postMultipart(
        fnd::Settings::recipeServiceURL() + "addRecipe", form, {std::move(file)},
        net::jsonCompletion(
            [weak](const nlohmann::json& reply) {
                if (auto self = weak.lock()) self->uploaded(reply);
            },
            [weak](const net::Error&) {
                if (auto self = weak.lock()) {
                    self->finishUploading();
                    self->alertViewWithTitle("上传失败");
                }
            }));
}

void TCAddRecipeViewController::uploaded(const nlohmann::json& reply) {
    // The guard and the spinner are cleared before any message, whether the server accepted or
    // refused.
    finishUploading();
    if (!TCHttpTool::succeeded(reply)) {
        // A refusal shows the server's msg text and leaves the dates and picture in place for
        // another try.
        alertViewWithTitle(fnd::json::text(reply, "msg"));
        return;
    }
    alertViewWithTitle("上传成功");
    // The delegate is weak and may be gone; the recipe screen uses this call to reload its shown
    // day before this screen is popped.
    if (auto listener = delegate.lock()) listener->backDailYDietVC();
    if (auto nav = navigationController()) nav->popViewController(true);
}

void TCAddRecipeViewController::finishUploading() {
    uploading_ = false;
    ui::ProgressHUD::hideAllHUDsForView(view(), true);
}

void TCAddRecipeViewController::alertViewWithTitle(const std::string& text) {
    // The message goes on the navigation controller's view for two seconds; without a navigation
    // controller nothing is shown.
    if (auto nav = navigationController()) Common::showTextHUD(nav->view(), text, 2);
}
