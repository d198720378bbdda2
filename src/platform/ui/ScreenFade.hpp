#pragma once
// A screen that opens out of a colour instead of cutting in: the UIImage on this object (a
// canvas over everything) starts in `color` and fades to nothing over `seconds` of real time,
// then the object switches itself off. It takes no taps.

#include "platform/core/Behaviour.hpp"
#include "platform/core/Color.hpp"

namespace engine {

class ScreenFade : public Behaviour {
public:
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    float seconds = 0.3f;

    void update() override;

private:
    float elapsed_ = 0.0f;
};

}  // namespace engine
