#pragma once
// The institution card "详细资料": logo, name, "ID: ..." code, province, city and district,
// the introduction (read only), the grade badge and the brand label.

#include <memory>

#include "Classes/Kindergarten/Institution.h"
#include "Classes/Other/CustomButton.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"

class InstitutionDetailsViewController : public ui::ViewController {
public:
    static std::shared_ptr<InstitutionDetailsViewController> create() {
        return std::make_shared<InstitutionDetailsViewController>();
    }
    ~InstitutionDetailsViewController() override;
    std::string className() const override { return "InstitutionDetailsViewController"; }

    std::shared_ptr<Institution> institution;
    bool isCode = false;  // opened from the QR scanner: back returns to the stack's second screen

    // Fills the card from `institution`.
    void showData();
    void backAction(CustomButton& button);

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::ImageView> logo_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> idCode_;
    std::shared_ptr<ui::Label> region_;
    std::shared_ptr<ui::TextView> intro_;
    std::shared_ptr<ui::ImageView> gradeBadge_;
    std::shared_ptr<ui::Label> brand_;
};
