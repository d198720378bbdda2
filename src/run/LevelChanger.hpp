#pragma once
// The scene switcher every screen carries: remembers the scene it last switched to and loads
// it. Where frames are drawn, the screen first fades to black over `fadeSeconds` of real time
// (the next screen opens out of black): taps and holds during the fade reach nothing, and a
// second switch asked for then is dropped, so one tap acts once. Where nothing is drawn
// (headless runs, replays, the level check) the scene changes after the current frame, as
// it always has, so their frames and results stay the same.

#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace quorbel {

class LevelChanger : public engine::Cloneable<LevelChanger, engine::Behaviour> {
public:
    /// The scene most recently switched to through this changer.
    std::string levelname;
    /// How long the screen takes to go dark before the switch, in real seconds.
    float fadeSeconds = 0.2f;

    /// Loads the scene named `level`.
    void fadeToLevel(const std::string& level);
    /// True while the screen fades out towards a switch.
    bool leaving() const { return static_cast<bool>(cover_); }

    void update() override;

private:
    engine::Ref<engine::GameObject> cover_;
    /// The fade ended and the switch was asked for; still here a frame later, it failed.
    bool asked_ = false;
};

}  // namespace quorbel
