#pragma once
// A month calendar shown as a sheet from the bottom of the screen: the month's days in
// weeks from Sunday, today in its colour, the chosen day on its background, a mark under
// the days its owner says have items, and buttons for the months before and after. Picking
// a day reports it to the delegate (at once when it closes on selection, else by "确定").

#include <functional>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace ui {

class MonthDatePickerSheet;

class MonthDatePickerSheetDelegate {
public:
    virtual ~MonthDatePickerSheetDelegate() = default;
    virtual void datePickerDonePressed(MonthDatePickerSheet&, fnd::Date) {}
    virtual void datePickerCancelPressed(MonthDatePickerSheet&) {}
};

class MonthDatePickerSheet : public View {
public:
    MonthDatePickerSheet();
    static std::shared_ptr<MonthDatePickerSheet> create() { return std::make_shared<MonthDatePickerSheet>(); }
    std::string className() const override { return "MonthDatePickerSheet"; }

    // The chosen day; its month is the one shown.
    fnd::Date date() const { return date_; }
    void setDate(fnd::Date d);
    std::shared_ptr<MonthDatePickerSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<MonthDatePickerSheetDelegate>& d) { delegate_ = d; }
    bool showsClearButton = false;
    bool closesOnSelection = false;
    gfx::Color selectedDayBackgroundColor = gfx::Color::rgb255(0, 122, 255);
    gfx::Color todayColor = gfx::Color::red();
    // Asked for each day drawn: whether to mark it.
    std::function<bool(fnd::Date)> hasItems;
    // Presentation: how long the sheet slides, the shadow under it, whether the screen
    // behind is pushed back.
    double animationDuration = 0.3;
    double shadowOpacity = 0.5;
    bool pushesParentBack = true;

    // Shows the sheet over the whole window of `view` (the key window when none).
    void presentInView(const std::shared_ptr<View>& view);
    void dismiss();
    bool isPresented() const { return superviewPointer() != nullptr; }

    // The month shown (its first day) and moving by months.
    fnd::Date shownMonth() const { return month_; }
    void showPreviousMonth();
    void showNextMonth();
    // The button of a day of the shown month, null outside it.
    std::shared_ptr<Button> buttonForDay(int day) const;
    bool isMarked(int day) const;
    // A tap on a day of the shown month, as a finger would.
    void pickDay(int day);

    void layoutSubviews() override;

private:
    void rebuild();
    fnd::Calendar calendar_;
    fnd::Date date_, month_;
    std::weak_ptr<MonthDatePickerSheetDelegate> delegate_;
    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> title_;
    std::vector<std::shared_ptr<Button>> days_;
    std::vector<bool> marks_;
    std::shared_ptr<View> grid_;
};

}  // namespace ui
