#pragma once
// The post screen of a class notice (type 3) or class album entry (type 2): a title, a text, up
// to nine photos from the camera or the photo library (each reduced to 0.4 of its size when
// added) and the readers ("可见范围": the whole class, or the pupils chosen on the range screen,
// kept in DataManager's rangeArr). "发送" posts everything in one multipart "addMessage"; on
// success the list below is told to refresh. A refused or failed post keeps everything for
// another try, with the same repeat guard ("unionCheck"), so the server can tell a retry from
// a new post.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/PhotoSourceSheet.h"
#include "Classes/Notice/AddMessageVCDelegate.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Net/FilePart.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"

class AddMessageViewController : public ui::ViewController,
                                 public ui::TextFieldDelegate,
                                 public ui::TextViewDelegate,
                                 public ui::ImagePickerControllerDelegate,
                                 public ui::AlertViewDelegate {
public:
    static constexpr size_t kMostPhotos = 9;
    static constexpr int kFirstPhotoTag = 250;
    static constexpr int kAddTileTag = 1000;

    static std::shared_ptr<AddMessageViewController> create() { return std::make_shared<AddMessageViewController>(); }
    std::string className() const override { return "AddMessageViewController"; }

    void setMessType(int type) { messType = type; }
    void setClassID(int classId) { classID = classId; }
    void setDelegate(std::weak_ptr<AddMessageVCDelegate> listener) { delegate = std::move(listener); }
    int messType = 3;
    int classID = 0;
    std::weak_ptr<AddMessageVCDelegate> delegate;

    // The photos (already reduced) and their thumbnails, index for index.
    std::vector<gfx::Image> imgDataArr;
    std::vector<std::shared_ptr<ui::ImageView>> imgArray;
    int tapTag = 0;

    std::shared_ptr<ui::TextField> titleField() const { return titleField_; }
    std::shared_ptr<ui::TextView> textView() const { return textView_; }
    std::shared_ptr<ui::Label> placeholderLabel() const { return placeholder_; }
    std::shared_ptr<ui::Button> rangeBtn() const { return rangeBtn_; }
    std::shared_ptr<ui::Button> rightButton() const { return rightButton_.lock(); }
    std::shared_ptr<ui::View> contentArea() const { return contentArea_; }
    std::shared_ptr<ui::View> picView() const { return picView_; }
    std::shared_ptr<ui::View> rangeRow() const { return rangeRow_; }
    std::shared_ptr<ui::Button> addTile() const { return addTile_; }
    std::shared_ptr<PhotoSourceSheet> photoSheet() const { return photoSheet_; }

    // Adds the chosen pictures, reduced, up to nine in all.
    void displayImages(const std::vector<gfx::Image>& images);
    // Sends the post ("发送").
    void doRight();

    // The repeat guard of a post composed at `when` on a device of `model`: the MD5 of
    // "<model>-<yyyyMMddHHmmss>-ios". Each number has its fixed width, so two different
    // seconds never give one text (2016-1-11 and 2016-11-1 would run together otherwise).
    static std::string unionCheckFor(const std::string& model, const fnd::DateComponents& when);

    // Text inputs.
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool shouldChangeTextInRange(ui::TextView& view, ui::TextRange range, const std::string& replacement) override;
    // Camera.
    void imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker, const dev::PickedImage& picked) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    // "是否删除本张图片".
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    struct GridShape {
        double cell, columnStep, rowStep, gridX, gridWidth;
    };
    static GridShape gridShape();
    void buildForm();
    void openPhotoSheet();
    void openCamera();
    void openAlbum();
    void createPicView();
    // Places the thumbnails, the add tile, the content area and the range row for the photos held.
    void layoutPhotos(double seconds);
    void imgTag(ui::GestureRecognizer& tap);
    void deletePhoto();
    void openRange();
    std::string composedUnionCheck();
    void sent(const nlohmann::json& reply);
    void finishSending();
    void alertViewWithTitle(const std::string& text);

    std::shared_ptr<ui::TextField> titleField_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> placeholder_;
    std::shared_ptr<ui::View> titleRow_, contentArea_, picView_, rangeRow_;
    std::shared_ptr<ui::Button> rangeBtn_, addTile_;
    std::weak_ptr<ui::Button> rightButton_;
    std::shared_ptr<PhotoSourceSheet> photoSheet_;
    std::optional<std::string> unionCheck_;  // made at the first send of this post
    bool sending_ = false;
};
