#pragma once
#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/GestureRecognizer.h"

namespace ui {

class View;

class TapGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<TapGestureRecognizer> create() { return std::make_shared<TapGestureRecognizer>(); }
    std::string className() const override { return "TapGestureRecognizer"; }
    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;
};

// One view's turn in a tap walked from the view under the finger outwards: the view's enabled
// tap recognizers try `local` (in the view's coordinates). When one that cancels the view's
// touches recognized the tap, the walk ends here, and the view still handles the tap only if it
// handles taps beside its recognizers (a field being edited).
struct TapTurn {
    bool recognized = false;  // some tap recognizer of the view fired
    bool ended = false;       // a cancelling recognizer took the tap: the walk stops
};
TapTurn offerTapToRecognizers(View& view, gfx::Point local);

}  // namespace ui
