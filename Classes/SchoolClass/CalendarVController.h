#pragma once
// "课程安排": the second step of class creation. The creation form hands over the course
// period and the class's values; the screen shows the period as a column of month calendars
// with every weekday of the period chosen in advance. Tapping a day adds or removes it, and
// "完成" posts the class with its course days ("%@addClass"). A second tap on "完成" while the
// class is being created is ignored; a refused creation keeps every choice.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/SchoolClass/CalendarDayModel.h"
#include "Classes/SchoolClass/CalendarLogic.h"
#include "Platform/Net/FormFields.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ViewController.h"

class CalendarVController : public ui::ViewController,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegate {
public:
    static std::shared_ptr<CalendarVController> create() { return std::make_shared<CalendarVController>(); }
    std::string className() const override { return "CalendarVController"; }

    // Set by the creation form before the screen is shown: the course period as "yyyy-MM-dd"
    // and the class form ("renshu", "className", "schoolIDStr", "gradeIDStr", "SemesterIDStr",
    // "tearchIDStr").
    std::string startStr;
    std::string endStr;
    nlohmann::json dict = nlohmann::json::object();
    void setStartStr(const std::string& s) { startStr = s; }
    void setEndStr(const std::string& s) { endStr = s; }
    void setDict(const nlohmann::json& d) { dict = d; }

    const std::vector<CalendarLogic::CalendarMonth>& calendarMonth() const { return calendarMonth_; }
    // The chosen course days in the order they were chosen.
    const std::vector<std::shared_ptr<CalendarDayModel>>& dateArray() const { return dateArray_; }
    std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_; }

    void finishAction();
    // The fields of "%@addClass" for the current choice.
    net::FormFields addClassFields() const;

    // Collection data and taps.
    int numberOfSectionsInCollectionView(ui::CollectionView&) override;
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath ip) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(ui::CollectionView&,
                                                                                  const std::string& kind,
                                                                                  ui::IndexPath ip) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    void initViews();
    void buildCalendar();
    std::shared_ptr<CalendarDayModel> recordAt(ui::IndexPath ip) const;
    void showCreateReply(const nlohmann::json& reply);

    std::vector<CalendarLogic::CalendarMonth> calendarMonth_;
    std::vector<std::shared_ptr<CalendarDayModel>> dateArray_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    bool creating_ = false;
};
