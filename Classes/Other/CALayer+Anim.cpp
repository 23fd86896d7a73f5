/*
 * Tracks the running animations of each view in one table kept for the whole process, keyed by the
 * view's address and holding a weak reference so that entries of destroyed views can be pruned.
 * anim_shake and anim_revers build rotation animations and register them through add. add also
 * schedules removal after the animation's total running time when it is removed on completion.
 * animationForKey and removeAnimationForKey read and drop entries in the same table. Everything is
 * meant for the main loop only.
 */
#include "Classes/Other/CALayer+Anim.h"

#include <algorithm>
#include <map>
#include <numbers>

#include "Platform/Foundation/RunLoop.h"

namespace CALayer_Anim {

namespace {

struct LayerAnimations {
    std::weak_ptr<const ui::View> layer;
    std::map<std::string, std::shared_ptr<Animation>> byKey;
};

// The running animations of every layer (main loop only); entries of gone layers are dropped.
std::map<const ui::View*, LayerAnimations>& running()
{
    static std::map<const ui::View*, LayerAnimations> table;
    // Expired entries are pruned on every access, so an address reused by a new view is never
    // matched to a dead view's entry.
    std::erase_if(table, [](const auto& entry) { return entry.second.layer.expired(); });
    return table;
}

void add(ui::View& layer, const std::shared_ptr<Animation>& animation, const std::string& key)
{
    auto& entry = running()[&layer];
    entry.layer = layer.weak_from_this();
    entry.byKey[key] = animation;
    if (!animation->removedOnCompletion) return;
    // A repeat count below 1 counts as one run: a duration of 0.5 with repeatCount 3 and
    // autoreverses lasts 0.5 × 3 × 2 = 3 seconds.
    double repeats = std::max(1.0, double(animation->repeatCount));
    double lasts = animation->duration * repeats * (animation->autoreverses ? 2 : 1);
    fnd::RunLoop::main().after(lasts, [weakLayer = entry.layer, &view = layer, key, weakAnim = std::weak_ptr(animation)] {
        if (weakLayer.expired()) return;
        // The removal runs only if the same animation is still under the key, so a later animation
        // added under that key is kept.
        if (animationForKey(view, key) == weakAnim.lock()) removeAnimationForKey(view, key);
    });
}

}  // namespace

std::shared_ptr<Animation> anim_shake(ui::View& layer, const std::vector<double>& values, double duration,
                                      float repeatCount)
{
    auto animation = std::make_shared<Animation>();
    animation->keyPath = "transform.rotation.z";
    animation->values = values;
    animation->duration = duration;
    animation->repeatCount = repeatCount;
    add(layer, animation, "rotation");
    return animation;
}

std::shared_ptr<Animation> anim_revers(ui::View& layer, int direction, double duration, bool isReverse,
                                       float repeatCount, const std::string&)
{
    // The previous animation is removed before the direction is checked, so an invalid direction
    // leaves none running and returns null.
    removeAnimationForKey(layer, "reversAnim");
    static const char* const kAxes[] = {"x", "y", "z"};
    if (direction < 0 || direction > 2) return nullptr;
    auto animation = std::make_shared<Animation>();
    // Directions 0, 1 and 2 pick the x, y and z axes.
    animation->keyPath = std::string("transform.rotation.") + kAxes[direction];
    animation->fromValue = 0;
    // The rotation runs from 0 to a quarter turn, π/2 radians.
    animation->toValue = std::numbers::pi / 2;
    animation->duration = duration;
    animation->repeatCount = repeatCount;
    animation->autoreverses = isReverse;
    add(layer, animation, "reversAnim");
    return animation;
}

std::shared_ptr<Animation> animationForKey(const ui::View& layer, const std::string& key)
{
    auto& table = running();
    auto entry = table.find(&layer);
    if (entry == table.end()) return nullptr;
    auto found = entry->second.byKey.find(key);
    return found == entry->second.byKey.end() ? nullptr : found->second;
}

void removeAnimationForKey(const ui::View& layer, const std::string& key)
{
    auto& table = running();
    auto entry = table.find(&layer);
    if (entry == table.end()) return;
    entry->second.byKey.erase(key);
    // A view's entry is dropped when its last key goes.
    if (entry->second.byKey.empty()) table.erase(entry);
}

}  // namespace CALayer_Anim
