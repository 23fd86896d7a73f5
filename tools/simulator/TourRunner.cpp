/*
 * Runs a list of tour steps from the main loop, one call to advance per turn. advance waits out
 * readyAt_ and, while the loop is busy, up to kSettleSeconds. It then checks any typing still
 * pending and performs the current step. perform dispatches on the step's kind. A tap or expect
 * that answers false is tried again on later turns until findSeconds_ have passed since
 * stepStarted_, and then fails. fail records the message and sets Failed, which ends the tour
 * because advance then keeps returning that status.
 */
#include "tools/simulator/TourRunner.h"

#include <cstdlib>
#include <sstream>

#include "Platform/UI/Control.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"

namespace {

// A field or text view gives its text; any other view, or null, gives the empty string, so
// checkTyped sees "" for a field that has gone.
std::string textOf(const std::shared_ptr<ui::View>& view) {
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(view)) return field->text();
    if (auto text = std::dynamic_pointer_cast<ui::TextView>(view)) return text->text();
    return "";
}

std::string pointText(gfx::Point p) {
    std::ostringstream text;
    text << p.x << "," << p.y;
    return text.str();
}

// The window's layer (the screens, an alert, an overlay) the view lies in.
std::shared_ptr<ui::View> layerOf(const std::shared_ptr<ui::View>& view, const ui::View* window) {
    // Climbs superviews to the one whose superview is the window; a view outside the window gives
    // null.
    for (auto v = view; v; v = v->superview())
        if (v->superview().get() == window) return v;
    return nullptr;
}

}  // namespace

TourRunner::TourRunner(std::vector<TourStep> steps, std::filesystem::path screenshotFolder, Actions actions,
                       std::ostream& log, double findSeconds)
    : steps_(std::move(steps)),
      folder_(std::move(screenshotFolder)),
      actions_(std::move(actions)),
      log_(log),
      findSeconds_(findSeconds) {}

TourRunner::Status TourRunner::advance(double now, bool idle) {
    // Once Finished or Failed, every later call returns the same status without acting.
    if (status_ != Status::Running) return status_;
    // readyAt_ is the earliest time a step may act: the pause after the last step, or later after
    // a wait.
    if (now < readyAt_) return status_;
    if (!idle) {
        // busySince_ marks the first busy turn, so a loop busy from 10.0 on lets the step act at
        // 13.0 even though it never goes idle.
        if (busySince_ < 0) busySince_ = now;
        if (now - busySince_ < kSettleSeconds) return status_;
    }
    busySince_ = -1;
    // The typing from an earlier turn is checked before the next step or the finish, so a tour
    // that ends with type is still checked.
    if (typedStep_) {
        checkTyped();
        if (status_ != Status::Running) return status_;
    }
    if (next_ == steps_.size()) {
        log_ << "tour finished: " << steps_.size() << " steps" << std::endl;
        status_ = Status::Finished;
        return status_;
    }
    const TourStep& step = steps_[next_];
    // Set only on the first try and cleared once the step is done, so retries measure the wait
    // from that first try.
    if (stepStarted_ < 0) stepStarted_ = now;
    if (!perform(step, now)) return status_;
    stepStarted_ = -1;
    // A failed step is not passed over; the status stops the tour.
    if (status_ == Status::Running) {
        ++next_;
        // Keeps a later deadline set by wait: wait 2 at 10.0 sets 12.0, which beats 10.4.
        if (readyAt_ < now + kPauseSeconds) readyAt_ = now + kPauseSeconds;
    }
    return status_;
}

bool TourRunner::perform(const TourStep& step, double now) {
    switch (step.kind) {
    case TourStepKind::Tap:
        return tap(step, now);
    case TourStepKind::Expect:
        return expect(step, now);
    case TourStepKind::Type:
        type(step);
        return true;
    case TourStepKind::Wait:
        // parse has already required a non-negative number here.
        readyAt_ = now + std::atof(step.argument.c_str());
        log_ << step.describe() << ": ok" << std::endl;
        return true;
    case TourStepKind::Back:
        actions_.back();
        log_ << step.describe() << ": ok" << std::endl;
        return true;
    case TourStepKind::Return:
        // Returns true even on failure: the Failed status, not the answer, is what stops the tour.
        if (!ui::View::firstResponder()) {
            fail(step, "no field is being edited (tap one first)");
            return true;
        }
        actions_.pressReturn();
        log_ << step.describe() << ": ok" << std::endl;
        return true;
    case TourStepKind::Drag:
        // && stops at the first point off the screen, so a drag fails with only one message.
        if (onScreen(step, *step.at) && onScreen(step, step.to)) {
            actions_.drag(*step.at, step.to);
            log_ << step.describe() << ": ok" << std::endl;
        }
        return true;
    case TourStepKind::Scroll:
        if (onScreen(step, *step.at)) {
            actions_.scroll(*step.at, step.notches);
            log_ << step.describe() << ": ok" << std::endl;
        }
        return true;
    case TourStepKind::Screenshot: {
        auto window = driver_.window();
        // parse rejects a name with '/', so the file lands directly in folder_.
        std::string path = (folder_ / (step.argument + ".png")).string();
        if (!window || !ui::Renderer::render(window).writePng(path)) {
            fail(step, "cannot write " + path);
        } else {
            log_ << step.describe() << ": ok " << path << std::endl;
        }
        return true;
    }
    }
    return true;
}

// Among the views showing the text, a control first (a button's title rather than the bar's
// title of the same words), else the topmost; then the same among the views showing a picture
// of that name or carrying that accessibility label.
std::shared_ptr<ui::View> TourRunner::tapTarget(const std::string& text) const {
    // The list of named views is used only when no view shows the text; within a list, the first
    // Control wins, else the list's front.
    for (auto all : {driver_.findAll(text), driver_.findAllNamed(text)}) {
        for (auto& view : all)
            if (std::dynamic_pointer_cast<ui::Control>(view)) return view;
        if (!all.empty()) return all.front();
    }
    return nullptr;
}

bool TourRunner::onScreen(const TourStep& step, gfx::Point point) {
    auto window = driver_.window();
    // With no window, any point counts as off the screen.
    if (window && window->bounds().contains(point)) return true;
    fail(step, "the point " + pointText(point) + " is outside the phone's screen");
    return false;
}

bool TourRunner::tap(const TourStep& step, double now) {
    // A tap at a point does not look for anything and does not wait.
    if (step.at) {
        tapAt(step);
        return true;
    }
    auto window = driver_.window();
    auto view = window ? tapTarget(step.argument) : nullptr;
    if (!view) {
        // With findSeconds_ 8 and a first try at 20.0, a try at 27.9 still waits and one at 28.0
        // fails.
        if (now - stepStarted_ < findSeconds_) return false;
        fail(step, "nothing shows \"" + step.argument + "\"; visible: " + visibleTexts());
        return true;
    }
    // A view below the fold comes into reach as a person drags its list to it.
    driver_.scrollIntoReach(view);
    // Layout runs after the scroll so the centre below is taken from the view's new position.
    window->layoutIfNeeded();
    gfx::Point centre = view->convertPointTo(view->bounds().center(), window.get());
    if (!window->bounds().contains(centre)) {
        fail(step, "\"" + step.argument + "\" lies at " + pointText(centre) + ", outside the phone's screen");
        return true;
    }
    auto hit = window->hitTest(centre);
    if (!hit) {
        fail(step, "a finger at \"" + step.argument + "\" (" + pointText(centre) + ") lands on nothing");
        return true;
    }
    // A finger at the centre must land in the view's own layer, not on an alert or overlay above
    // it, and inside a list on the list, not on a bar lying over it.
    if (layerOf(hit, window.get()) != layerOf(view, window.get()) || !driver_.reaches(view)) {
        fail(step, "\"" + step.argument + "\" is covered by " + hit->className());
        return true;
    }
    log_ << step.describe() << ": ok " << view->className() << " at " << centre.x << "," << centre.y << std::endl;
    // The view goes along with the point, unlike tapAt, which passes null.
    actions_.tap(view, centre);
    return true;
}

void TourRunner::tapAt(const TourStep& step) {
    // onScreen has already checked that the window exists.
    if (!onScreen(step, *step.at)) return;
    auto window = driver_.window();
    window->layoutIfNeeded();
    auto hit = window->hitTest(*step.at);
    if (!hit) {
        fail(step, "nothing at " + pointText(*step.at));
        return;
    }
    log_ << step.describe() << ": ok " << hit->className() << std::endl;
    actions_.tap(nullptr, *step.at);
}

bool TourRunner::expect(const TourStep& step, double now) {
    if (driver_.shows(step.argument)) {
        log_ << step.describe() << ": ok" << std::endl;
        return true;
    }
    // Waits for the text exactly as tap does.
    if (now - stepStarted_ < findSeconds_) return false;
    fail(step, "nothing shows \"" + step.argument + "\"; visible: " + visibleTexts());
    return true;
}

void TourRunner::type(const TourStep& step) {
    auto field = ui::View::firstResponder();
    if (!field) {
        fail(step, "no field is being edited (tap one first)");
        return;
    }
    typedField_ = field;
    // The field's text plus the typed text: "ab" typed with "cd" should show "abcd".
    typedExpected_ = textOf(field) + step.argument;
    // Points into steps_, which the shown code never changes after construction.
    typedStep_ = &step;
    actions_.type(step.argument);
}

void TourRunner::checkTyped() {
    const TourStep& step = *typedStep_;
    // Cleared first, so the typing is checked only once, whether it passes or fails.
    typedStep_ = nullptr;
    auto field = typedField_.lock();
    std::string shown = textOf(field);
    if (!field || shown != typedExpected_) {
        fail(step, "the field shows \"" + shown + "\", not \"" + typedExpected_ + "\"");
        return;
    }
    log_ << step.describe() << ": ok " << field->className() << std::endl;
}

void TourRunner::fail(const TourStep& step, const std::string& why) {
    // failure_ keeps only the latest message.
    failure_ = step.describe() + ": FAILED: " + why;
    log_ << failure_ << std::endl;
    status_ = Status::Failed;
}

std::string TourRunner::visibleTexts() const {
    std::string all;
    // Joins the texts with " | ", for example "OK | Cancel".
    for (auto& text : driver_.visibleTexts()) all += (all.empty() ? "" : " | ") + text;
    return all;
}
