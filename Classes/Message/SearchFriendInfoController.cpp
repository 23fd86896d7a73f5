/*
 * Shows the found user held in dataDic, which must be set before the view loads, because
 * viewDidLoad reads it once to fill the avatar, nickname and public-ID labels. The add button
 * hands a copy of the same dataDic to a new AddFriendViewController pushed on the navigation
 * stack. Back either pops one screen or, when the card came from the scanner, pops to the
 * controller at index 1. The avatar download is tied to avatar_ and cancelled when the controller
 * is destroyed.
 */
#include "Classes/Message/SearchFriendInfoController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/AddFriendViewController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

SearchFriendInfoController::~SearchFriendInfoController() {
    // Stops a pending avatar load for this image view, so the loader does not keep working for a
    // card that is gone.
    if (avatar_) net::ImageLoader::shared().cancel(avatar_.get());
}

void SearchFriendInfoController::viewDidLoad() {
    auto& dataManager = DataManager::sharedManager();
    const double W = ui::Screen::size().width;
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("详情"));

    avatar_ = ui::ImageView::create({{20, 84}, {50, 50}});
    avatar_->setCornerRadius(25);
    avatar_->setClipsToBounds(true);
    // The completion holds only a weak reference, so a late download neither keeps the view alive
    // nor touches it once it is released.
    std::weak_ptr<ui::ImageView> avatar = avatar_;
    // The placeholder image shows until the download completes.
    net::ImageLoader::shared().setImage(avatar_.get(), dataManager.imageAddress(fnd::json::text(dataDic, "ahImgNormal")),
                                        gfx::Image::named("01_179"), [avatar](const gfx::Image& image) {
                                            if (auto view = avatar.lock()) view->setImage(image);
                                        });
    view()->addSubview(avatar_);

    auto nickname = ui::Label::create({{90, 84}, {200, 20}});
    nickname->setFont(gfx::Font::boldSystem(15));
    nickname->setBackgroundColor(gfx::Color::clear());
    nickname->setText(fnd::json::text(dataDic, "aNickname"));
    view()->addSubview(nickname);

    // Placed 10 points below the nickname by reading its frame after creation: 84 + 20 + 10 = 114.
    auto username = ui::Label::create({{90, nickname->frame().maxY() + 10}, {200, 20}});
    username->setFont(gfx::Font::system(14));
    username->setTextColor(gfx::Color::gray());
    username->setBackgroundColor(gfx::Color::clear());
    username->setText("Zorbel号: " + fnd::json::text(dataDic, "aUsername"));
    view()->addSubview(username);

    // Centred horizontally: on a 320-point-wide screen x = (320 − 140) / 2 = 90. y sits 20 below
    // the username label: 114 + 20 + 20 = 154.
    auto add = CustomButton::create({{(W - 140) / 2, username->frame().maxY() + 20}, {140, 30}});
    add->setTag(101);
    add->setBackgroundImage(gfx::Image::named("but_140x34"));
    add->setTitle("添加好友");
    add->titleLabel()->setFont(gfx::Font::system(14));
    add->addTarget(weakSelf<SearchFriendInfoController>().lock(), &SearchFriendInfoController::addAction,
                   ui::ControlEvent::TouchUpInside);
    view()->addSubview(add);

    auto back = CustomButton::create({{0, 0}, {20, 20}});
    back->setImage(gfx::Image::named("activity_back_image"));
    back->addTarget(weakSelf<SearchFriendInfoController>().lock(), &SearchFriendInfoController::backAction,
                    ui::ControlEvent::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
}

void SearchFriendInfoController::addAction(CustomButton&) {
    auto form = AddFriendViewController::create();
    // The form gets a copy of the found-user JSON this card displays.
    form->dataDic = dataDic;
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void SearchFriendInfoController::backAction(CustomButton&) {
    auto nav = navigationController();
    if (!nav) return;
    // With more than two controllers on the stack, popping to index 1 goes past the scanner and
    // anything above it. A stack of two or fewer just pops this card.
    if (isSeaZbar && nav->viewControllers().size() > 2)
        nav->popToIndex(1, true);
    else
        nav->popViewController(true);
}
