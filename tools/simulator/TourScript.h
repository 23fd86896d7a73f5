#pragma once
// A scripted tour of the app: one step a line, blank lines and lines starting with '#' left out.
// A tour is a file, or a folder of section files (*.txt) walked one after another in name order;
// each section starts where the one before it ended.
//
//   tap <text>          taps the control or view showing the text (a title, a label, a placeholder),
//                       else the one showing a picture of that name ("more_operate1") or carrying
//                       that accessibility label
//   tap at X,Y          taps the point (in the phone's points, 375 x 667)
//   drag X,Y X,Y        a finger from the first point to the second (scrolls, pulls to refresh,
//                       turns a picker's wheel; from the left edge sideways it is the swipe back)
//   scroll X,Y N        the mouse wheel turned N notches over the point (negative: up)
//   type <text>         types the text into the field being edited
//   return              the keyboard's return key on the field being edited
//   wait <seconds>      lets the app run
//   expect <text>       the screen shows the text (waits for it a few seconds)
//   screenshot <name>   writes <name>.png into the tour's folder
//   back                the edge swipe back

#include <optional>
#include <string>
#include <vector>

#include "Platform/Graphics/Geometry.h"

enum class TourStepKind { Tap, Type, Wait, Expect, Screenshot, Back, Drag, Scroll, Return };

struct TourStep {
    TourStepKind kind = TourStepKind::Wait;
    std::string argument;  // the text, the seconds or the name; the points as written
    int line = 0;
    std::string file;              // the section file's name when the tour is a folder
    std::optional<gfx::Point> at;  // tap at a point, the start of a drag, where the wheel turns
    gfx::Point to;                 // the end of a drag
    double notches = 0;            // how far the wheel turns
    std::string describe() const;  // "line 3: tap 登录", "10-login.txt line 3: tap 登录"
};

class TourScript {
public:
    // Throws std::runtime_error naming the line of a step it does not know.
    static std::vector<TourStep> parse(const std::string& text, const std::string& file = "");
    // A file, or a folder whose *.txt sections are read in name order.
    static std::vector<TourStep> load(const std::string& path);
};
