#pragma once
// One institution of the search: the round logo, the name, "ID：..." with a full-width colon,
// province, city and district, the grade badge and the brand label.

#include <memory>
#include <string>

#include "Classes/Kindergarten/Institution.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"

class InstitutionTableViewCell : public ui::TableViewCell {
public:
    explicit InstitutionTableViewCell(const std::string& reuseIdentifier);
    static std::shared_ptr<InstitutionTableViewCell> create(const std::string& reuseIdentifier);
    std::string className() const override { return "InstitutionTableViewCell"; }

    // Fills the row from the record (the logo from the image host, "header-image" meanwhile).
    void showInstitution(const Institution& record);
    // The badge of grade 1 or 2 and the brand label of "QVD" (orange); both hidden otherwise.
    static void showGradeAndBrand(const Institution& record, ui::ImageView& badge, ui::Label& brand);

    std::shared_ptr<ui::ImageView> headerImage;
    std::shared_ptr<ui::Label> schName;
    std::shared_ptr<ui::Label> schId;
    std::shared_ptr<ui::Label> schProvinceName;
    std::shared_ptr<ui::Label> schCityName;
    std::shared_ptr<ui::Label> schDistinctName;
    std::shared_ptr<ui::ImageView> gradeImageView;
    std::shared_ptr<ui::Label> brandName;

    void prepareForReuse() override;

private:
    void makeView();
};
