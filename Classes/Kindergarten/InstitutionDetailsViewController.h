#pragma once
// The institution card "详细资料": logo, name, "ID: ..." code, province, city and district,
// the introduction (read only), the grade badge and the brand label, and an apply button
// that opens a field for the reason and the button "提交申请" (which sends nothing yet).
// Opened from the QR-code look-up (`isCode`), its back button returns to the stack's second
// screen, skipping the scanner; it never takes the older request object's replies.

#include <memory>

#include "Classes/Kindergarten/Institution.h"
#include "Classes/Other/CustomButton.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"

class InstitutionDetailsViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    // The card starts below the navigation bar.
    static std::shared_ptr<InstitutionDetailsViewController> create() {
        auto vc = std::make_shared<InstitutionDetailsViewController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    ~InstitutionDetailsViewController() override;
    std::string className() const override { return "InstitutionDetailsViewController"; }

    std::shared_ptr<Institution> institution;
    bool isCode = false;  // opened from the QR scanner: back returns to the stack's second screen

    // Fills the card from `institution` (once the view is loaded; the set-up runs it too).
    void showData();
    void backAction(CustomButton& button);
    // The apply button: the reason field and "提交申请", once.
    void buttonAction();

    std::shared_ptr<ui::Label> schName() const { return schName_; }
    std::shared_ptr<ui::Label> schId() const { return schId_; }
    std::shared_ptr<ui::ImageView> gradeImageView() const { return gradeImageView_; }
    std::shared_ptr<ui::Label> brandNameLabel() const { return brandNameLabel_; }
    std::shared_ptr<ui::ImageView> headerIamgeView() const { return headerIamgeView_; }
    std::shared_ptr<ui::TextField> textField() const { return textField_; }
    std::shared_ptr<ui::Button> joinButton() const { return joinButton_; }

protected:
    void viewDidLoad() override;

private:
    void buildLayout();
    void addApplyButton();
    void addBackgroundViews();

    std::shared_ptr<ui::ImageView> headerIamgeView_;
    std::shared_ptr<ui::Label> schName_, schId_, schProvinceName_, schCityName_, schDistinctName_;
    std::shared_ptr<ui::TextView> inforIntroTextView_;
    std::shared_ptr<ui::ImageView> gradeImageView_;
    std::shared_ptr<ui::Label> brandNameLabel_;
    std::shared_ptr<ui::Button> applyButton_;
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::Button> joinButton_;
};
