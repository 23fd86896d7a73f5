/*
 * Shows the signed-in user's QR code screen. The header's avatar, nickname and ID come from user
 * defaults. A loading HUD is shown while "getAccountQCode" is requested; either callback removes
 * it. A successful reply stores the account code and builds the code button and caption, then a
 * hidden veil holding the save panel. Tapping the code slides the panel up. The veil's tap or the
 * cancel button slides it back. "保存图片" saves a freshly composed picture to the album, and saving_
 * blocks repeat saves until the album answers.
 */
#include "Classes/Account/MyZabarViewController.h"

#include "Classes/Account/QRImageMaker.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Other/UIImage+Extend.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {

// This is the save panel's height. Its two 50-point buttons sit at 0 and 53, so the panel's colour
// shows in a 3-point gap between them.
constexpr double kPanelHeight = 103;

// Every message here is a Common HUD with no image, shown for one second unless told otherwise.
void toast(const std::string& text, double seconds = 1) { Common::showHUDWithTitle(text, gfx::Image(), 0, seconds); }

}  // namespace

void MyZabarViewController::viewDidLoad() {
    setTitle("我的二维码");
    navigationItem().setTitleView(Common::doMyNavigation("我的二维码"));
    view()->setBackgroundColor(gfx::Color::whiteColor());
    _dataManager = &DataManager::sharedManager();
    // This HUD stays until hideOverlaysOnView runs in either request callback.
    ui::ProgressHUD::showHUDAddedTo(view(), true);
    // The request is sent before the header is built; both read the same stored account values.
    requestCode();
    addHeader();
}

void MyZabarViewController::addHeader() {
    auto& defaults = fnd::UserDefaults::standard();
    auto avatar = ui::ImageView::create({{20, 84}, {60, 60}});
    avatar->setCornerRadius(5);
    avatar->setClipsToBounds(true);
    view()->addSubview(avatar);
    avatarView_ = avatar;
    // The placeholder image shows until the loader's callback sets the fetched one. The callback
    // holds the avatar weakly.
    net::ImageLoader::shared().setImage(avatar.get(), _dataManager->imageAddress(defaults.stringForKey("ahImgLarge")),
                                        gfx::Image::named("01_179"),
                                        [weak = std::weak_ptr<ui::ImageView>(avatar)](const gfx::Image& image) {
                                            if (auto view = weak.lock()) view->setImage(image);
                                        });

    // The text starts 10 points right of the avatar (x 90). The ID label's top is 20 points above
    // the avatar's bottom, so the label ends level with it at y 144.
    const double left = avatar->frame().maxX() + 10;
    auto nickname = ui::Label::create({{left, 94}, {250, 20}});
    nickname->setText(defaults.stringForKey("aNickname"));
    nickname->setFont(gfx::Font::system(15));
    view()->addSubview(nickname);
    auto publicId = ui::Label::create({{left, avatar->frame().maxY() - 20}, {250, 20}});
    publicId->setText(defaults.stringForKey("aUsername"));
    publicId->setFont(gfx::Font::system(13));
    view()->addSubview(publicId);
}

void MyZabarViewController::requestCode() {
    auto& defaults = fnd::UserDefaults::standard();
    TCHttpTool::POST(
        _dataManager->hostURL + "getAccountQCode",
        net::FormFields{{"accountId", defaults.stringForKey("aId")}, {"accountToken", defaults.stringForKey("aToken")}},
        [weak = weakSelf<MyZabarViewController>()](const nlohmann::json& reply) {
            // Both callbacks hold the controller weakly, so a reply that arrives after it is gone
            // is dropped.
            if (auto self = weak.lock()) self->codeAnswered(reply);
        },
        [weak = weakSelf<MyZabarViewController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->hideOverlaysOnView();
            toast("二维码图片加载失败", 2);
        });
}

void MyZabarViewController::hideOverlaysOnView() {
    for (auto& hud : ui::ProgressHUD::allHUDsForView(view())) hud->hide(true);
}

void MyZabarViewController::codeAnswered(const nlohmann::json& reply) {
    // The HUD is removed before the result is checked, so it goes away on a refusal too.
    hideOverlaysOnView();
    if (!TCHttpTool::succeeded(reply)) {
        toast(fnd::json::text(reply, "msg"));
        return;
    }
    // The code must be stored before the views are built, because addNewImage reads it here and
    // again when saving.
    _codeStr = fnd::json::text(fnd::json::field(reply, "returnResult"), "accountUnionCode");
    _initcodeImageView();
}

gfx::Image MyZabarViewController::addNewImage() const {
    return QRImageMaker::picture(QRImageMaker::Kind::Account, _codeStr);
}

void MyZabarViewController::_initcodeImageView() {
    auto self = std::static_pointer_cast<MyZabarViewController>(shared_from_this());
    const double width = ui::Screen::size().width;
    // Removing the previous button lets a second reply rebuild the view without stacking copies.
    if (qcodeImgButton) qcodeImgButton->removeFromSuperview();
    // 10 points below the header's avatar (directly under it the card would touch the avatar).
    qcodeImgButton = ui::Button::create({{(width - 280) / 2, 154}, {300, 300}});
    const gfx::Image picture = addNewImage();
    qcodeImgButton->setImage(picture);
    // The same picture is set for the highlighted state, so a touch does not change what is shown.
    qcodeImgButton->setImage(picture, ui::ControlState::Highlighted);
    qcodeImgButton->addTarget(self, &MyZabarViewController::showQcodeBgView, ui::ControlEvent::TouchUpInside);
    view()->addSubview(qcodeImgButton);

    auto caption = ui::Label::create({{(width - 250) / 2, qcodeImgButton->frame().maxY()}, {250, 20}});
    caption->setText("通过扫描二维码添加好友");
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setFont(gfx::Font::system(15));
    view()->addSubview(caption);

    // The veil is added after the button and caption, so when shown it lies above both.
    addQcodePresentView();
}

void MyZabarViewController::addQcodePresentView() {
    auto self = std::static_pointer_cast<MyZabarViewController>(shared_from_this());
    const gfx::Size screen = ui::Screen::size();
    if (qcodeBgView) qcodeBgView->removeFromSuperview();
    // The veil covers the screen below the navigation bar; the panel waits under its lower edge.
    qcodeBgView = ui::View::create({{0, 64}, {screen.width, screen.height - 64}});
    qcodeBgView->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    qcodeBgView->setHidden(true);
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(self, &MyZabarViewController::hidenQcodeBgView);
    qcodeBgView->addGestureRecognizer(tap);
    view()->addSubview(qcodeBgView);

    // The panel starts at the veil's height, just below its lower edge. With a 667-point screen
    // the veil is 603 tall, so the panel starts at 603.
    presentCodeView = ui::View::create({{0, qcodeBgView->frame().height()}, {screen.width, kPanelHeight}});
    presentCodeView->setBackgroundColor(gfx::Color::rgb255(231, 231, 238));
    qcodeBgView->addSubview(presentCodeView);
    addPanelButton(0, "保存图片")->addTarget(self, &MyZabarViewController::savePic, ui::ControlEvent::TouchUpInside);
    addPanelButton(53, "取消")->addTarget(self, &MyZabarViewController::hidenQcodeBgView,
                                         ui::ControlEvent::TouchUpInside);
}

std::shared_ptr<ui::Button> MyZabarViewController::addPanelButton(double top, const std::string& title) {
    // Buttons take the panel's full width, so presentCodeView must exist before this is called.
    auto button = ui::Button::create({{0, top}, {presentCodeView->frame().width(), 50}});
    button->setBackgroundColor(gfx::Color::rgb255(251, 251, 254));
    button->setTitle(title);
    button->setTitleColor(gfx::Color::black());
    button->titleLabel()->setFont(gfx::Font::named("Arial", 15));
    presentCodeView->addSubview(button);
    return button;
}

void MyZabarViewController::showQcodeBgView() {
    if (!qcodeBgView) return;
    // Unhides the veil and lifts the panel until its bottom meets the veil's bottom: with a
    // 603-point veil, from 603 to 500.
    ui::View::animate(0.5, [this] {
        qcodeBgView->setHidden(false);
        auto frame = presentCodeView->frame();
        frame.origin.y = qcodeBgView->frame().height() - kPanelHeight;
        presentCodeView->setFrame(frame);
    });
}

// Called by the veil's tap, the cancel button and savePic.
void MyZabarViewController::hidenQcodeBgView() {
    if (!qcodeBgView) return;
    ui::View::animate(0.5, [this] {
        auto frame = presentCodeView->frame();
        frame.origin.y = qcodeBgView->frame().height();
        presentCodeView->setFrame(frame);
        qcodeBgView->setHidden(true);
    });
    // After 0.3 seconds the veil is hidden again through a weak reference, so a released veil is
    // left alone.
    fnd::RunLoop::main().after(0.3, [weak = std::weak_ptr<ui::View>(qcodeBgView)] {
        if (auto veil = weak.lock()) veil->setHidden(true);
    });
}

void MyZabarViewController::savePic() {
    // Repeat taps are ignored until the album reports success or failure.
    if (saving_) return;
    saving_ = true;
    hidenQcodeBgView();
    // The picture is composed anew from _codeStr rather than read back from the button.
    const gfx::Image picture = addNewImage();
    UIImage_Extend::savedPhotosAlbum(
        picture,
        [weak = weakSelf<MyZabarViewController>()] {
            if (auto self = weak.lock()) self->saving_ = false;
            // The message appears even when the controller has already gone.
            toast("保存成功");
        },
        [weak = weakSelf<MyZabarViewController>()] {
            if (auto self = weak.lock()) self->saving_ = false;
            toast("保存失败");
        });
}
