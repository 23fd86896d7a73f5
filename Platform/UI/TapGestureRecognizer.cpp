/*
 * Offers a tap to one view's enabled tap recognizers and reports whether one fired and whether a
 * cancelling one ends the walk.
 */
#include "Platform/UI/TapGestureRecognizer.h"

#include <vector>

#include "Platform/UI/View.h"

namespace ui {

TapTurn offerTapToRecognizers(View& view, gfx::Point local) {
    TapTurn turn;
    bool cancels = false;
    // Iterating a copy lets a recognizer change the view's list without disturbing the loop.
    for (auto& g : std::vector(view.gestureRecognizers())) {
        if (!std::dynamic_pointer_cast<TapGestureRecognizer>(g) || !g->isEnabled()) continue;
        if (g->recognize(local)) {
            turn.recognized = true;
            cancels = cancels || g->cancelsTouchesInView();
        }
        // Every tried recognizer is reset, fired or not, ready for the next tap.
        g->reset();
    }
    if (cancels) {
        if (view.handlesTapsBesideRecognizers()) view.handleTap(local);
        turn.ended = true;
    }
    return turn;
}

}  // namespace ui
