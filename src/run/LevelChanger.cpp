#include "run/LevelChanger.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/ScreenFade.hpp"

namespace quorbel {

namespace {

/// Over every screen's canvases and its opening fade.
constexpr int coverSortOrder = 1001;

}  // namespace

void LevelChanger::fadeToLevel(const std::string& level) {
    if (leaving()) return;
    levelname = level;
    engine::World& w = world();
    if (fadeSeconds <= 0.0f || !w.drawsFrames()) {
        w.loadScene(levelname);
        return;
    }
    w.input().holdOff();
    engine::ScreenFade& fade = engine::ScreenFade::overScreen(w, "ScreenFadeOut", coverSortOrder, true);
    fade.seconds = fadeSeconds;
    engine::Ref<LevelChanger> self = this;
    fade.done = [self, name = levelname] {
        LevelChanger* changer = self.get();
        if (changer == nullptr) return;
        changer->asked_ = true;
        changer->world().loadScene(name);
    };
    cover_ = &fade.gameObject();
}

void LevelChanger::update() {
    if (!asked_) return;
    // The scene could not be left (no such scene, and nothing took its place): the player
    // keeps this one, uncovered and answering again.
    asked_ = false;
    world().input().holdOff(false);
    if (engine::GameObject* cover = cover_.get()) world().destroy(*cover);
    cover_.reset();
}

}  // namespace quorbel
