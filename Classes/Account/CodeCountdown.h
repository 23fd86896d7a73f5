#pragma once
// The red "mm分ss秒后进行下次请求" countdown of the SMS-code screens: it blocks the code button
// (found by its tag in `container`) until the time is up, then removes itself.

#include <memory>

#include "Platform/UI/CountdownLabel.h"

namespace CodeCountdown {

// Replaces `previous` (if any) by a new running countdown in `container`; answers it.
std::shared_ptr<ui::CountdownLabel> start(ui::View& container, int codeButtonTag, int seconds,
                                          const std::shared_ptr<ui::CountdownLabel>& previous);

}  // namespace CodeCountdown
