/*
 * One student row of the attendance list, with a present button and an absent button. setModel
 * points the cell at a shared list of rows and its index in that list. layoutSubviews then reads
 * that row to set the photo, the name, and the buttons' images and selection from atteResult
 * through lookFor. A tap marks the row 4 (present) or 3 (absent) in the shared list, hands the
 * list to the delegate, and posts kMarkNotification with sender_ and {atteId: "1" or "2"}.
 */
#include "Classes/SchoolClass/AttendCell.h"

#include "Classes/AppShell/DataManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Net/ImageLoader.h"

namespace {

struct ButtonLook {
    const char* yesSelectedImage;
    const char* noSelectedImage;
    bool yesSelected;
    bool noSelected;
};

// By atteResult: sent marks in grey, marks of this device in colour.
const ButtonLook* lookFor(int64_t atteResult) {
    // Indexed by atteResult. Example: 3 gives the pink and blue selected images, with only the
    // absent button selected.
    static const ButtonLook looks[] = {
        {"pink_selected", "blue_selected", false, false},  // 0 not marked
        {"gray_selected", "gray_selected", true, false},   // 1 present, sent
        {"gray_selected", "gray_selected", false, true},   // 2 absent, sent
        {"pink_selected", "blue_selected", false, true},   // 3 absent here
        {"pink_selected", "blue_selected", true, false},   // 4 present here
    };
    // Any other value returns null, and layoutSubviews then leaves the buttons as they were.
    if (atteResult < 0 || atteResult > 4) return nullptr;
    return &looks[atteResult];
}

}  // namespace

AttendCell::AttendCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::clear());
    setBackgroundView(nullptr);
    headerImgView = ui::ImageView::create({{15, 12.5}, {60, 60}});
    headerImgView->setCornerRadius(30);
    headerImgView->setClipsToBounds(true);
    nameLab = ui::Label::create({{85, 30}, {120, 25}});
    nameLab->setFont(gfx::Font::system(16));
    yesBtn = CustomButton::create({{0, 27.5}, {30, 30}});
    noBtn = CustomButton::create({{0, 27.5}, {30, 30}});
    // Both buttons show the unselected grey image before any row is set.
    for (auto& button : {yesBtn, noBtn}) button->setImage(gfx::Image::named("gray_noselected"), ui::ControlState::Normal);
    contentView()->addSubview(headerImgView);
    contentView()->addSubview(nameLab);
    contentView()->addSubview(yesBtn);
    contentView()->addSubview(noBtn);
}

std::shared_ptr<AttendCell> AttendCell::create() {
    // The actions are attached after make_shared, because weakSelf needs the cell to be owned by a
    // shared_ptr already.
    auto cell = std::make_shared<AttendCell>();
    cell->yesBtn->addAction(
        [weak = cell->weakSelf<AttendCell>()](ui::Control&) {
            if (auto self = weak.lock()) self->yesBtnAction();
        },
        ui::ControlEvent::TouchUpInside);
    cell->noBtn->addAction(
        [weak = cell->weakSelf<AttendCell>()](ui::Control&) {
            if (auto self = weak.lock()) self->noBtnAction();
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

void AttendCell::setModel(const std::shared_ptr<std::vector<AtteListModel>>& data, int64_t cellIndex,
                          const void* sender) {
    data_ = data;
    cellIndex_ = cellIndex;
    sender_ = sender;
    setNeedsLayout();
    // Lays the cell out at once, so the new row shows without waiting for the next layout pass.
    layoutSubviews();
}

AtteListModel* AttendCell::model() {
    // Returns null when there is no list or the index is out of range; callers then do nothing.
    if (!data_ || cellIndex_ < 0 || cellIndex_ >= static_cast<int64_t>(data_->size())) return nullptr;
    return &(*data_)[static_cast<size_t>(cellIndex_)];
}

void AttendCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    // Under the header's columns "上课" (ending 100 from the right) and "缺勤" (ending 20).
    yesBtn->setFrame({{width - 100 - 35, 27.5}, {30, 30}});
    noBtn->setFrame({{width - 20 - 35, 27.5}, {30, 30}});
    auto* row = model();
    if (!row) return;

    // An empty shImgNormal gives an empty address, not the bare imgURL.
    std::string address = row->shImgNormal.empty() ? std::string() : DataManager::sharedManager().imgURL + row->shImgNormal;
    // The photo is fetched again only when the address changed or no image is set yet, so laying
    // out the same row again does not reload it.
    if (address != photoAddress_ || !headerImgView->image()) {
        photoAddress_ = address;
        net::ImageLoader::shared().setImage(headerImgView.get(), address, gfx::Image::named("01_179"),
                                            [weak = std::weak_ptr(headerImgView)](const gfx::Image& image) {
                                                if (auto view = weak.lock()) view->setImage(image);
                                            });
    }
    nameLab->setText(row->stuName);

    if (const ButtonLook* look = lookFor(row->atteResult)) {
        yesBtn->setImage(gfx::Image::named("gray_noselected"), ui::ControlState::Normal);
        yesBtn->setImage(gfx::Image::named(look->yesSelectedImage), ui::ControlState::Selected);
        noBtn->setImage(gfx::Image::named("gray_noselected"), ui::ControlState::Normal);
        noBtn->setImage(gfx::Image::named(look->noSelectedImage), ui::ControlState::Selected);
        yesBtn->setSelected(look->yesSelected);
        noBtn->setSelected(look->noSelected);
    }
}

void AttendCell::yesBtnAction() {
    attendDic.clear();
    // Tapping the button that is already selected changes nothing, but attendDic is still emptied.
    if (yesBtn->isSelected()) return;
    mark(4);
}

void AttendCell::noBtnAction() {
    attendDic.clear();
    if (noBtn->isSelected()) return;
    mark(3);
}

void AttendCell::mark(int64_t result) {
    auto* row = model();
    if (!row) return;
    row->atteResult = result;
    const std::string atteId = fnd::text::numberText(row->atteId);
    // The delegate receives the updated list before the buttons change.
    if (auto table = delegate.lock()) table->replaceModel(data_);
    yesBtn->setSelected(result == 4);
    noBtn->setSelected(result == 3);
    // 4 becomes "1" and 3 becomes "2", the codes for present and absent as sent.
    const std::string value(result == 4 ? "1" : "2");
    // Each action clears attendDic first, so it holds only the latest tap's mark.
    attendDic.emplace(atteId, value);
    fnd::NotificationCenter::defaultCenter().post(kMarkNotification, sender_, {{atteId, value}});
}
