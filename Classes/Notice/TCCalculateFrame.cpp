/*
 * Computes every frame of a message row once, in setBaseModel, from the screen width and the
 * measured texts. Frames stack downward: title, content, an optional photo grid, then the time
 * line, whose items to the right chain by maxX. The reply area sits under the time line, and its
 * height is the sum of the reply text heights. cellViewF, the row height, comes last from
 * whichever block is lowest.
 */
#include "Classes/Notice/TCCalculateFrame.h"

#include "Classes/Other/NSString+Help.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Screen.h"

namespace {

// Height limit for measuring, large enough that only the width makes text wrap.
constexpr double kUnlimited = 1e6;

gfx::Size measure(const std::string& text, double points, double maxWidth) {
    return NSString_Help::sizeWithFont(text, gfx::Font::system(points), {maxWidth, kUnlimited});
}

}  // namespace

// Three photos per row with two 10-point gaps: a 305-wide grid gives (305 - 20) / 3 = 95.
double TCCalculateFrame::photoSide(double gridWidth) { return (gridWidth - 20) / 3; }

double TCCalculateFrame::pictureHeight(size_t photoCount) {
    // Uses the same grid width W - 70 that pictureViewF gets; for W = 375, one to three photos
    // give 105, four to six give 205, and more give 305.
    const double side = photoSide(ui::Screen::size().width - 70);
    if (photoCount == 0) return 0;
    if (photoCount <= 3) return side + 10;
    if (photoCount <= 6) return 2 * side + 15;
    return 3 * side + 20;
}

void TCCalculateFrame::setBaseModel(BaseModel1 message) {
    baseModel_ = std::move(message);
    const BaseModel1& m = baseModel_;
    const double W = ui::Screen::size().width;

    iconViewF = {10, 10, 40, 40};
    // Measured in the plain font although it is drawn bold.
    titleViewF = {{60, 10}, measure(textOf(m.cmTitle), 15, W - 60)};
    contentViewF = {{60, titleViewF.maxY() + 10}, measure(textOf(m.cmeContent), 14, W - 70)};

    double below = contentViewF.maxY();
    if (!m.photos().empty()) {
        pictureViewF = {60, below + 10, W - 70, pictureHeight(m.photos().size())};
        below = pictureViewF.maxY();
    } else {
        pictureViewF = {};
    }
    timeViewF = {60, below + 10, 70, 20};
    // Chains after the time: 60 + 70 + 10 puts the poster at x 140, and the delete button follows
    // 5 points after the poster's measured width.
    fromName = {{timeViewF.maxX() + 10, timeViewF.y() + 2}, measure("来自于" + textOf(m.aNickname), 12, 120)};
    deletemessageF = {fromName.maxX() + 5, timeViewF.y() - 3, 35, 25};
    commentsViewF = {W - 60, timeViewF.y(), 50, 30};
    imageF = {0, 3, 18, 18};
    titleF = {18, 0, 30, 20};

    replyLines.clear();
    double textHeights = 0;
    for (const replyModel& reply : m.replies()) {
        ReplyLine line;
        line.kind = reply.kind();
        // Answers carry two nicknames and get a 240-point name limit; other lines keep 180.
        double nameLimit = 180;
        switch (line.kind) {
        case replyModel::Kind::SystemNotice:
            line.name = "系统通知:";
            line.text = textOf(reply.cmcCreatorNickname) + textOf(reply.cmcContent);
            break;
        case replyModel::Kind::Answer:
            line.name = textOf(reply.cmcCreatorNickname) + "回复" + textOf(reply.cmcTargetNickname) + ":";
            line.text = textOf(reply.cmcContent);
            nameLimit = 240;
            break;
        case replyModel::Kind::Plain:
            line.name = textOf(reply.cmcCreatorNickname) + ":";
            line.text = textOf(reply.cmcContent);
            break;
        }
        const gfx::Size nameSize = measure(line.name, 14, nameLimit);
        // The text takes the width left beside the name part, so a longer name makes the text
        // narrower and taller.
        const gfx::Size textSize = measure(line.text, 14, W - 70 - nameSize.width);
        // Lines start 13 points into the reply area and move down by each text's height only.
        const double top = 13 + textHeights;
        line.nameFrame = {{3, top}, nameSize};
        line.textFrame = {{nameSize.width + 5, top}, textSize};
        textHeights += textSize.height;
        replyLines.push_back(std::move(line));
    }

    if (!replyLines.empty()) {
        // The area is 20 taller than the summed text heights; the row then ends 20 below it, or 10
        // below the time when there are no replies.
        thumbUpViewF = {60, timeViewF.maxY() + 5, W - 70, textHeights + 20};
        cellViewF = thumbUpViewF.maxY() + 20;
    } else {
        thumbUpViewF = {};
        cellViewF = timeViewF.maxY() + 10;
    }
}
