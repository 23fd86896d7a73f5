#pragma once
// "我的二维码": the signed-in user's own QR code ("2:" and the account code from
// "getAccountQCode") on its background picture, under a header with the avatar, nickname and
// public ID. Tapping the picture opens a panel that saves it to the photo album; the result
// of the save is shown once the album has reported it.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Graphics/Image.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"

class DataManager;

class MyZabarViewController : public ui::ViewController {
public:
    static std::shared_ptr<MyZabarViewController> create() { return std::make_shared<MyZabarViewController>(); }
    std::string className() const override { return "MyZabarViewController"; }

    gfx::Image addNewImage() const;  // a newly composed picture of the account code
    void showQcodeBgView();
    void hidenQcodeBgView();
    void savePic();

    const std::string& codeStr() const { return _codeStr; }

    std::shared_ptr<ui::Button> qcodeImgButton;
    std::shared_ptr<ui::View> qcodeBgView;     // the veil behind the save panel
    std::shared_ptr<ui::View> presentCodeView;  // the save panel

protected:
    void viewDidLoad() override;

private:
    void addHeader();
    void requestCode();
    void codeAnswered(const nlohmann::json& reply);
    void _initcodeImageView();
    void addQcodePresentView();
    std::shared_ptr<ui::Button> addPanelButton(double top, const std::string& title);
    void hideOverlaysOnView();

    std::string _codeStr;
    DataManager* _dataManager = nullptr;
    std::shared_ptr<ui::View> avatarView_;
    bool saving_ = false;
};
