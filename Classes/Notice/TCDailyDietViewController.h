#pragma once
// "食谱": the recipe picture a kindergarten uploaded for the period holding a chosen day, today
// first, from the recipe service ("getRecipe"). The calendar button raises a date panel to
// choose another day; a day chosen while an earlier one is still being asked wins: only its
// answer is shown, and the spinner stays until it comes. An administrator of one kindergarten
// ("type" 2, not a manager) also deletes the recipe shown ("delRecipe") and opens the upload
// screen; after an upload the shown day is asked again. A tap on the picture opens it in the
// photo browser.
//
// The kindergarten tab opens it as
//   TCDailyDietViewController::create("12", "101")   // a manager or an administrator: class, kindergarten
//   TCDailyDietViewController::create("教师", std::nullopt)  // anyone else: by the user's teacher id

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/LatestRequest.h"
#include "Classes/Notice/RecipeDatePanel.h"
#include "Classes/Notice/TCAddRecipeViewController.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"

class TCDailyDietViewController : public ui::ViewController, public TCAddRecipeVCDelegate {
public:
    static constexpr const char* kTeacher = "教师";

    static std::shared_ptr<TCDailyDietViewController> create(const std::string& classId,
                                                              const std::optional<std::string>& schoolId);
    std::string className() const override { return "TCDailyDietViewController"; }

    std::string class_id;                  // the class id, or "教师"
    std::optional<std::string> school_id;  // the kindergarten id; none for a teacher
    std::optional<std::string> arrID;      // the recipe shown ("arId")
    std::string imageDate;                 // the address of its picture

    std::shared_ptr<ui::ImageView> image;
    std::shared_ptr<ui::Label> titlelable;
    std::shared_ptr<ui::ImageView> RecipeNoImg;
    std::shared_ptr<ui::Label> RecipeNoLab;
    std::shared_ptr<ui::Button> rightBtn1;  // the calendar button; selected while the panel is up
    std::shared_ptr<RecipeDatePanel> pickV;
    std::shared_ptr<ui::Button> deleteButton, jumpButton;

    // Asks the recipe of the day ("2016-3-5" or "2016-03-05").
    void addNetWorkWithDate(const std::string& day);
    void deleteButClick();
    void imageTapped1();
    void jumpBtnClick();
    void calendarClick();

    // The first query's day: today without leading zeros ("2016-3-5").
    static std::string firstQueryDay(fnd::Date today);

    // An upload was accepted: the day shown is asked again.
    void backDailYDietVC() override;

protected:
    void viewDidLoad() override;

private:
    void showRecipe(const nlohmann::json& recipe);
    void showNoRecipe();
    void showSpinner();
    void hideSpinner();
    void alertViewWithTitle(const std::string& text);
    // The picture's address when it stays on the service's hosts; "" otherwise.
    static std::string pictureAddress(const std::string& img);

    std::string shownDay_;
    LatestRequest recipeQueries_;
    bool deleting_ = false;
};
