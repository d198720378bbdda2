#pragma once
// A switch of the home screen: sound or music on and off. A tap flips it (heard at once and
// stored at once, see GameAudio); its icon shows the state, struck through when off.

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class UIImage;
}

namespace quorbel {

class SoundSwitch : public engine::Behaviour {
public:
    enum class Kind { Sound, Music };
    Kind kind = Kind::Sound;
    /// The icon that shows the state.
    engine::Ref<engine::UIImage> icon;

    /// Flips the switch.
    void toggle();
    /// Whether what it switches is on.
    bool on() const;

protected:
    void start() override { showState(); }
    void update() override { showState(); }

private:
    void showState();
};

}  // namespace quorbel
