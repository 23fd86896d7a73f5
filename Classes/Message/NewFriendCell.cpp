/*
 * Shows one friend request read from the JSON dataDic, which layoutSubviews reads again on each
 * pass. The caller sets dataDic, row and delegate before layout. Both answer buttons carry row +
 * kButtonTagBase as their tag. The actions subtract the base and pass the index to the delegate,
 * if it still exists.
 */
#include "Classes/Message/NewFriendCell.h"

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatBubbleStyle.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Screen.h"

namespace {
// Row 3 gets tag 203, and an action turns 203 back into index 3.
constexpr int kButtonTagBase = 200;
const gfx::Color kAgreeGreen = gfx::Color::rgb255(105, 215, 200);

std::shared_ptr<ui::Button> answerButton(const std::string& title, const gfx::Color& background) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setTitle(title);
    button->titleLabel()->setFont(gfx::Font::system(11));
    button->setBackgroundColor(background);
    button->setCornerRadius(5);
    button->setClipsToBounds(true);
    return button;
}

std::shared_ptr<ui::Label> clearLabel(const gfx::Font& font, const gfx::Color& color) {
    auto label = ui::Label::create();
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(font);
    label->setTextColor(color);
    return label;
}
}  // namespace

NewFriendCell::NewFriendCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    toDayStr = fnd::DateFormatter::format(fnd::Date::now(), "yyyy-MM-dd");
    headerImgView = ui::ImageView::create();
    headerImgView->setCornerRadius(20);
    headerImgView->setClipsToBounds(true);
    redLightImgView = ui::View::create();
    redLightImgView->setBackgroundColor(gfx::Color::red());
    redLightImgView->setCornerRadius(2.5);
    redLightImgView->setClipsToBounds(true);
    nickNameLabel = clearLabel(gfx::Font::system(15), gfx::Color::black());
    extraLabel = clearLabel(gfx::Font::system(13), gfx::Color::gray());
    timeLable = clearLabel(gfx::Font::system(13), gfx::Color::gray());
    agreeLabel = clearLabel(gfx::Font::system(11), kAgreeGreen);
    disAgreeButton = answerButton("拒绝", gfx::Color::rgb255(205, 205, 205));
    agreeButton = answerButton("同意", kAgreeGreen);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             headerImgView, redLightImgView, nickNameLabel, extraLabel, timeLable, agreeLabel, disAgreeButton,
             agreeButton})
        contentView()->addSubview(view);
    // The separator is added to the cell itself rather than its contentView.
    auto line = ui::ImageView::create({{40, 58}, {ui::Screen::size().width - 40, 1}});
    line->setImage(gfx::Image::named("bg_classes_line"));
    addSubview(line);
}

std::shared_ptr<NewFriendCell> NewFriendCell::create() {
    auto cell = std::make_shared<NewFriendCell>();
    // Only create wires the two buttons; a cell made with the constructor alone does not answer
    // taps.
    cell->disAgreeButton->addTarget(cell, &NewFriendCell::disAgreeAction, ui::ControlEvent::TouchUpInside);
    cell->agreeButton->addTarget(cell, &NewFriendCell::agreeAction, ui::ControlEvent::TouchUpInside);
    return cell;
}

void NewFriendCell::agreeAction(ui::Button& button) {
    // The delegate is held weakly. If it is gone, the tap does nothing.
    if (auto list = delegate.lock()) list->agreeNewFriend(button.tag() - kButtonTagBase);
}

void NewFriendCell::disAgreeAction(ui::Button& button) {
    if (auto list = delegate.lock()) list->disAgreeNewFriend(button.tag() - kButtonTagBase);
}

std::string NewFriendCell::timeText(const std::string& createTime, const std::string& today) {
    // The text needs exactly one space. On `today`, the first two ":" parts are used; on another
    // day, the three "-" parts of the date are needed.
    const auto parts = fnd::text::split(createTime, " ");
    if (parts.size() != 2) return "";
    if (parts[0] == today) {
        const auto time = fnd::text::split(parts[1], ":");
        return time.size() >= 2 ? time[0] + "时" + time[1] + "分" : "";
    }
    const auto date = fnd::text::split(parts[0], "-");
    return date.size() == 3 ? date[1] + "月" + date[2] + "日" : "";
}

void NewFriendCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double W = ui::Screen::size().width;
    headerImgView->setFrame({{15, 10}, {40, 40}});
    const std::string avatar = fnd::json::text(dataDic, "ahImgNormal");
    // The avatar is reloaded only when its address changed or no image is shown. shownAvatar_ is
    // updated only when a load starts.
    if (avatar != shownAvatar_ || !headerImgView->image()) {
        ChatBubbleStyle::showAvatar(headerImgView, DataManager::sharedManager().imageAddress(avatar), "01_179");
        shownAvatar_ = avatar;
    }
    nickNameLabel->setFrame({{65, 10}, {180, 20}});
    nickNameLabel->setText(fnd::json::text(dataDic, "aNickname"));
    extraLabel->setFrame({{65, 30}, {180, 20}});
    extraLabel->setText("请求与您成为小伙伴...");
    timeLable->setFrame({{W - 80, 10}, {60, 20}});
    timeLable->setText(timeText(fnd::json::text(dataDic, "afaCreateTime"), toDayStr));

    // A reused row shows only what its own request's state asks for.
    const int64_t status = fnd::json::integer(dataDic, "afaStatus");
    // Status 0 waits for an answer, 1 is agreed and 2 refused. Any other value hides the dot, both
    // buttons and the state label.
    const bool pending = status == 0;
    redLightImgView->setHidden(!pending);
    disAgreeButton->setHidden(!pending);
    agreeButton->setHidden(!pending);
    agreeLabel->setHidden(status != 1 && status != 2);
    if (pending) {
        redLightImgView->setFrame({{55, 7}, {5, 5}});
        disAgreeButton->setFrame({{W - 90, 30}, {35, 18}});
        agreeButton->setFrame({{W - 50, 30}, {35, 18}});
        disAgreeButton->setTag(int(row) + kButtonTagBase);
        agreeButton->setTag(int(row) + kButtonTagBase);
    } else {
        agreeLabel->setFrame({{W - 70, 30}, {60, 20}});
        // Any status other than 1 sets "已拒绝"; for values other than 2 the label is already hidden.
        agreeLabel->setText(status == 1 ? "已同意" : "已拒绝");
    }
}
