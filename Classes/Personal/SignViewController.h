#pragma once
// "签到", the daily sign-in: opening it signs the user in for today ("%@checkIn", once per
// opening). A new sign-in is congratulated with its points; then the current month is shown
// with today and every signed-in day of this month marked, under a head with the total
// points, the run of consecutive days and tomorrow's points. The grid reflects the date of the
// reply.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/NetWorkDelegate.h"
#include "Classes/Personal/DayModel.h"
#include "Classes/Personal/SignDayModel.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ViewController.h"

class SignViewController : public ui::ViewController,
                           public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegate,
                           public NetWorkDelegate {
public:
    static constexpr int64_t kCheckInTag = 64;

    static std::shared_ptr<SignViewController> create() {
        auto vc = std::make_shared<SignViewController>();
        vc->extendsUnderBars = false;  // the calendar is placed below the navigation bar
        return vc;
    }
    std::string className() const override { return "SignViewController"; }

    // The grid of the month of `now`: the previous month's last days before the 1st's weekday
    // column (Monday first), then every day, each with the run length of its sign-in in
    // `checkInList`. Only entries of that year and month count; an entry is skipped unless its
    // "ciCreateTime" is text beginning "yyyy-MM-dd" and its "ciContinuousNumber" a whole number,
    // or a text of decimal digits alone, from 0 to the 32-bit limit; a later entry of a day
    // overrides an earlier one.
    static std::vector<DayModel> loadMonthArr(fnd::Date now, const nlohmann::json& checkInList);
    // The grid of the current month from the last reply.
    std::vector<DayModel> loadCurrentMonthArr() const;
    static void calculateDaysInPreviousMonthWithDate(fnd::Date date, std::vector<DayModel>& array);
    static void calculateDaysInCurrentMonthWithDate(fnd::Date date, const nlohmann::json& checkInList,
                                                    std::vector<DayModel>& array);
    // "恭喜您！成功领取%@个Zorbel豆,明天继续签到可领取%@个。"
    static std::string congratulationText(const SignDayModel& model);

    // Collection.
    int numberOfItemsInSection(ui::CollectionView&, int) override { return int(dayModelArr_.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                   ui::IndexPath ip) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(ui::CollectionView& collection,
                                                                                  const std::string& kind,
                                                                                  ui::IndexPath ip) override;

    // The older request object's answers for the sign-in's tag (nothing sends them).
    void doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) override;
    void doNetWorkFailed(const net::Error& error, const NetWorkRequest& request) override;

    const std::optional<SignDayModel>& dataModel() const { return dataModel_; }
    const std::vector<DayModel>& dayModelArr() const { return dayModelArr_; }
    std::shared_ptr<ui::CollectionView> calendarCollectionView() const { return calendarCollectionView_; }

protected:
    void viewDidLoad() override;

private:
    void requestCheckIn();
    void showCheckIn(const nlohmann::json& reply);
    void _initViews();

    std::optional<SignDayModel> dataModel_;
    std::vector<DayModel> dayModelArr_;
    std::shared_ptr<ui::CollectionView> calendarCollectionView_;
};
