#pragma once
// The details of one pupil of a roster: photo, sex, nickname, birth date, the family's phone,
// the nicknames of the bound accounts, and the pupil's QR code ("3:" and the pupil's code).
// The photo is replaced from the camera or the album and uploaded at once; the QR picture
// can be saved to the photo album.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/SchoolClass/StudentListModel.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"

class RosterInfoViewController : public ui::ViewController, public ui::ImagePickerControllerDelegate {
public:
    static constexpr int kHeaderButtonTag = 101;

    static std::shared_ptr<RosterInfoViewController> create() { return std::make_shared<RosterInfoViewController>(); }
    std::string className() const override { return "RosterInfoViewController"; }

    void setModel(const StudentListModel& model) { model_ = model; }
    const StudentListModel& model() const { return model_; }

    void showPhotoBgView();
    void hidenPhotoBgView();
    void showQcodeBgView();
    void hidenQcodeBgView();
    void openCamera();
    void openPics();
    void imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker, const dev::PickedImage& picked) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void Btnclick(ui::Button& button);
    // The pupil's QR picture: the code of "3:" and `stuUnionCode` over the "sheep" picture.
    gfx::Image addNewImage() const;
    void savePic();

    // The lists of bound accounts and the views placed under them, as shown now.
    std::shared_ptr<ui::View> bindList() const;
    std::shared_ptr<ui::View> lineView() const { return lineView_.lock(); }
    std::shared_ptr<ui::Button> qcodeImgButton() const { return qcodeImgButton_.lock(); }
    std::shared_ptr<ui::Button> moreButton() const { return btnClick_.lock(); }
    std::shared_ptr<ui::View> photoBgView() const { return photoBgView_; }
    std::shared_ptr<ui::View> qcodeBgView() const { return qcodeBgView_; }

protected:
    void viewDidLoad() override;

private:
    void _initViews();
    void addPhotoPresentView();
    void addQcodePresentView();
    // A list of the first `rows` bound accounts, at the position under the phone label.
    std::shared_ptr<ui::View> makeBindList(size_t rows, double height, bool oneRowLayout) const;
    void placeQrPicture(double top);
    void uploadPhoto(const gfx::Image& image);
    void showUploadReply(const nlohmann::json& reply);

    StudentListModel model_;
    std::shared_ptr<ui::View> photoBgView_, presentView_, qcodeBgView_, presentCodeView_;
    std::weak_ptr<ui::Button> headerButton_;
    std::weak_ptr<ui::Label> phoneLabel_;
    std::weak_ptr<ui::View> bindNameBgView_, bindNameBgView1_, bindNameBgView2_;
    std::weak_ptr<ui::Button> btnClick_;
    std::weak_ptr<ui::View> lineView_;
    std::weak_ptr<ui::Button> qcodeImgButton_;
    std::weak_ptr<ui::Label> textLabel_;
};
