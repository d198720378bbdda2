#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, each sorted by time and blended
// linearly between neighbours. Before the first key a channel holds the first key's value,
// after the last the last key's value; with no keys it is white, or opaque.

#include <vector>

#include "platform/core/Color.hpp"

namespace engine {

/// A colour (its alpha is not used) at a time in 0..1.
struct GradientColorKey {
    Color color{1.0f};
    float time = 0.0f;
};

/// An alpha at a time in 0..1.
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

class Gradient {
public:
    /// A white, opaque gradient with no keys.
    Gradient() = default;
    /// A gradient with these keys (see setKeys).
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    /// Replaces the keys; they are sorted by time (keys of equal time keep their order) and
    /// their times clamped to 0..1.
    void setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

    /// The colour at `time` (clamped to 0..1): colour from the colour keys, alpha from the
    /// alpha keys.
    Color evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
