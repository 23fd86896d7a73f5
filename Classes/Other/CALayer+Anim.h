#pragma once
// Two ready-made layer animations: a shake through rotation angles and a quarter turn about an
// axis. A view stands for its layer. An animation is kept under its key while it runs and is
// removed when it completes (after duration x repeat count, twice that when it reverses).

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace CALayer_Anim {

struct Animation {
    std::string keyPath;        // "transform.rotation.z", ...
    std::vector<double> values;  // key frames (a shake); empty for a from-to animation
    double fromValue = 0, toValue = 0;
    double duration = 0;
    float repeatCount = 0;
    bool autoreverses = false;
    bool removedOnCompletion = true;
};

// A key-frame rotation about z through `values`, under the key "rotation".
std::shared_ptr<Animation> anim_shake(ui::View& layer, const std::vector<double>& values, double duration,
                                      float repeatCount);
// A rotation from 0 to pi/2 about axis 0 (x), 1 (y) or 2 (z), under the key "reversAnim",
// replacing the one there. The timing-function name is not used. Another axis adds nothing.
std::shared_ptr<Animation> anim_revers(ui::View& layer, int direction, double duration, bool isReverse,
                                       float repeatCount, const std::string& timingFuncName);

// The animation running under the key, if any.
std::shared_ptr<Animation> animationForKey(const ui::View& layer, const std::string& key);
void removeAnimationForKey(const ui::View& layer, const std::string& key);

}  // namespace CALayer_Anim
