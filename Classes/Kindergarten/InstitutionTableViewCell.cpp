/*
 * Lays out an institution row with widths taken from the screen width, then fills it from a
 * record. The cell is built by create, which runs makeView after the cell is constructed.
 * showGradeAndBrand is static, so the details card can apply the same badge and brand rules to its
 * own views. prepareForReuse cancels the logo load that showInstitution started.
 */
#include "Classes/Kindergarten/InstitutionTableViewCell.h"

#include "Classes/AppShell/DataManager.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Screen.h"

namespace {

// The brand label's orange is shared by makeView and showGradeAndBrand.
const gfx::Color kOrange = gfx::Color::rgb255(255, 102, 0);

}  // namespace

InstitutionTableViewCell::InstitutionTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

std::shared_ptr<InstitutionTableViewCell> InstitutionTableViewCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<InstitutionTableViewCell>(reuseIdentifier);
    cell->makeView();
    return cell;
}

void InstitutionTableViewCell::makeView() {
    // On a 320-point screen, the name label is 160 wide, the grade badge starts at x 260 and the
    // brand label starts at x 265.
    const double width = ui::Screen::size().width;
    headerImage = ui::ImageView::create({{10, 15}, {70, 70}});
    contentView()->addSubview(headerImage);
    schName = ui::Label::create({{90, 12}, {width - 160, 22}});
    schName->setFont(gfx::Font::boldSystem(16));
    contentView()->addSubview(schName);
    schId = ui::Label::create({{90, 38}, {width - 100, 18}});
    schId->setFont(gfx::Font::system(13));
    schId->setTextColor(gfx::Color::gray());
    contentView()->addSubview(schId);
    double x = 90;
    // The address labels are 80 wide at x 90, 172 and 254, so there is a 2-point gap between them.
    for (auto* label : {&schProvinceName, &schCityName, &schDistinctName}) {
        *label = ui::Label::create({{x, 62}, {80, 18}});
        (*label)->setFont(gfx::Font::system(13));
        contentView()->addSubview(*label);
        x += 82;
    }
    gradeImageView = ui::ImageView::create({{width - 60, 12}, {45, 20}});
    contentView()->addSubview(gradeImageView);
    brandName = ui::Label::create({{width - 55, 40}, {40, 18}});
    brandName->setFont(gfx::Font::system(12));
    brandName->setTextColor(gfx::Color::whiteColor());
    brandName->setTextAlignment(ui::TextAlignment::Center);
    brandName->setBackgroundColor(kOrange);
    contentView()->addSubview(brandName);
}

void InstitutionTableViewCell::showGradeAndBrand(const Institution& record, ui::ImageView& badge, ui::Label& brand) {
    // Both views are reset to hidden first, so a reused row or a reloaded card never keeps the
    // previous record's badge or brand.
    brand.setBackgroundColor(kOrange);
    brand.setHidden(true);
    badge.setHidden(true);
    // A grade other than 1 or 2, including the default 0, leaves the badge hidden.
    if (record.grade == 1 || record.grade == 2) {
        badge.setImage(gfx::Image::named(record.grade == 1 ? "icon_grant_one" : "icon_grant_two"));
        badge.setHidden(false);
    }
    // Only the exact text "QVD" shows the label; any other brand, or an empty one, keeps it
    // hidden.
    if (record.brandName == "QVD") {
        brand.setText(record.brandName);
        brand.setHidden(false);
    }
}

void InstitutionTableViewCell::showInstitution(const Institution& record) {
    schCityName->setText(record.schCityName);
    schName->setText(record.schName);
    schId->setText("ID：" + record.infoIdCode);
    schProvinceName->setText(record.schProvinceName);
    schDistinctName->setText(record.schDistinctName);
    showGradeAndBrand(record, *gradeImageView, *brandName);
    headerImage->setCornerRadius(35);
    headerImage->setClipsToBounds(true);
    std::weak_ptr<ui::ImageView> logo = headerImage;
    net::ImageLoader::shared().setImage(headerImage.get(), DataManager::sharedManager().imageAddress(record.infoLogo),
                                        gfx::Image::named("header-image"), [logo](const gfx::Image& image) {
                                            if (auto view = logo.lock()) view->setImage(image);
                                        });
}

void InstitutionTableViewCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // The load callback locks a weak pointer to this same image view. Without the cancel, an
    // earlier record's logo could land on the reused row after the new record is shown.
    net::ImageLoader::shared().cancel(headerImage.get());
}
