#pragma once
// The QR pictures of the app, shared by the account, class and pupil screens: the contents
// are a kind prefix ("1:" class, "2:" account, "3:" pupil) and the code as the server sent
// it; the code image (a margin of three modules) is drawn onto the kind's background picture
// on a canvas of one pixel per point.
//
//   account, class: "user_zabar" on a canvas 0.95 of its size, drawn into (0, 0, w - 30,
//                   h - 20); a 200-point code drawn into (93, 99, 170, 170)
//   pupil:          "sheep" on a canvas of its own size, drawn into (0, 0, 800, 800); a
//                   240-point code drawn into (205, 208, 380, 380)

#include <string>

#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"

class QRImageMaker {
public:
    enum class Kind { Class = 1, Account = 2, Pupil = 3 };

    struct Layout {
        double codeSide;               // side of the code image asked for
        std::string background;        // picture name
        gfx::Size canvas;              // for a background of the given size
        gfx::Rect backgroundRect;
        gfx::Rect codeRect;
    };

    // "1:abc", "2:abc", "3:abc".
    static std::string contents(Kind kind, const std::string& code);
    // The sizes and places of the kind's picture for a background of `backgroundSize` points.
    static Layout layout(Kind kind, gfx::Size backgroundSize);
    // A new composed picture (scale 1). With no code image (an empty text) it holds the
    // background alone.
    static gfx::Image picture(Kind kind, const std::string& code);
};
