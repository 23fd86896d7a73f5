#pragma once
// One pupil of the attendance (a table row, reuse identifier "attendCell"): photo, name, a
// present and an absent button. A tap marks the pupil on the device (4 present, 3 absent),
// hands the shared list to the table and posts "attendNotication" with the one mark
// { atteId: "1" | "2" }, sent by the table, so only the screen that owns the table hears it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Other/CustomButton.h"
#include "Classes/SchoolClass/AtteListModel.h"
#include "Classes/SchoolClass/ReplaceModelDelegate.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"

class AttendCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "attendCell";
    static constexpr const char* kMarkNotification = "attendNotication";

    AttendCell();
    static std::shared_ptr<AttendCell> create();
    std::string className() const override { return "AttendCell"; }

    // The row `cellIndex` of the shared list; `sender` is the object the mark is posted with.
    void setModel(const std::shared_ptr<std::vector<AtteListModel>>& data, int64_t cellIndex, const void* sender);
    std::weak_ptr<ReplaceModelDelegate> delegate;

    void yesBtnAction();
    void noBtnAction();

    std::shared_ptr<ui::ImageView> headerImgView;
    std::shared_ptr<CustomButton> yesBtn, noBtn;
    std::shared_ptr<ui::Label> nameLab;
    std::map<std::string, std::string> attendDic;

    void layoutSubviews() override;

private:
    void mark(int64_t result);
    AtteListModel* model();

    std::shared_ptr<std::vector<AtteListModel>> data_;
    int64_t cellIndex_ = 0;
    const void* sender_ = nullptr;
    std::string photoAddress_;
};
