/*
 * Builds the institution card from fixed frames, then fills it from the institution record. The
 * card's background panels and the apply button are placed from the frames of views made earlier.
 * Tapping the apply button adds the reason field and a submit button below the introduction. The
 * back button's target depends on isCode and on how deep the navigation stack is.
 */
#include "Classes/Kindergarten/InstitutionDetailsViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/Kindergarten/InstitutionTableViewCell.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

InstitutionDetailsViewController::~InstitutionDetailsViewController() {
    // The image loader's work is keyed by the view's address, so cancelling here drops any logo
    // load still pending for this card.
    if (headerIamgeView_) net::ImageLoader::shared().cancel(headerIamgeView_.get());
}

void InstitutionDetailsViewController::viewDidLoad() {
    // The order matters. addApplyButton reads the introduction's frame and addBackgroundViews
    // reads the province label's frame, so both need buildLayout to have run first. showData also
    // needs the views to exist.
    buildLayout();
    auto back = CustomButton::create({{0, 0}, {20, 20}});
    back->setImage(gfx::Image::named("activity_back_image"));
    back->setBackgroundColor(gfx::Color::clear());
    // The button holds this controller only weakly, so the controller's view tree does not keep
    // the controller alive.
    back->viewController = weakSelf<ui::ViewController>();
    back->addTarget(weakSelf<InstitutionDetailsViewController>().lock(), &InstitutionDetailsViewController::backAction,
                    ui::ControlEvent::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
    addApplyButton();
    showData();
    addBackgroundViews();
    navigationItem().setTitleView(Common::doMyNavigation("详细资料"));
    view()->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));

    // A touch anywhere else on the card ends the editing of the reason.
    auto tap = ui::TapGestureRecognizer::create();
    // The closure captures a weak pointer, so the recognizer on the view does not keep its
    // controller alive.
    tap->addAction([weak = weakSelf<InstitutionDetailsViewController>()](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->view()->endEditing();
    });
    view()->addGestureRecognizer(tap);
}

void InstitutionDetailsViewController::buildLayout() {
    headerIamgeView_ = ui::ImageView::create({{20, 20}, {70, 70}});
    view()->addSubview(headerIamgeView_);

    schName_ = ui::Label::create({{100, 22}, {150, 22}});
    schName_->setFont(gfx::Font::boldSystem(16));
    view()->addSubview(schName_);
    gradeImageView_ = ui::ImageView::create({{255, 22}, {45, 20}});
    view()->addSubview(gradeImageView_);
    schId_ = ui::Label::create({{100, 48}, {200, 18}});
    schId_->setFont(gfx::Font::system(13));
    schId_->setTextColor(gfx::Color::gray());
    view()->addSubview(schId_);
    brandNameLabel_ = ui::Label::create({{100, 70}, {40, 18}});
    brandNameLabel_->setFont(gfx::Font::system(12));
    brandNameLabel_->setTextColor(gfx::Color::whiteColor());
    brandNameLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(brandNameLabel_);

    double x = 20;
    // The three address labels sit in one row at y 100, each 90 points wide, at x 20, 115 and 210.
    for (auto* label : {&schProvinceName_, &schCityName_, &schDistinctName_}) {
        *label = ui::Label::create({{x, 100}, {90, 20}});
        (*label)->setFont(gfx::Font::system(14));
        view()->addSubview(*label);
        x += 95;
    }
    inforIntroTextView_ = ui::TextView::create({{20, 150}, {280, 120}});
    inforIntroTextView_->setFont(gfx::Font::system(14));
    view()->addSubview(inforIntroTextView_);
    applyButton_ = ui::Button::create();
    applyButton_->setTitle("申请加入");
    applyButton_->setTitleColor(gfx::Color::whiteColor());
    view()->addSubview(applyButton_);
}

void InstitutionDetailsViewController::addApplyButton() {
    // The button is placed 20 points below the introduction: 150 + 120 + 20 = 290.
    applyButton_->setFrame({{120, inforIntroTextView_->frame().maxY() + 20}, {80, 30}});
    applyButton_->setBackgroundColor(gfx::Color::rgb255(255, 0, 75));
    applyButton_->addTarget(weakSelf<InstitutionDetailsViewController>().lock(),
                            &InstitutionDetailsViewController::buttonAction, ui::ControlEvent::TouchUpInside);
}

void InstitutionDetailsViewController::showData() {
    // Before the view is loaded, or while institution is null, nothing is filled in. viewDidLoad
    // calls this again once the labels exist.
    if (!isViewLoaded() || !institution) return;
    const Institution& record = *institution;
    // A radius of 35 on the 70-point square clips the logo to a circle.
    headerIamgeView_->setCornerRadius(35);
    headerIamgeView_->setClipsToBounds(true);
    schCityName_->setText(record.schCityName);
    schName_->setText(record.schName);
    schId_->setText("ID: " + record.infoIdCode);
    schProvinceName_->setText(record.schProvinceName);
    schDistinctName_->setText(record.schDistinctName);
    inforIntroTextView_->setText(record.infoIntro);
    inforIntroTextView_->setEditable(false);
    // The same rule decides the badge and brand label as on the search row, so the two screens
    // always agree.
    InstitutionTableViewCell::showGradeAndBrand(record, *gradeImageView_, *brandNameLabel_);
    // The logo path is joined to the image host; a path that would leave it loads nothing.
    std::weak_ptr<ui::ImageView> logo = headerIamgeView_;
    net::ImageLoader::shared().setImage(headerIamgeView_.get(),
                                        DataManager::sharedManager().imageAddress(record.infoLogo),
                                        gfx::Image::named("header-image"), [logo](const gfx::Image& image) {
                                            if (auto view = logo.lock()) view->setImage(image);
                                        });
}

void InstitutionDetailsViewController::addBackgroundViews() {
    // The top panel reaches 5 points past the address row, whose maxY is 120, so it is 125 tall
    // starting at y 10. Both panels go below the header image, the first view added, so they sit
    // beneath all of the card's content.
    auto top = ui::View::create({{10, 10}, {300, schProvinceName_->frame().maxY() + 5}});
    top->setBackgroundColor(gfx::Color::whiteColor());
    view()->insertSubviewBelow(top, headerIamgeView_);
    const gfx::Rect intro = inforIntroTextView_->frame();
    // The lower panel frames the introduction with a 5-point margin on every side: it starts at y
    // 145 and is 130 tall.
    auto bottom = ui::View::create({{10, intro.y() - 5}, {300, intro.height() + 10}});
    bottom->setBackgroundColor(gfx::Color::whiteColor());
    view()->insertSubviewBelow(bottom, headerIamgeView_);
}

void InstitutionDetailsViewController::buttonAction() {
    // The reason field is created only on the first tap and is 80 tall. It takes the place of the
    // apply button at y 290, which is why the apply button is hidden below.
    if (!textField_) {
        textField_ = ui::TextField::create(
            {{0, inforIntroTextView_->frame().maxY() + 20}, {ui::Screen::size().width, 80}});
        textField_->setBorderStyle(ui::TextFieldBorderStyle::RoundedRect);
        textField_->setPlaceholder("请输入申请说明。。。");
        textField_->setDelegate(weakSelf<InstitutionDetailsViewController>());
        view()->addSubview(textField_);
    }
    const gfx::Rect apply = applyButton_->frame();
    // The submit button is created anew on each call and placed 20 points under the field (290 +
    // 80 + 20 = 390), matching the apply button's x and width.
    joinButton_ = ui::Button::create(ui::ButtonType::System,
                                     {{apply.x(), textField_->frame().maxY() + 20}, {apply.width(), 30}});
    joinButton_->setTitle("提交申请");
    joinButton_->setTitleColor(gfx::Color::whiteColor());
    joinButton_->setBackgroundColor(gfx::Color::rgb255(34, 189, 107));
    view()->addSubview(joinButton_);
    applyButton_->setHidden(true);
}

void InstitutionDetailsViewController::backAction(CustomButton&) {
    auto nav = navigationController();
    if (!nav) return;
    // A stack too short to hold the screen below the scanner pops one level.
    if (isCode && nav->viewControllers().size() > 2)
        nav->popToIndex(1, true);
    else
        nav->popViewController(true);
}
