/*
 * Builds one message row a single time from the layout frames in `tcCf` and the message model
 * those frames hold, and forwards its taps to a weakly held delegate. The factory builds the cell
 * only after it is owned by a shared pointer, because build and addReplyLines pass
 * `shared_from_this()` as the target of the buttons and as the photo grid's delegate. timeText
 * turns a China-time message stamp into a relative label. Reply lines are drawn only when the
 * layout holds some. Each reply name button is tagged with its index, so a delegate can find the
 * reply it stands for.
 */
#include "Classes/Notice/TCTableViewCell.h"

#include "Classes/AppShell/DataManager.h"
#include "Classes/Other/UIImage+image.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Net/ImageLoader.h"

namespace {

// 0.6 of white equals 153/255, so the two greys differ only slightly: 150 against 153 out of 255.
const gfx::Color kGrey150 = gfx::Color::white(150.0 / 255);
const gfx::Color kGrey153 = gfx::Color::white(0.6);

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const std::string& text, const gfx::Font& font) {
    auto l = ui::Label::create(frame);
    l->setText(text);
    l->setFont(font);
    return l;
}

// The stored id is compared as text, so a message's numeric aId is turned into text before the two
// are compared.
std::string signedInAccountId() { return fnd::json::text(fnd::UserDefaults::standard().objectForKey("aId")); }

// The date is cut to whole seconds through milliseconds: 10.75 s becomes 10750 ms, then 10 s.
int64_t wholeSeconds(fnd::Date date) {
    return static_cast<int64_t>(date.timeIntervalSince1970() * 1000) / 1000;
}

}  // namespace

TCTableViewCell::TCTableViewCell(std::shared_ptr<TCCalculateFrame> frame) : tcCf(std::move(frame)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

// build cannot run in the constructor because `shared_from_this()` needs an owning pointer, which
// exists only after make_shared returns.
std::shared_ptr<TCTableViewCell> TCTableViewCell::initWithLYMultiPicture(std::shared_ptr<TCCalculateFrame> frame) {
    auto cell = std::make_shared<TCTableViewCell>(std::move(frame));
    cell->build();
    return cell;
}

std::string TCTableViewCell::timeText(const std::string& cmCreateTime, fnd::Date now) {
    // The stamp is read as China time; the parts compared below come from formatters built with a
    // pattern only.
    auto parsed = fnd::DateFormatter("yyyy-MM-dd HH:mm:ss", "zh_CN", "Asia/Shanghai").date(cmCreateTime);
    // An unreadable stamp gives an empty label.
    if (!parsed) return {};
    // Both dates are cut to whole seconds before they are compared.
    const fnd::Date message(static_cast<double>(wholeSeconds(*parsed)));
    const fnd::Date current(static_cast<double>(wholeSeconds(now)));
    auto local = [](fnd::Date date, const char* pattern) { return fnd::DateFormatter(pattern).string(date); };

    // "Today" means the same yyyy-MM-dd text, not a span of 24 hours.
    if (local(message, "yyyy-MM-dd") == local(current, "yyyy-MM-dd")) {
        // Noon to one o'clock is afternoon too: 12:30 reads "下午 12:30".
        const int64_t hour = fnd::text::integerValue(local(message, "HH"));
        // Afternoon uses the 12-hour "hh" and morning the 24-hour "HH": 13:05 reads "下午 01:05" and
        // 09:05 reads "上午 09:05".
        return hour >= 12 ? "下午 " + local(message, "hh:mm") : "上午 " + local(message, "HH:mm");
    }
    // Any change of year or month shows the full date, so a message from the 31st seen on the 1st
    // shows its date and not "昨天".
    if (local(message, "yyyy") != local(current, "yyyy") || local(message, "MM") != local(current, "MM"))
        return local(message, "yyyy-MM-dd");
    // The difference is taken within one month: now on the 5th and a message from the 3rd give 2,
    // which means "前天".
    const int64_t days = fnd::text::integerValue(local(current, "dd")) - fnd::text::integerValue(local(message, "dd"));
    if (days == 1) return "昨天 " + local(message, "HH:mm");
    if (days == 2) return "前天 " + local(message, "HH:mm");
    // Three or more days back, or a difference below 1, also shows the date.
    return local(message, "yyyy-MM-dd");
}

void TCTableViewCell::build() {
    const TCCalculateFrame& f = *tcCf;
    const BaseModel1& m = f.baseModel();
    auto content = contentView();
    auto self = std::static_pointer_cast<TCTableViewCell>(shared_from_this());

    imageV = ui::ImageView::create(f.iconViewF);
    content->addSubview(imageV);
    // When the message has no avatar address, the "01_179" picture is shown; otherwise the view
    // starts with an empty image until the download arrives.
    const std::string avatar = DataManager::sharedManager().imageAddress(textOf(m.ahImgNormal));
    net::ImageLoader::shared().setImage(imageV.get(), avatar, avatar.empty() ? gfx::Image::named("01_179") : gfx::Image(),
                                        [weak = std::weak_ptr<ui::ImageView>(imageV)](const gfx::Image& image) {
                                            if (auto view = weak.lock()) view->setImage(image);
                                        });

    titleLable = label(f.titleViewF, textOf(m.cmTitle), gfx::Font::named("HelveticaNeue-Bold", 15));
    titleLable->setTextColor(gfx::Color::rgb255(46, 57, 84));
    content->addSubview(titleLable);

    contentLable = label(f.contentViewF, textOf(m.cmeContent), gfx::Font::system(14));
    contentLable->setNumberOfLines(0);
    content->addSubview(contentLable);

    comeLabel = label(f.fromName, "来自于" + textOf(m.aNickname), gfx::Font::system(12));
    comeLabel->setTextColor(kGrey153);
    content->addSubview(comeLabel);

    // The delete button appears only when the message has an aId and its text equals the signed-in
    // account id, for example aId 42 and stored "42".
    if (m.aId && std::to_string(*m.aId) == signedInAccountId()) {
        deletebtn = ui::Button::create(f.deletemessageF);
        deletebtn->setTitle("删除");
        deletebtn->titleLabel()->setFont(gfx::Font::system(12));
        deletebtn->setTitleColor(gfx::Color::rgb255(142, 155, 193));
        deletebtn->addTarget(self, &TCTableViewCell::deleteTapped, ui::ControlEvent::TouchUpInside);
        content->addSubview(deletebtn);
    }

    photo = LYPhotoView::create(f.pictureViewF);
    // The count and both address lists are filled before configImages, and the two lists follow
    // the same photo order.
    photo->imageCount = m.photos().size();
    for (const TCPhoto& picture : m.photos()) {
        photo->imageURLS.push_back(DataManager::sharedManager().imageAddress(textOf(picture.cmpUrlOriginal)));
        photo->smallImageURLS.push_back(DataManager::sharedManager().imageAddress(textOf(picture.cmpUrlSmall)));
    }
    photo->configImages();
    // The cell itself receives thumbnail taps through imageTappedByController.
    photo->delegate = std::static_pointer_cast<LYPhotoViewDelegate>(self);
    content->addSubview(photo);

    // The time label is worked out once, against the clock at build time.
    timeLable = label(f.timeViewF, timeText(textOf(m.cmCreateTime), fnd::Date::now()), gfx::Font::system(12));
    timeLable->setTextColor(kGrey153);
    content->addSubview(timeLable);

    comments = ui::Button::create(f.commentsViewF);
    // Tag 1000 keeps the reply button apart from the reply name buttons, which are tagged with
    // their indexes; this button fires on touch down, the name buttons on touch up inside.
    comments->setTag(kReplyButtonTag);
    comments->addTarget(self, &TCTableViewCell::replyTapped, ui::ControlEvent::TouchDown);
    auto icon = ui::ImageView::create(f.imageF);
    icon->setImage(gfx::Image::named("cla_comment"));
    comments->addSubview(icon);
    // The count is the number of replies in the model, for example "(3)".
    auto count = label(f.titleF, "(" + std::to_string(m.replies().size()) + ")", gfx::Font::system(13));
    count->setTextColor(kGrey150);
    comments->addSubview(count);
    content->addSubview(comments);

    // Without reply lines `replImageV` stays null.
    if (!f.replyLines.empty()) addReplyLines();
}

void TCTableViewCell::addReplyLines() {
    const TCCalculateFrame& f = *tcCf;
    auto self = std::static_pointer_cast<TCTableViewCell>(shared_from_this());
    replImageV = ui::ImageView::create(f.thumbUpViewF);
    replImageV->setImage(UIImage_image::resizableImageWithName("home_ThumbUpBackground"));
    // Interaction is turned on so that the name buttons placed inside the background can receive
    // taps.
    replImageV->setUserInteractionEnabled(true);
    contentView()->addSubview(replImageV);

    const auto& replies = f.baseModel().replies();
    const std::string accountId = signedInAccountId();
    // Each index is used in both `replyLines` and `replies`, so every reply line needs a reply at
    // the same index.
    for (size_t i = 0; i < f.replyLines.size(); ++i) {
        const auto& line = f.replyLines[i];
        auto text = label(line.textFrame, line.text, gfx::Font::system(14));
        text->setNumberOfLines(0);
        // A system notice draws its name and text as grey labels that cannot be tapped.
        if (line.kind == replyModel::Kind::SystemNotice) {
            auto name = label(line.nameFrame, line.name, gfx::Font::system(14));
            name->setTextColor(kGrey150);
            text->setTextColor(kGrey150);
            replImageV->addSubview(name);
        } else {
            auto name = ui::Button::create(line.nameFrame);
            // The tag is the reply's index, which is how commClickCell tells which reply was
            // tapped.
            name->setTag(int(i));
            name->setTitle(line.name);
            name->titleLabel()->setFont(gfx::Font::system(14));
            name->setTitleColor(gfx::Color::rgb255(53, 76, 141));
            name->setTitleColor(kGrey150, ui::ControlState::Highlighted);
            // The user cannot answer a plain reply of their own, but can answer any answer. A
            // reply without an id cannot be answered at all: the answer would name no reply.
            const bool ownPlainReply = line.kind == replyModel::Kind::Plain &&
                                       fnd::text::integerValue(textOf(replies[i].cmcCreatorId)) ==
                                           fnd::text::integerValue(accountId);
            // When both the creator id and the account id read as 42, a plain reply counts as the
            // user's own and its name gets no action.
            const bool answerable = !ownPlainReply && replies[i].cmcId.has_value();
            if (answerable) name->addTarget(self, &TCTableViewCell::replyTapped, ui::ControlEvent::TouchUpInside);
            replImageV->addSubview(name);
        }
        replImageV->addSubview(text);
    }
}

// When the delegate is gone, the tap does nothing.
void TCTableViewCell::replyTapped(ui::Button& button) {
    if (auto listener = delegate.lock()) listener->commClickCell(*this, button);
}

void TCTableViewCell::deleteTapped(ui::Button& button) {
    if (auto listener = delegate.lock()) listener->deleteClickCell(*this, button);
}

// The delegate receives the full-size addresses, not the thumbnails.
void TCTableViewCell::imageTappedByController(ui::GestureRecognizer& tap) {
    if (auto listener = delegate.lock()) listener->pictureCell(*this, tap, photo->imageURLS);
}
