/*
 * Builds and runs the post screen. viewDidLoad makes the send button, the form (title row, content
 * area with the text view and photo grid, range row), a tap that closes the keyboard, and the
 * photo-source sheet. Photos from the camera or the album go through displayImages into
 * imgDataArr; createPicView rebuilds one thumbnail per photo into imgArray, and layoutPhotos
 * places them and moves the rows below. doRight checks the form and posts it once: sending_ and
 * the disabled send button keep further sends out until finishSending runs on the reply or the
 * error. unionCheck_ keeps one repeat guard across every retry from this screen.
 */
#include "Classes/Notice/AddMessageViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/GWLPhotoLibrayController.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/AppShell/SignInSession.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Notice/RangeViewController.h"
#include "Classes/Other/MyMD5.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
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

// The title row's top and height; buildForm and layoutPhotos both place the content area 5 points
// below that row's bottom.
constexpr double kFormTop = 70;
constexpr double kTitleRowHeight = 30;

// A photo as the post carries it: PNG, or JPEG when it has no PNG form.
net::FilePart filePart(const gfx::Image& photo, const std::string& accountId, size_t index) {
    // Parts are named "files0", "files1"… and files "<accountId>_<i>_<i>"; the third photo of
    // account "12" becomes part "files2" with file "12_2_2.png", or "12_2_2.jpg" at JPEG quality
    // 0.4 when the PNG bytes come back empty.
    const std::string i = std::to_string(index);
    net::FilePart part{"files" + i, accountId + "_" + i + "_" + i + ".png", "image/png", photo.pngData()};
    if (part.bytes.empty()) part = {"files" + i, accountId + "_" + i + "_" + i + ".jpg", "image/jpeg", photo.jpegData(0.4)};
    return part;
}

}  // namespace

// ---- set-up

void AddMessageViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    // rangeArr is shared through DataManager, so clearing it here starts each new post as visible
    // to the whole class until the range screen fills it again.
    DataManager::sharedManager().rangeArr.clear();
    imgDataArr.clear();
    imgArray.clear();

    auto send = ui::Button::create({{0, 0}, {40, 35}});
    send->setTitle("发送");
    send->setTitleColor(gfx::Color::whiteColor());
    send->titleLabel()->setFont(gfx::Font::boldSystem(16));
    // The action holds the screen weakly; once the screen is gone a tap does nothing.
    send->addAction(
        [weak = weakSelf<AddMessageViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->doRight();
        },
        ui::ControlEvent::TouchUpInside);
    // Only a weak reference is kept here; doRight disables the button through it and finishSending
    // enables it again, and both do nothing once the button is gone.
    rightButton_ = send;
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(send));

    buildForm();

    // A tap anywhere else closes the keyboard of both inputs.
    auto tap = ui::TapGestureRecognizer::create();
    // Touches still reach the buttons, the add tile and the thumbnails while this tap also closes
    // the keyboard.
    tap->setCancelsTouchesInView(false);
    tap->addAction([weak = weakSelf<AddMessageViewController>()](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->view()->endEditing();
    });
    view()->addGestureRecognizer(tap);

    const double screenHeight = ui::Screen::size().height;
    photoSheet_ = PhotoSourceSheet::create(screenHeight - 64);
    photoSheet_->onCamera = [weak = weakSelf<AddMessageViewController>()] {
        if (auto self = weak.lock()) self->openCamera();
    };
    photoSheet_->onAlbum = [weak = weakSelf<AddMessageViewController>()] {
        if (auto self = weak.lock()) self->openAlbum();
    };
    // The sheet is added after the form so it lies above it; openPhotoSheet brings it to the front
    // again before each show.
    view()->addSubview(photoSheet_);
}

void AddMessageViewController::buildForm() {
    const double W = ui::Screen::size().width;
    titleRow_ = ui::View::create({0, kFormTop, W, kTitleRowHeight});
    titleField_ = ui::TextField::create({20, 0, W - 40, kTitleRowHeight});
    titleField_->setFont(gfx::Font::system(15));
    titleField_->setBackgroundColor(gfx::Color::whiteColor());
    titleField_->setPlaceholder("标题...");
    titleField_->setDelegate(weakSelf<AddMessageViewController>());
    titleRow_->addSubview(titleField_);
    view()->addSubview(titleRow_);

    // Starts 170 high, the same as layoutPhotos gives for no photos: one row, 90 × 1 + 80.
    contentArea_ = ui::View::create({0, titleRow_->frame().maxY() + 5, W, 170});
    contentArea_->setBackgroundColor(gfx::Color::whiteColor());
    textView_ = ui::TextView::create({20, 0, W - 40, 80});
    textView_->setFont(gfx::Font::system(15));
    textView_->setDelegate(weakSelf<AddMessageViewController>());
    placeholder_ = Common::hintLabel({5, 8, 60, 20}, "说说...", gfx::Font::system(15));
    textView_->addSubview(placeholder_);
    contentArea_->addSubview(textView_);

    // Sits 90 points down, below the 80-point text view; layoutPhotos later moves it to the grid's
    // x and width.
    picView_ = ui::View::create({20, 90, W - 40, 100});
    addTile_ = ui::Button::create({0, 10, 60, 60});
    addTile_->setTag(kAddTileTag);
    addTile_->setBackgroundImage(gfx::Image::named("add_picture"));
    addTile_->addAction(
        [weak = weakSelf<AddMessageViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->openPhotoSheet();
        },
        ui::ControlEvent::TouchUpInside);
    picView_->addSubview(addTile_);
    contentArea_->addSubview(picView_);
    view()->addSubview(contentArea_);

    // Starts 25 points below the content area; from the first call to layoutPhotos on, it sits 15
    // points below.
    rangeRow_ = ui::View::create({0, contentArea_->frame().maxY() + 25, W, 40});
    rangeRow_->setBackgroundColor(gfx::Color::whiteColor());
    auto rangeLabel = ui::Label::create({20, 5, 100, 30});
    rangeLabel->setText("可见范围");
    rangeLabel->setFont(gfx::Font::system(15));
    rangeRow_->addSubview(rangeLabel);
    rangeBtn_ = ui::Button::create({0, 5, W - 20, 30});
    rangeBtn_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    rangeBtn_->setTitleColor(gfx::Color::rgb255(0, 208, 74));
    rangeBtn_->titleLabel()->setFont(gfx::Font::system(15));
    rangeBtn_->setTitle("班级公开>");
    rangeBtn_->addAction(
        [weak = weakSelf<AddMessageViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->openRange();
        },
        ui::ControlEvent::TouchUpInside);
    rangeRow_->addSubview(rangeBtn_);
    view()->addSubview(rangeRow_);
}

void AddMessageViewController::viewWillAppear(bool) {
    // Runs again on the way back from the range screen, so the title follows what that screen left
    // in rangeArr.
    rangeBtn_->setTitle(DataManager::sharedManager().rangeArr.empty() ? "班级公开>" : "指定人可见>");
}

void AddMessageViewController::openRange() {
    auto range = RangeViewController::create();
    range->setClassID(classID);
    // Nothing is shown when the screen is not in a navigation stack.
    if (auto nav = navigationController()) nav->pushViewController(range, true);
}

// ---- text inputs

bool AddMessageViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

bool AddMessageViewController::shouldChangeTextInRange(ui::TextView& view, ui::TextRange range,
                                                       const std::string& replacement) {
    // Return closes the keyboard instead of adding a line break; pasted text containing "\n" among
    // other characters is still accepted.
    if (replacement == "\n") {
        view.resignFirstResponder();
        return false;
    }
    // Any insertion hides the hint before the text changes.
    if (!replacement.empty()) placeholder_->setHidden(true);
    // A deletion from the start shows the hint only when nothing is left: with the caret placed
    // anywhere, the first character can go while the rest of the text stays.
    if (replacement.empty() && range.location == 0 && range.length == ui::utf16Length(view.text()))
        placeholder_->setHidden(false);
    return true;
}

// ---- photos

void AddMessageViewController::openPhotoSheet() {
    // Closing the keyboard first keeps it from covering the sheet.
    view()->endEditing();
    view()->bringSubviewToFront(photoSheet_);
    photoSheet_->show();
}

void AddMessageViewController::openCamera() {
    // Without a camera the call returns quietly and the sheet stays as it was.
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera)) return;
    auto camera = ui::ImagePickerController::create();
    camera->sourceType = ui::ImagePickerController::SourceType::Camera;
    camera->allowsEditing = true;
    // shared_from_this needs the screen to be held by a shared_ptr, as create() makes it.
    camera->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(
        std::static_pointer_cast<AddMessageViewController>(shared_from_this())));
    presentViewController(camera, true);
}

void AddMessageViewController::openAlbum() {
    auto picker = GWLPhotoLibrayController::photoLibrayControllerWithBlock(
        [weak = weakSelf<AddMessageViewController>()](const std::vector<gfx::Image>& images) {
            if (auto self = weak.lock()) self->displayImages(images);
        });
    // The picker may add only the slots left: with 7 photos held it allows 2; the min keeps the
    // subtraction from wrapping below zero.
    picker->setMaxCount(static_cast<int64_t>(kMostPhotos - std::min(kMostPhotos, imgDataArr.size())));
    picker->setMultiAlbumSelect(true);
    presentViewController(picker, true);
}

void AddMessageViewController::imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker,
                                                                     const dev::PickedImage& picked) {
    // The edited picture is taken when editing produced one, else the original.
    displayImages({picked.editedImage.isNull() ? picked.originalImage : picked.editedImage});
    picker.dismissViewController(true);
}

void AddMessageViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    // A cancelled camera also hides the sheet, as a finished pick does through displayImages.
    photoSheet_->hide();
    picker.dismissViewController(true);
}

void AddMessageViewController::displayImages(const std::vector<gfx::Image>& images) {
    for (const gfx::Image& image : images) {
        // The cap is checked before each picture, so with 8 held and 3 picked only the first is
        // kept.
        if (imgDataArr.size() >= kMostPhotos) break;
        const gfx::Image reduced = Common::scaleToImage(image);
        // The reduced picture is encoded as PNG, else as JPEG at 0.01, and decoded again; pictures
        // that do not decode are skipped.
        std::vector<uint8_t> data = reduced.pngData();
        if (data.empty()) data = reduced.jpegData(0.01);
        const gfx::Image held = gfx::Image::fromData(data);
        if (!held.isNull()) imgDataArr.push_back(held);
    }
    // The grid is rebuilt and the sheet hidden even when no picture was added.
    createPicView();
    photoSheet_->hide();
}

AddMessageViewController::GridShape AddMessageViewController::gridShape() {
    const double W = ui::Screen::size().width;
    // The screen is matched by its size in pixels, points times scale rounded: 375 × 667 points at
    // scale 2 gives 750 × 1334 and the shape {75, 81, 85, 20, W − 40}; sizes not listed get the
    // last shape.
    const long pixelsWide = std::lround(W * ui::Screen::scale());
    const long pixelsHigh = std::lround(ui::Screen::size().height * ui::Screen::scale());
    if ((pixelsWide == 320 && pixelsHigh == 480) || (pixelsWide == 640 && (pixelsHigh == 960 || pixelsHigh == 1136)))
        return {60, 76, 70, 15, W - 30};
    if (pixelsWide == 750 && pixelsHigh == 1334) return {75, 81, 85, 20, W - 40};
    return {80, 96, 90, 20, W - 40};
}

void AddMessageViewController::createPicView() {
    // Old thumbnails are removed first so a rebuild never stacks a second copy over the first.
    for (auto& thumbnail : imgArray) thumbnail->removeFromSuperview();
    imgArray.clear();
    auto self = std::static_pointer_cast<AddMessageViewController>(shared_from_this());
    for (size_t i = 0; i < imgDataArr.size(); ++i) {
        auto thumbnail = ui::ImageView::create(imgDataArr[i]);
        thumbnail->setContentMode(ui::ContentMode::ScaleAspectFill);
        thumbnail->setClipsToBounds(true);
        thumbnail->setUserInteractionEnabled(true);
        // The fourth photo gets tag 253; deletePhoto subtracts kFirstPhotoTag to find index 3
        // again.
        thumbnail->setTag(kFirstPhotoTag + int(i));
        auto tap = ui::TapGestureRecognizer::create();
        tap->addTarget(self, &AddMessageViewController::imgTag);
        thumbnail->addGestureRecognizer(tap);
        picView_->addSubview(thumbnail);
        imgArray.push_back(thumbnail);
    }
    // Zero seconds: a rebuild places everything at once.
    layoutPhotos(0);
}

void AddMessageViewController::layoutPhotos(double seconds) {
    const GridShape shape = gridShape();
    const double W = ui::Screen::size().width;
    const size_t n = imgDataArr.size();
    // The add tile counts as one more cell: 0 to 3 photos give 1 row, 4 give 2 (the tile opens row
    // two), 8 and 9 give 3.
    const size_t rows = (n + 1 + 3) / 4;  // the add tile takes a cell too
    auto cellFrame = [&](size_t i) {
        // Cell i sits at column i % 4 and row i / 4; with the last shape, cell 5 is at x 1 + 96 =
        // 97, y 10 + 90 = 100.
        return gfx::Rect{1 + shape.columnStep * double(i % 4), 10 + shape.rowStep * double(i / 4), shape.cell, shape.cell};
    };
    // Only the thumbnails move inside the animation; the content area, grid and range row change
    // at once.
    ui::View::animate(seconds, [&] {
        for (size_t i = 0; i < imgArray.size(); ++i) imgArray[i]->setFrame(cellFrame(i));
    });
    // 90 points per row plus 80 for the text view: 2 rows give 260, and the grid below y 90 gets
    // the other 170.
    contentArea_->setFrame({0, titleRow_->frame().maxY() + 5, W, 90 * double(rows) + 80});
    picView_->setFrame({shape.gridX, 90, shape.gridWidth, contentArea_->frame().height() - 90});
    rangeRow_->setFrame({0, contentArea_->frame().maxY() + 15, W, 40});
    // At nine photos the tile is hidden and set on cell 8, the ninth photo's; otherwise it takes
    // the cell right after the last photo.
    addTile_->setHidden(n >= kMostPhotos);
    addTile_->setFrame(cellFrame(std::min(n, kMostPhotos - 1)));
}

void AddMessageViewController::imgTag(ui::GestureRecognizer& tap) {
    // Only a finished tap asks; other states do nothing.
    if (tap.state() != ui::GestureState::Ended) return;
    auto thumbnail = tap.view();
    if (!thumbnail) return;
    // The tag is kept until the alert answers, since deletePhoto reads it then.
    tapTag = thumbnail->tag();
    auto alert = ui::AlertView::create("提示", "是否删除本张图片", "取消", {"删除"});
    alert->setDelegate(weakSelf<AddMessageViewController>());
    alert->show();
}

void AddMessageViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 1 deletes; every other index keeps the photo.
    if (index == 1) deletePhoto();
}

void AddMessageViewController::deletePhoto() {
    const int i = tapTag - kFirstPhotoTag;
    // A tag that maps to no photo in both lists does nothing.
    if (i < 0 || size_t(i) >= imgDataArr.size() || size_t(i) >= imgArray.size()) return;
    imgArray[i]->removeFromSuperview();
    imgArray.erase(imgArray.begin() + i);
    imgDataArr.erase(imgDataArr.begin() + i);
    // Tags are renumbered to match the new indexes: deleting index 2 of 5 turns the old 253 and
    // 254 into 252 and 253.
    for (size_t k = 0; k < imgArray.size(); ++k) imgArray[k]->setTag(kFirstPhotoTag + int(k));
    // The thumbnails slide into their new cells over 0.3 s.
    layoutPhotos(0.3);
}

// ---- sending

std::string AddMessageViewController::unionCheckFor(const std::string& model, const fnd::DateComponents& when) {
    char numbers[96];
    // 2016-1-11 09:05:03 gives "20160111090503", so the text hashed is
    // "<model>-20160111090503-ios".
    std::snprintf(numbers, sizeof numbers, "%04d%02d%02d%02d%02d%02d", when.year, when.month, when.day, when.hour,
                  when.minute, when.second);
    return MyMD5::md5(model + "-" + numbers + "-ios");
}

// One guard per composed post, made at its first send. Two posts in one second never share
// one: the second takes the next second's numbers.
std::string AddMessageViewController::composedUnionCheck() {
    if (unionCheck_) return *unionCheck_;
    // Static, so it is shared by every post screen in the process: posts made at second 100 get
    // 100, then 101, then 102, and a clock set back still moves forward by one.
    static int64_t lastSecond = 0;
    const auto now = static_cast<int64_t>(std::floor(fnd::Date::now().timeIntervalSince1970()));
    lastSecond = std::max(now, lastSecond + 1);
    unionCheck_ = unionCheckFor(ui::Application::shared().model(),
                                fnd::Calendar().components(fnd::Date(static_cast<double>(lastSecond))));
    return *unionCheck_;
}

void AddMessageViewController::doRight() {
    // Taps during a send do nothing.
    if (sending_) return;
    // Only empty text is refused; spaces alone pass.
    if (titleField_->text().empty()) {
        alertViewWithTitle("请填写标题");
        return;
    }
    if (textView_->text().empty()) {
        alertViewWithTitle("请填写内容");
        return;
    }
    auto& defaults = fnd::UserDefaults::standard();
    const std::string accountId = fnd::json::text(defaults.objectForKey("aId"));
    const auto& readers = DataManager::sharedManager().rangeArr;
    net::FormFields form{{"accountId", accountId},
                         {"accountToken", defaults.stringForKey("aToken")},
                         {"classId", std::to_string(classID)},
                         {"type", std::to_string(messType)},
                         {"range", readers.empty() ? "1" : "2"},
                         {"unionCheck", composedUnionCheck()}};
    if (!readers.empty()) form.set("readerIds", fnd::text::join(readers, ","));
    form.set("title", titleField_->text());
    form.set("content", textView_->text());
    std::vector<net::FilePart> files;
    for (size_t i = 0; i < imgDataArr.size(); ++i) files.push_back(filePart(imgDataArr[i], accountId, i));

    // The sending state starts only after every check, so the early returns leave the button
    // enabled.
    sending_ = true;
    ui::ProgressHUD::showHUDAddedTo(view(), true);
    if (auto send = rightButton_.lock()) send->setEnabled(false);
    auto weak = weakSelf<AddMessageViewController>();
    net::HttpClient::shared().postMultipart(
        DataManager::sharedManager().hostURL + "addMessage", form, std::move(files),
        SignInSession::guarded(net::jsonCompletion(
            [weak, listener = delegate](const nlohmann::json& reply) {
                auto self = weak.lock();
                // Runs before the sign-in check so the HUD and the button are restored even on
                // sign-out.
                if (self) self->finishSending();
                // An expired sign-in leads to the sign-in form whether or not the screen still
                // exists, and nothing else follows.
                if (TCHttpTool::signInExpired(reply)) {
                    SignOut::rootOnlyForm();
                    return;
                }
                if (self) {
                    self->sent(reply);
                } else if (auto list = listener.lock(); list && TCHttpTool::succeeded(reply)) {
                    list->backClaMessageRegionVC();  // the post was left while sending: the list still shows it
                }
            },
            [weak](const net::Error&) {
                // A transport error only ends the sending state; the form and unionCheck_ stay for
                // a retry with the same guard.
                if (auto self = weak.lock()) self->finishSending();
            })));
}

void AddMessageViewController::finishSending() {
    sending_ = false;
    ui::ProgressHUD::hideAllHUDsForView(view(), true);
    if (auto send = rightButton_.lock()) send->setEnabled(true);
}

// Only an accepted post returns to the list; a refusal says why and keeps the form.
void AddMessageViewController::sent(const nlohmann::json& reply) {
    if (!TCHttpTool::succeeded(reply)) {
        // The server's "msg" is shown, and the form stays as it was.
        alertViewWithTitle(fnd::json::text(reply, "msg"));
        return;
    }
    alertViewWithTitle("发送成功");
    // The navigation pop begins before the listener is called.
    if (auto nav = navigationController()) nav->popViewController(true);
    if (auto listener = delegate.lock()) listener->backClaMessageRegionVC();
}

void AddMessageViewController::alertViewWithTitle(const std::string& text) {
    // Shown on the navigation controller's view for 2 seconds, so "发送成功" stays visible while this
    // screen is popped; without a navigation controller nothing is shown.
    if (auto nav = navigationController()) Common::showTextHUD(nav->view(), text, 2);
}
