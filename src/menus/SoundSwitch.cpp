/*
 * Passes a tap on to the sound or music setting held by GameAudio and mirrors that setting in an
 * icon, keeping no copy of its own.
 */
#include "menus/SoundSwitch.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/UIImage.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

void SoundSwitch::toggle() {
    GameAudio* audio = GameAudio::of(world());
    if (audio == nullptr) return;
    if (kind == Kind::Sound) {
        audio->toggleSound();
    } else {
        audio->toggleMusic();
    }
    showState();
}

bool SoundSwitch::on() const {
    const GameAudio* audio = GameAudio::of(world());
    // Without the audio service the switch reads as off, so the icon shows the "off" sprite.
    if (audio == nullptr) return false;
    return kind == Kind::Sound ? audio->soundOn() : audio->musicOn();
}

void SoundSwitch::showState() {
    if (!icon) return;
    const char* sprite = kind == Kind::Sound ? (on() ? "sound" : "soundOff") : (on() ? "music" : "musicOff");
    if (icon->sprite != sprite) icon->sprite = sprite;
}

}  // namespace quorbel
