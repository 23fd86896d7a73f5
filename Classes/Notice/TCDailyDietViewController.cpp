/*
 * Shows the recipe that covers a day and lets an administrator delete it or open the upload
 * screen. viewDidLoad builds the picture, the empty-state bowl and label, the date panel and the
 * buttons, then asks for today. addNetWorkWithDate posts getRecipe with a ticket from
 * recipeQueries_, so only the latest answer reaches showRecipe or showNoRecipe. Those two keep
 * arrID, imageDate, the title and the empty state in step. deleteButClick and the upload screen's
 * backDailYDietVC callback act on that shown state, and hideSpinner waits for both the query and
 * any deletion.
 */
#include "Classes/Notice/TCDailyDietViewController.h"

#include <cstdio>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/ImageViewController.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Settings.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {

constexpr double kPanelSeconds = 0.3;

// The account id and token that every request carries; aId is turned into text whatever kind it
// was stored as.
net::FormFields signedInFields() {
    auto& defaults = fnd::UserDefaults::standard();
    return {{"accountId", fnd::json::text(defaults.objectForKey("aId"))}, {"accountToken", defaults.stringForKey("aToken")}};
}

}  // namespace

std::shared_ptr<TCDailyDietViewController> TCDailyDietViewController::create(const std::string& classId,
                                                                             const std::optional<std::string>& schoolId) {
    auto screen = std::make_shared<TCDailyDietViewController>();
    screen->class_id = classId;
    screen->school_id = schoolId;
    return screen;
}

std::string TCDailyDietViewController::firstQueryDay(fnd::Date today) {
    const auto day = fnd::Calendar().components(today);
    char text[32];
    // Months and days are not zero-padded: month 3 and day 7 end the text as "-3-7".
    std::snprintf(text, sizeof text, "%d-%d-%d", day.year, day.month, day.day);
    return text;
}

void TCDailyDietViewController::viewDidLoad() {
    const gfx::Size screen = ui::Screen::size();
    const double W = screen.width, H = screen.height;
    view()->setBackgroundColor(gfx::Color::whiteColor());

    // 4:3 like the uploaded picture and centred 100 points above the middle: top = H/2 - 0.375W -
    // 100.
    image = ui::ImageView::create({0, H / 2 - 0.375 * W - 100, W, 0.75 * W});
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    image->setBackgroundColor(gfx::Color::whiteColor());
    image->setUserInteractionEnabled(true);
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak = weakSelf<TCDailyDietViewController>()](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->imageTapped1();
    });
    image->addGestureRecognizer(tap);
    view()->addSubview(image);

    RecipeNoImg = ui::ImageView::create({W / 2 - 60, H / 2 - 184, 120, 60});
    RecipeNoImg->setImage(gfx::Image::named("bowl"));
    RecipeNoImg->setHidden(true);
    view()->addSubview(RecipeNoImg);
    RecipeNoLab = ui::Label::create({0, RecipeNoImg->frame().maxY() + 5, W, 40});
    RecipeNoLab->setText("还没有上传食谱哦");
    RecipeNoLab->setTextAlignment(ui::TextAlignment::Center);
    RecipeNoLab->setHidden(true);
    view()->addSubview(RecipeNoLab);

    titlelable = Common::doMyNavigation("食谱");
    titlelable->setFrame({0, 0, 200, 30});
    navigationItem().setTitleView(titlelable);

    // Created with its top at the screen height, out of sight until calendarClick raises it.
    pickV = RecipeDatePanel::create(W, H);
    pickV->onCancel = [weak = weakSelf<TCDailyDietViewController>()] {
        if (auto self = weak.lock()) {
            self->rightBtn1->setSelected(false);
            // Cancel and confirm also deselect the calendar button, so its next press raises the
            // panel again.
            self->pickV->moveTop(ui::Screen::size().height - 44, kPanelSeconds);
        }
    };
    pickV->onConfirm = [weak = weakSelf<TCDailyDietViewController>()] {
        if (auto self = weak.lock()) {
            self->rightBtn1->setSelected(false);
            // Confirm asks for the wheel's day; the panel goes down before any answer arrives.
            self->addNetWorkWithDate(self->pickV->chosenDay());
            self->pickV->moveTop(ui::Screen::size().height - 44, kPanelSeconds);
        }
    };
    view()->addSubview(pickV);

    rightBtn1 = ui::Button::create({0, 0, 25, 25});
    rightBtn1->setBackgroundImage(gfx::Image::named("calendar"));
    rightBtn1->addAction(
        [weak = weakSelf<TCDailyDietViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->calendarClick();
        },
        ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(rightBtn1));

    deleteButton = ui::Button::create({30, H - 134, 50, 50});
    deleteButton->setBackgroundImage(gfx::Image::named("DeletePicture"));
    deleteButton->addAction(
        [weak = weakSelf<TCDailyDietViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->deleteButClick();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(deleteButton);
    jumpButton = ui::Button::create({W / 2 - 30, H - 144, 60, 60});
    jumpButton->setBackgroundImage(gfx::Image::named("jumpBtn"));
    jumpButton->addAction(
        [weak = weakSelf<TCDailyDietViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->jumpBtnClick();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(jumpButton);

    // Only an administrator of one kindergarten manages recipes; a manager never does.
    auto& defaults = fnd::UserDefaults::standard();
    // The role is checked once, here, by hiding both buttons from everyone else.
    const bool manages = defaults.integerForKey("isManager") != 1 && defaults.integerForKey("type") == 2;
    deleteButton->setHidden(!manages);
    jumpButton->setHidden(!manages);

    // Only the first day comes from firstQueryDay; later days come from the panel.
    addNetWorkWithDate(firstQueryDay(fnd::Date::now()));
}

void TCDailyDietViewController::calendarClick() {
    rightBtn1->setSelected(!rightBtn1->isSelected());
    const double H = ui::Screen::size().height;
    if (rightBtn1->isSelected()) {
        view()->bringSubviewToFront(pickV);
        // H - 328 is kHeight (284) above the lowered top H - 44, so the raised panel ends 44
        // points above the screen bottom.
        pickV->moveTop(H - 328, kPanelSeconds);
    } else {
        pickV->moveTop(H - 44, kPanelSeconds);
    }
}

// ---- the recipe

void TCDailyDietViewController::addNetWorkWithDate(const std::string& day) {
    // Recorded before the post so backDailYDietVC asks again for this day even while its answer is
    // pending.
    shownDay_ = day;
    net::FormFields form = signedInFields();
    form.set("meal_date", day);
    // For the teacher class id the query goes by teacher; otherwise it goes by school, with an
    // empty field when no school id was given.
    if (class_id == kTeacher)
        form.set("teacherId", fnd::json::text(fnd::UserDefaults::standard().objectForKey("teacherId")));
    else
        form.set("schoolId", school_id.value_or(""));
    form.set("clientType", "2");
    showSpinner();
    // Only the latest day asked is shown; the spinner stays until its answer comes.
    const LatestRequest::Ticket ticket = recipeQueries_.start();
    TCHttpTool::POST(
        fnd::Settings::recipeServiceURL() + "getRecipe", form,
        [weak = weakSelf<TCDailyDietViewController>(), ticket](const nlohmann::json& reply) {
            auto self = weak.lock();
            // A stale ticket ends here, so a late answer for an earlier day can neither show its
            // recipe nor hide the spinner.
            if (!self || !self->recipeQueries_.answer(ticket)) return;
            self->hideSpinner();
            if (!TCHttpTool::succeeded(reply)) {
                self->alertViewWithTitle(fnd::json::text(reply, "msg"));
                return;
            }
            // Anything but a recipe record (empty, null, absent) means no recipe covers the day.
            const auto& recipe = fnd::json::field(reply, "returnResult");
            if (recipe.is_object() && !recipe.empty())
                self->showRecipe(recipe);
            else
                self->showNoRecipe();
        },
        [weak = weakSelf<TCDailyDietViewController>(), ticket](const net::Error&) {
            auto self = weak.lock();
            if (!self || !self->recipeQueries_.answer(ticket)) return;
            self->alertViewWithTitle("获取失败");
            self->hideSpinner();
        });
}

std::string TCDailyDietViewController::pictureAddress(const std::string& img) {
    // A path starting with '/' is resolved by DataManager alone.
    if (!img.empty() && img[0] == '/') return DataManager::sharedManager().imageAddress(img);
    // A full address is accepted only when it starts with the image host or the API host followed
    // by '/'; the rest, slash included, is rebuilt on that host.
    for (const std::string& host : {DataManager::sharedManager().imgURL, fnd::Settings::apiHost()}) {
        if (!host.empty() && img.size() > host.size() && img.compare(0, host.size(), host) == 0 && img[host.size()] == '/')
            return DataManager::imageAddress(host, img.substr(host.size()));
    }
    // Anything else gives an empty address, which also leaves imageTapped1 with nothing to open.
    return {};
}

void TCDailyDietViewController::showRecipe(const nlohmann::json& recipe) {
    RecipeNoImg->setHidden(true);
    RecipeNoLab->setHidden(true);
    // Holding the id is what lets deleteButClick send a request.
    arrID = fnd::json::text(recipe, "arId");
    // The date range takes the small font within the 200-point title; showNoRecipe restores 20.
    titlelable->setFont(gfx::Font::named("HelveticaNeue-Bold", 13));
    titlelable->setText(fnd::json::text(recipe, "start_date") + "-" + fnd::json::text(recipe, "end_date"));
    imageDate = pictureAddress(fnd::json::text(recipe, "img"));
    net::ImageLoader::shared().setImage(image.get(), imageDate, gfx::Image(),
                                        [weak = std::weak_ptr<ui::ImageView>(image)](const gfx::Image& picture) {
                                            if (auto view = weak.lock()) view->setImage(picture);
                                        });
    image->setUserInteractionEnabled(true);
}

void TCDailyDietViewController::showNoRecipe() {
    RecipeNoImg->setHidden(false);
    RecipeNoLab->setHidden(false);
    // Cancels a load still running for an earlier recipe so its picture cannot appear over the
    // empty state.
    net::ImageLoader::shared().cancel(image.get());
    image->setImage(gfx::Image());
    titlelable->setFont(gfx::Font::named("HelveticaNeue-Bold", 20));
    titlelable->setText("食谱");
    imageDate.clear();
    // Clearing arrID and imageDate makes delete and the picture tap do nothing.
    arrID.reset();
    image->setUserInteractionEnabled(false);
}

void TCDailyDietViewController::backDailYDietVC() {
    // Called after an accepted upload; reloads the day last asked, if there is one.
    if (!shownDay_.empty()) addNetWorkWithDate(shownDay_);
}

// ---- actions

// Without a recipe shown there is nothing to delete, and nothing is sent.
void TCDailyDietViewController::deleteButClick() {
    if (deleting_ || !arrID) return;
    net::FormFields form = signedInFields();
    form.set("arId", *arrID);
    // Set before the post so a second press returns at once, and so hideSpinner keeps the spinner
    // while the deletion is out.
    deleting_ = true;
    showSpinner();
    TCHttpTool::POST(
        fnd::Settings::recipeServiceURL() + "delRecipe", form,
        [weak = weakSelf<TCDailyDietViewController>()](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            self->deleting_ = false;
            self->hideSpinner();
            if (TCHttpTool::succeeded(reply)) {
                self->alertViewWithTitle("删除成功");
                // Success clears the shown recipe on screen instead of asking the server again.
                self->showNoRecipe();
            } else {
                self->alertViewWithTitle("删除失败");
            }
        },
        [weak = weakSelf<TCDailyDietViewController>()](const net::Error&) {
            if (auto self = weak.lock()) {
                self->deleting_ = false;
                self->alertViewWithTitle("检查网络");
                self->hideSpinner();
            }
        });
}

void TCDailyDietViewController::imageTapped1() {
    if (imageDate.empty()) return;
    auto browser = ImageViewController::create();
    // Opens the browser on the single picture address, starting at it.
    browser->setPhotoURLs({imageDate}, 0);
    presentViewController(browser, true);
}

void TCDailyDietViewController::jumpBtnClick() {
    // Passes on the same class and school ids; this screen becomes the weak delegate, so an
    // accepted upload calls backDailYDietVC.
    auto upload = TCAddRecipeViewController::create(class_id, school_id);
    upload->delegate = std::static_pointer_cast<TCAddRecipeVCDelegate>(
        std::static_pointer_cast<TCDailyDietViewController>(shared_from_this()));
    upload->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(upload, true);
}

// ---- overlays

void TCDailyDietViewController::showSpinner() { ui::ProgressHUD::showHUDAddedTo(view(), true); }

// The spinner goes once neither the latest query nor a deletion is out.
void TCDailyDietViewController::hideSpinner() {
    if (recipeQueries_.outstanding() || deleting_) return;
    ui::ProgressHUD::hideAllHUDsForView(view(), true);
}

void TCDailyDietViewController::alertViewWithTitle(const std::string& text) {
    // Shown for two seconds on the navigation controller's view; nothing appears without a
    // navigation controller.
    if (auto nav = navigationController()) Common::showTextHUD(nav->view(), text, 2);
}
