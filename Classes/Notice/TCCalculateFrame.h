#pragma once
// The layout of one class message row, computed once when its message is set: the frames of
// the avatar, title, text, photo grid, time, poster, delete and reply buttons and the reply
// area, each reply line's name part and text, and the row height. W is the screen width.

#include <string>
#include <vector>

#include "Classes/Notice/BaseModel1.h"
#include "Platform/Graphics/Geometry.h"

class TCCalculateFrame {
public:
    // One reply line inside the reply area.
    struct ReplyLine {
        replyModel::Kind kind = replyModel::Kind::Plain;
        std::string name;     // "系统通知:", "%@回复%@:" or "%@:"
        gfx::Rect nameFrame;  // at x 3
        std::string text;
        gfx::Rect textFrame;  // at x N + 5, N the name part's width
    };

    TCCalculateFrame() = default;
    explicit TCCalculateFrame(BaseModel1 message) { setBaseModel(std::move(message)); }

    void setBaseModel(BaseModel1 message);
    const BaseModel1& baseModel() const { return baseModel_; }

    // Side of a photo of the grid and the grid's height for a number of photos (0 without any;
    // photos beyond nine take no further row).
    static double photoSide(double gridWidth);
    static double pictureHeight(size_t photoCount);

    gfx::Rect iconViewF, titleViewF, contentViewF, pictureViewF, timeViewF, fromName, deletemessageF, commentsViewF,
        imageF, titleF, thumbUpViewF;
    double cellViewF = 0;
    std::vector<ReplyLine> replyLines;

private:
    BaseModel1 baseModel_;
};
