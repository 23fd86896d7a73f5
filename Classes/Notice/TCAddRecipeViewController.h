#pragma once
// "上传食谱": an administrator gives the period of a recipe (start and end date on a date
// panel) and one picture from the album or the camera, and uploads them to the recipe
// service ("addRecipe"). After an accepted upload the delegate is told and the screen returns;
// a refused or failed upload keeps the entries.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Notice/RecipeDatePanel.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"

class TCAddRecipeVCDelegate {
public:
    virtual ~TCAddRecipeVCDelegate() = default;
    virtual void backDailYDietVC() = 0;
};

class TCAddRecipeViewController : public ui::ViewController,
                                  public ui::ImagePickerControllerDelegate,
                                  public ui::ActionSheetDelegate {
public:
    static constexpr int kStartTag = 101;
    static constexpr int kEndTag = 102;

    // The class id text handed on by the recipe screen (held, not sent) and the kindergarten id.
    static std::shared_ptr<TCAddRecipeViewController> create(const std::string& classID,
                                                              const std::optional<std::string>& schoolId);
    std::string className() const override { return "TCAddRecipeViewController"; }

    std::string classID;
    std::optional<std::string> school_id;
    std::weak_ptr<TCAddRecipeVCDelegate> delegate;

    std::shared_ptr<ui::Button> btn1, btn2;     // start and end date; the date is the title
    std::shared_ptr<ui::Label> Labl1, Labl2;    // their hints
    std::shared_ptr<ui::ImageView> image1;      // the chosen picture
    std::shared_ptr<ui::Label> titleLab;        // its hint
    std::optional<std::vector<gfx::Image>> imagesAll;
    std::string dateString;                     // the last date confirmed
    std::shared_ptr<RecipeDatePanel> pickV;

    void selectDataBtnClick(ui::Button& button);
    void determinebtnClick();
    void cancelbtnClick();
    void Btnclick();
    // The chosen picture; an empty choice keeps the earlier one.
    void displayImages(const std::vector<gfx::Image>& images);
    void rightBtnClick();

    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void imagePickerControllerDidFinishPicking(ui::ImagePickerController& picker, const dev::PickedImage& picked) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::Button> dateButton(const gfx::Rect& frame, int tag, const std::string& hint,
                                           std::shared_ptr<ui::Label>& hintLabel);
    void raisePanel();
    void lowerPanel();
    void openAlbum();
    void showImagePickerWithCamare();
    void uploaded(const nlohmann::json& reply);
    void finishUploading();
    void alertViewWithTitle(const std::string& text);

    bool uploading_ = false;
};
