/*
 * Starts one countdown label in a container and keeps the code button disabled while it runs. When
 * the time is up, the label's completion removes the label and enables the button again.
 */
#include "Classes/Account/CodeCountdown.h"

namespace CodeCountdown {

std::shared_ptr<ui::CountdownLabel> start(ui::View& container, int codeButtonTag, int seconds,
                                          const std::shared_ptr<ui::CountdownLabel>& previous) {
    // A missing button is tolerated: the countdown still runs, with nothing to block or release.
    auto button = container.viewWithTag(codeButtonTag);
    if (button) button->setUserInteractionEnabled(false);
    if (previous) previous->removeFromSuperview();
    auto countdown = ui::CountdownLabel::create({{15, 15}, {250, 20}});
    countdown->setTextColor(gfx::Color::red());
    countdown->setFont(gfx::Font::system(12));
    countdown->setTimeFormat("mm分ss秒后进行下次请求");
    countdown->setCountDownTime(seconds);
    // The button is held weakly, so the countdown does not keep it alive after its screen is gone.
    countdown->completion = [weakButton = std::weak_ptr<ui::View>(button)](ui::CountdownLabel& label) {
        label.removeFromSuperview();
        if (auto codeButton = weakButton.lock()) codeButton->setUserInteractionEnabled(true);
    };
    container.addSubview(countdown);
    countdown->start();
    return countdown;
}

}  // namespace CodeCountdown
