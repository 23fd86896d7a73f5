#pragma once
// The head of the sign-in calendar: the total points, "已连续领取%@天", tomorrow's points beside
// "明日领取", and the weekday names Monday first over a thin line. It rebuilds itself at each
// layout from its model; without one every figure reads 0.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Personal/SignDayModel.h"
#include "Platform/UI/CollectionReusableView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

class SignReusableHeaderView : public ui::CollectionReusableView {
public:
    static constexpr const char* kReuseIdentifier = "SignHeader";

    explicit SignReusableHeaderView(const gfx::Rect& frame = {}) : ui::CollectionReusableView(frame) {}
    static std::shared_ptr<SignReusableHeaderView> create() { return std::make_shared<SignReusableHeaderView>(); }
    std::string className() const override { return "SignReusableHeaderView"; }

    // Then setNeedsLayout: the view rebuilds at its next layout.
    void setModel(const std::optional<SignDayModel>& model) { model_ = model; }
    const std::optional<SignDayModel>& model() const { return model_; }
    // The weekday labels take the first seven names, in order.
    void updateWithDayNames(const std::vector<std::string>& names);

    void layoutSubviews() override;

    std::shared_ptr<ui::Label> babyName() const { return _babyName.lock(); }
    std::shared_ptr<ui::Label> babyNickName() const { return _babyNickName.lock(); }

private:
    std::optional<SignDayModel> model_;
    // Owned by this view, rebuilt at each layout.
    std::weak_ptr<ui::ImageView> _headImgView;
    std::weak_ptr<ui::Label> _babyName;
    std::weak_ptr<ui::Label> _babyNickName;
    std::weak_ptr<ui::Label> day1OfTheWeekLabel, day2OfTheWeekLabel, day3OfTheWeekLabel, day4OfTheWeekLabel,
        day5OfTheWeekLabel, day6OfTheWeekLabel, day7OfTheWeekLabel;
};
