#pragma once
// "统计": one class's figures for a chosen day and its week (Monday to Sunday): a circle per
// day for its attendance, the day's pupils present and lesson state, parent bindings, activity
// on class notices, pupils joining and leaving, and a gauge of how far the day's lesson has
// run. The day moves by a tap on its circle, by the month date-picker sheet, and the page
// reloads when pulled down. Every move asks the server and rebuilds the page from the reply.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/SchoolClass/PercentageChart.h"
#include "Classes/SchoolClass/StatisticsModel.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/MonthDatePickerSheet.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"

class StatisticsViewController : public ui::ViewController, public ui::MonthDatePickerSheetDelegate {
public:
    // The page starts under the navigation bar.
    static std::shared_ptr<StatisticsViewController> create() {
        auto vc = std::make_shared<StatisticsViewController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    ~StatisticsViewController() override;
    std::string className() const override { return "StatisticsViewController"; }

    void setClassID(int32_t classID) { classID_ = classID; }
    int32_t classID() const { return classID_; }

    // Posts the statistics request for the day (without "date" when there is none).
    void loadWithDate(std::optional<fnd::Date> date);
    // Monday 0 to Sunday 6 in the device's calendar.
    static int32_t getWeekdayNum(fnd::Date date);

    void dataButtonAction(ui::Button& circle);
    void rightButtonAction();
    void datePickerDonePressed(ui::MonthDatePickerSheet& picker, fnd::Date date) override;
    void datePickerCancelPressed(ui::MonthDatePickerSheet& picker) override;
    void downLoad();
    void doback();

    fnd::Date curDate() const { return curDate_; }
    int32_t flag() const { return flag_; }
    float pencent() const { return pencent_; }
    std::shared_ptr<PercentageChart> chart() const { return chart_; }
    std::shared_ptr<ui::ScrollView> page() const { return scrollView_; }
    std::shared_ptr<ui::MonthDatePickerSheet> datePicker() const { return datePicker_; }

    // The gauge value of a lesson from `start` to `end` ("HH:mm:ss", "" counts as midnight) at
    // `now` on the same day: how far it has run, in percent (unclamped). A lesson whose start
    // equals its end (a day without a lesson reads 00:00 to 00:00) has nothing to run: 0.
    static double lessonProgress(const std::string& start, const std::string& end, const std::string& now);
    // Whether the lesson lasts at all (its start differs from its end).
    static bool hasLessonTime(const std::string& start, const std::string& end);

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void showReply(const nlohmann::json& reply);
    void _initViews();
    void buildWeekStrip(ui::View& page, double width);
    void buildFigureBlock(ui::View& page, double width, double ruleY, const std::vector<std::string>& headers,
                          const std::vector<std::string>& values);
    void buildMovementBlock(ui::View& page, double width);
    void circleRidiusView();
    void percentAction();
    bool dayHasLesson(fnd::Date day) const;

    // The day records sorted by "regcCurrDate"; a record of a weekday the reply left out is null.
    const nlohmann::json& sortedRecord(int weekday) const;
    const nlohmann::json& receivedRecord(int weekday) const;

    int32_t classID_ = 0;
    fnd::Date curDate_;
    int32_t flag_ = 200;
    std::vector<StatisticsModel> data_;
    nlohmann::json dataDic_;
    nlohmann::json sortedDays_ = nlohmann::json::array();
    std::string mondayStr_;
    bool isMonday_ = false;
    std::vector<std::string> weekLabelArr_;
    float pencent_ = 0;
    std::shared_ptr<PercentageChart> chart_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::RefreshHeader> refreshHeader_;
    bool scrollViewState_ = false;
    bool isRefresh_ = false;
    std::shared_ptr<ui::MonthDatePickerSheet> datePicker_;
    std::shared_ptr<fnd::Timer> percentTimer_;
};
