/*
 * Evaluates a colour at a time by blending the colour keys and the alpha keys separately, so the
 * two lists may differ in length and times. Setting the keys clamps and sorts both lists once, and
 * evaluation relies on that order.
 */
#include "platform/effects/Gradient.hpp"

#include <algorithm>
#include <utility>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

namespace {

template <class Key>
void sortKeys(std::vector<Key>& keys) {
    // Clamping comes first because it can make times equal: 1.2 and 1.5 both become 1, and the
    // stable sort then keeps the given order.
    for (Key& k : keys) k.time = std::clamp(k.time, 0.0f, 1.0f);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

/// Blends the values `value(key)` of the keys around `time`; keys are sorted.
template <class Key, class Value, class Read>
Value blend(const std::vector<Key>& keys, float time, Value none, Read value) {
    if (keys.empty()) return none;
    if (time <= keys.front().time) return value(keys.front());
    // Stops at the first key at or after the time, so where two keys share a time, that exact time
    // gives the earlier one's value.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& after = keys[i];
        if (time > after.time) continue;
        const Key& before = keys[i - 1];
        const float span = after.time - before.time;
        // With keys at 0.2 and 0.6, a time of 0.3 gives 0.1 / 0.4 = 0.25.
        const float f = span > 0.0f ? (time - before.time) / span : 1.0f;
        return glm::mix(value(before), value(after), f);
    }
    return value(keys.back());
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    setKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    sortKeys(colorKeys_);
    sortKeys(alphaKeys_);
}

Color Gradient::evaluate(float time) const {
    const float t = std::clamp(time, 0.0f, 1.0f);
    const glm::vec3 rgb = blend(colorKeys_, t, glm::vec3(1.0f), [](const GradientColorKey& k) { return glm::vec3(k.color); });
    const float alpha = blend(alphaKeys_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return Color(rgb, alpha);
}

}  // namespace engine
