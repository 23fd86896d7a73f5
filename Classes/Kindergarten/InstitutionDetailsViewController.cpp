#include "Classes/Kindergarten/InstitutionDetailsViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

InstitutionDetailsViewController::~InstitutionDetailsViewController() {
    if (logo_) net::ImageLoader::shared().cancel(logo_.get());
}

void InstitutionDetailsViewController::viewDidLoad() {
    const double W = ui::Screen::size().width;
    view()->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    navigationItem().setTitleView(Common::doMyNavigation("详细资料"));
    auto back = CustomButton::create({{0, 0}, {20, 20}});
    back->setImage(gfx::Image::named("activity_back_image"));
    back->viewController = weakSelf<ui::ViewController>();
    back->addTarget(weakSelf<InstitutionDetailsViewController>().lock(), &InstitutionDetailsViewController::backAction,
                    ui::ControlEvent::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));

    auto header = ui::View::create({{0, 74}, {W, 90}});
    header->setBackgroundColor(gfx::Color::whiteColor());
    view()->addSubview(header);
    logo_ = ui::ImageView::create({{15, 10}, {70, 70}});
    logo_->setCornerRadius(35);
    logo_->setClipsToBounds(true);
    header->addSubview(logo_);
    name_ = ui::Label::create({{100, 15}, {W - 160, 22}});
    name_->setFont(gfx::Font::boldSystem(16));
    header->addSubview(name_);
    gradeBadge_ = ui::ImageView::create({{W - 55, 15}, {40, 20}});
    header->addSubview(gradeBadge_);
    idCode_ = ui::Label::create({{100, 42}, {W - 115, 18}});
    idCode_->setFont(gfx::Font::system(13));
    idCode_->setTextColor(gfx::Color::gray());
    header->addSubview(idCode_);
    brand_ = ui::Label::create({{100, 62}, {60, 18}});
    brand_->setFont(gfx::Font::system(12));
    brand_->setTextColor(gfx::Color::rgb255(105, 215, 200));
    brand_->setText("QVD");
    brand_->setHidden(true);
    header->addSubview(brand_);

    region_ = ui::Label::create({{15, 174}, {W - 30, 20}});
    region_->setFont(gfx::Font::system(14));
    view()->addSubview(region_);
    intro_ = ui::TextView::create({{15, 204}, {W - 30, 160}});
    intro_->setEditable(false);
    view()->addSubview(intro_);
    showData();
}

void InstitutionDetailsViewController::showData() {
    if (!isViewLoaded() || !institution) return;  // the card fills itself when its view loads
    const Institution& record = *institution;
    auto& dataManager = DataManager::sharedManager();
    std::weak_ptr<ui::ImageView> logo = logo_;
    net::ImageLoader::shared().setImage(logo_.get(), dataManager.imageAddress(record.infoLogo),
                                        gfx::Image::named("header-image"), [logo](const gfx::Image& image) {
                                            if (auto view = logo.lock()) view->setImage(image);
                                        });
    name_->setText(record.schName);
    idCode_->setText("ID: " + record.infoIdCode);
    region_->setText(record.schProvinceName + " " + record.schCityName + " " + record.schDistinctName);
    intro_->setText(record.infoIntro);
    const char* badge = record.grade == 1 ? "icon_grant_one" : record.grade == 2 ? "icon_grant_two" : nullptr;
    gradeBadge_->setImage(badge ? gfx::Image::named(badge) : gfx::Image());
    gradeBadge_->setHidden(badge == nullptr);
    brand_->setHidden(record.brandName != "QVD");
}

void InstitutionDetailsViewController::backAction(CustomButton&) {
    auto nav = navigationController();
    if (!nav) return;
    if (isCode && nav->viewControllers().size() > 2)
        nav->popToIndex(1, true);
    else
        nav->popViewController(true);
}
