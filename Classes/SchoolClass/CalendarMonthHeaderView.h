#pragma once
// The header of one month of the course calendar: "2015年 9月" and the weekday row "日" to "六".

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/CollectionReusableView.h"
#include "Platform/UI/Label.h"

class CalendarMonthHeaderView : public ui::CollectionReusableView {
public:
    static constexpr const char* kReuseIdentifier = "MonthHeaderView";

    explicit CalendarMonthHeaderView(const gfx::Rect& frame = {});
    static std::shared_ptr<CalendarMonthHeaderView> create(const gfx::Rect& frame = {});
    std::string className() const override { return "CalendarMonthHeaderView"; }

    // Writes the first seven names into the weekday labels; an empty list changes nothing.
    void updateWithDayNames(const std::vector<std::string>& dayNames);

    void layoutSubviews() override;

    std::shared_ptr<ui::Label> masterLabel() const { return masterLabel_; }
    const std::vector<std::shared_ptr<ui::Label>>& dayLabels() const { return dayLabels_; }

private:
    static constexpr double kDesignWidth = 320;
    std::shared_ptr<ui::Label> masterLabel_;
    std::vector<std::shared_ptr<ui::Label>> dayLabels_;
};
