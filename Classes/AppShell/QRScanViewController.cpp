/*
 * Holds the behaviour the QR scanners share. viewDidLoad alerts about camera access and builds a
 * dimmed viewfinder with a scan line stepped by a timer. Camera frames arrive through
 * frameArrived() and photos through the reader opened by doRight(). Both routes end in lookUp(),
 * which asks the subclass for the request, posts it and routes the reply to openCard() or to an
 * error HUD. `liveReadDone_` keeps the camera off after its first read, and `lookingUp_` drops
 * reads while a request is pending.
 */
#include "Classes/AppShell/QRScanViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/NetWork.h"
#include "Classes/AppShell/QRPhotoReaderController.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Device/Camera.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Graphics/QRCode.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {

// The scan line's resting place, inside the 240-point frame image rather than the whole view.
const gfx::Rect kLineTop{{20, 10}, {200, 2}};

}  // namespace

// Stops both the timer and the capture session, so neither keeps running after the screen is gone.
QRScanViewController::~QRScanViewController() {
    stopScanLine();
    if (session_) session_->stopRunning();
}

void QRScanViewController::viewDidLoad() {
    // The alert goes up before the viewfinder is built. An authorized camera shows none.
    CameraValid();
    navigationItem().setTitleView(Common::doMyNavigation("二维码扫描"));
    navigationItem().setRightBarButtonItem(Common::doRightButton(weakSelf<QRScanViewController>().lock()));
    dataManager = &DataManager::sharedManager();
    createCamera();
}

void QRScanViewController::viewWillAppear(bool) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false);
}

void QRScanViewController::viewDidAppear(bool) {
    startScanLine();
    // After a live read the session is never restarted, even when the screen reappears.
    if (session_ && !liveReadDone_) session_->startRunning();
}

void QRScanViewController::viewDidDisappear(bool) {
    // Leaving the screen (a card pushed above it, the photo reader over it, or gone) stops
    // the camera and the scan line; they come back when it is shown again.
    stopScanLine();
    if (session_) session_->stopRunning();
}

// Stays silent when access is granted. An undecided status gets a retry hint, and any other status
// gets directions to the Settings app.
void QRScanViewController::CameraValid() {
    const auto status = dev::Camera::authorizationStatus();
    if (status == dev::AuthorizationStatus::Authorized) return;
    const std::string message = status == dev::AuthorizationStatus::NotDetermined
                                    ? "如果无法正常拍摄，请返回上个页面重新进入"
                                    : "请在iPhone的“设置-隐私-相机”选项中，允许Tovira访问你的相机";
    ui::AlertView::create("", message, "确定")->show();
}

void QRScanViewController::createCamera() {
    const auto size = ui::Screen::size();
    const double W = size.width, H = size.height;
    // The viewfinder is a centred 240 × 240 square from y 104 to 344. The four dim rectangles
    // cover everything around it below the 64-point bar. On a 320-wide screen, left is 40.
    const double left = (W - 240) / 2;
    const gfx::Rect dims[] = {{{0, 64}, {W, 40}},
                              {{0, 104}, {left, 240}},
                              {{left + 240, 104}, {left, 240}},
                              {{0, 344}, {W, H - 344}}};
    for (const auto& rect : dims) {
        auto dim = ui::View::create(rect);
        dim->setBackgroundColor(gfx::Color::black());
        dim->setAlpha(0.5);
        view()->addSubview(dim);
    }
    frameImage_ = ui::ImageView::create({{left, 104}, {240, 240}});
    frameImage_->setImage(gfx::Image::named("ewk.png"));
    view()->addSubview(frameImage_);
    auto hintBack = ui::ImageView::create({{left, 384}, {240, 60}});
    hintBack->setImage(gfx::Image::named("ewkconent"));
    view()->addSubview(hintBack);
    auto hint = ui::Label::create({{left + (240 - 150) / 2, 390}, {150, 50}});
    hint->setText("请将取景框对准二维码手机需联网");
    hint->setNumberOfLines(2);
    hint->setTextAlignment(ui::TextAlignment::Center);
    hint->setFont(gfx::Font::system(14));
    hint->setTextColor(gfx::Color::rgb(0.2, 0.2, 0.2));
    hint->setBackgroundColor(gfx::Color::clear());
    view()->addSubview(hint);

    // The line is a subview of the frame image, so its frame is relative to the square.
    line_ = ui::ImageView::create(kLineTop);
    line_->setImage(gfx::Image::named("line"));
    frameImage_->addSubview(line_);

    // The camera's picture lies beneath everything, and only with access granted now: when
    // access is still to be decided, this visit reads nothing (the first alert says so).
    session_ = dev::CaptureSession::create();
    // Without access granted at this moment, no frame handler is set, so the session delivers
    // nothing to read for the rest of this visit.
    if (dev::Camera::authorizationStatus() == dev::AuthorizationStatus::Authorized) {
        std::weak_ptr<QRScanViewController> weak = weakSelf<QRScanViewController>();
        session_->onFrame = [weak](const gfx::Image& frame) {
            if (auto self = weak.lock()) self->frameArrived(frame);
        };
    }
}

void QRScanViewController::startScanLine() {
    // Guards against a second repeating timer when the screen appears twice without disappearing
    // in between.
    if (timer_) return;
    std::weak_ptr<QRScanViewController> weak = weakSelf<QRScanViewController>();
    timer_ = fnd::Timer::scheduled(kScanLineInterval, true, [weak](fnd::Timer&) {
        if (auto self = weak.lock()) self->animation1();
    });
    // Takes one step at once instead of waiting for the first tick.
    animation1();
}

void QRScanViewController::stopScanLine() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void QRScanViewController::animation1() {
    num_ += upOrdown_ ? -1 : 1;
    line_->setFrame({{20, 10 + 2.0 * num_}, {200, 2}});
    if (upOrdown_ && num_ <= 0) upOrdown_ = false;
    if (!upOrdown_ && num_ >= kScanLineLastStep) upOrdown_ = true;
}

// Frames that arrive after the first read are ignored, even if the session has not stopped yet.
void QRScanViewController::frameArrived(const gfx::Image& frame) {
    if (liveReadDone_) return;
    auto text = gfx::QRCode::decode(frame);
    if (!text) return;
    // The first read stops the camera for good.
    liveReadDone_ = true;
    session_->stopRunning();
    lookUp(*text, ReadKind::Live);
}

// The closure holds both controllers weakly, so it keeps neither alive and does nothing if either
// is gone.
void QRScanViewController::doRight(CustomButton&) {
    auto reader = QRPhotoReaderController::create();
    std::weak_ptr<QRScanViewController> weak = weakSelf<QRScanViewController>();
    std::weak_ptr<QRPhotoReaderController> weakReader = reader;
    reader->onRead = [weak, weakReader](const gfx::Image& photo) {
        auto self = weak.lock();
        auto reader = weakReader.lock();
        if (self && reader) self->photoRead(*reader, photo);
    };
    presentViewController(reader, true);
}

// Resets the scan line to the top, so the timer restarts from step 0 when this screen reappears.
// The photo is decoded again only after the reader has finished dismissing.
void QRScanViewController::photoRead(QRPhotoReaderController& reader, const gfx::Image& photo) {
    num_ = 0;
    upOrdown_ = false;
    line_->setFrame(kLineTop);
    std::weak_ptr<QRScanViewController> weak = weakSelf<QRScanViewController>();
    reader.dismissViewController(true, [weak, photo] {
        auto self = weak.lock();
        if (!self) return;
        if (auto text = gfx::QRCode::decode(photo)) self->lookUp(*text, ReadKind::Photo);
    });
}

// A second read while a request is pending is dropped. No connection, or a text the subclass
// rejects, leaves `lookingUp_` clear so the next read can try.
void QRScanViewController::lookUp(const std::string& text, ReadKind kind) {
    if (lookingUp_) return;  // one lookup at a time
    if (!Common::GetNetWorkStateShowHUDWithTitle()) return;
    std::string endpoint;
    net::FormFields fields;
    if (!lookupRequest(text, endpoint, fields)) return;
    dataManager->netWork->setDelegate(weakSelf<QRScanViewController>());
    lookingUp_ = true;
    std::weak_ptr<QRScanViewController> weak = weakSelf<QRScanViewController>();
    TCHttpTool::POST(
        dataManager->hostURL + endpoint, fields,
        [weak](const nlohmann::json& reply) {
            if (auto self = weak.lock()) self->replyArrived(reply);
        },
        [weak](const net::Error&) {
            if (auto self = weak.lock()) self->requestFailed();
        });
    // A live read always shows the busy HUD. After a photo read, the subclass decides.
    if (kind == ReadKind::Live || showsBusyAfterPhotoRead()) Common::showHUDWithTitle("加载中...");
}

// A success opens the card with "returnResult", or with an empty object when that is absent. Any
// other reply shows "msg" for a second and pops the screen.
void QRScanViewController::replyArrived(const nlohmann::json& reply) {
    lookingUp_ = false;
    Common::dismissGlobalHUD();
    if (TCHttpTool::succeeded(reply)) {
        openCard(reply.contains("returnResult") ? reply["returnResult"] : nlohmann::json::object());
        return;
    }
    Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
    if (auto nav = navigationController()) nav->popViewController(true);
}

// The screen stays open. After a failed live read the camera stays off, so only the photo reader
// can retry.
void QRScanViewController::requestFailed() {
    lookingUp_ = false;
    Common::showHUDWithTitle("获取信息失败", gfx::Image(), 0, 1);
}
