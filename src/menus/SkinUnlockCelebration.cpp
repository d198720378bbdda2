/*
 * Stages a show for one skin: celebrate() swaps the covered objects for the overlay, puts a copy
 * of the skin on the stage and throws the confetti; update() then drives the fanfare, pop, ring
 * and flakes from one clock, since_. The overlay stays up after the effects run out, until close()
 * destroys the copy and brings the covered objects back. With reduced motion the model stands
 * still at full size without ring or confetti, but the fanfare still plays.
 */
#include "menus/SkinUnlockCelebration.hpp"

#include <algorithm>
#include <cmath>

#include "ambient/SelfRotation.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIImage.hpp"
#include "services/GameSettings.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

namespace {

// Confetti in canvas units: thrown up and out from the model, pulled down, slowed by the air.
constexpr glm::vec2 throwFrom{0.0f, 40.0f};
constexpr float gravity = 1500.0f;
constexpr float drag = 1.1f;
constexpr float flakeHeight = 40.0f;
// The model's own child 2 is its flash effect, off in the shop.
constexpr std::size_t modelFlash = 2;

/// Overshoots a little and settles: a pop.
float popIn(float t) {
    // u runs from -1 to 0, so the result starts at 0, peaks near 1.1 at about t = 0.58 and ends at
    // exactly 1. The clamp holds it there for later times.
    const float u = std::clamp(t, 0.0f, 1.0f) - 1.0f;
    constexpr float overshoot = 1.7f;
    return 1.0f + u * u * ((overshoot + 1.0f) * u + overshoot);
}

engine::RectTransform* rectOf(engine::UIImage& image) { return image.gameObject().getComponent<engine::RectTransform>(); }

bool reducedMotion(engine::World& world) {
    // Without a settings service, motion stays on.
    const GameSettings* settings = world.service<GameSettings>();
    return settings != nullptr && settings->reducedMotion;
}

}  // namespace

bool SkinUnlockCelebration::showing() const { return overlay && overlay->activeSelf(); }

void SkinUnlockCelebration::celebrate(const engine::GameObject& skin, const std::vector<engine::Color>& colours) {
    if (!overlay || !stage) return;
    // Ends a celebration still on show, so its model is destroyed before model_ is overwritten.
    close();
    // Read once per celebration, so a setting changed midway does not leave one half animated.
    still_ = reducedMotion(world());
    since_ = 0.0f;
    fanfarePlayed_ = false;
    overlay->setActive(true);
    for (const auto& o : covered) {
        if (o) o->setActive(false);
    }
    engine::GameObject& model = world().instantiate(skin);
    model.setParent(stage.get(), false);
    if (engine::GameObject* flash = model.childOrNull(modelFlash)) flash->setActive(false);
    model.transform().setLocalPosition(glm::vec3(0.0f));
    // Zero is the start of the pop, which update() scales up. A still model is never rescaled
    // there, so it needs its full size here.
    model.transform().setLocalScale(glm::vec3(still_ ? modelScale : 0.0f));
    // A three-quarter view to start from; it turns unless motion is to be spared.
    model.transform().setLocalEulerAngles({-12.0f, -35.0f, 0.0f});
    if (!still_) {
        auto& turn = model.addComponent<SelfRotation>();
        turn.rotation = -90.0f;
    }
    model_ = &model;
    if (burst) burst->gameObject().setActive(!still_);
    throwConfetti(colours);
}

void SkinUnlockCelebration::throwConfetti(const std::vector<engine::Color>& colours) {
    // Flakes pair with images by index; an empty image slot keeps an unused flake so the rest stay
    // aligned.
    flakes_.assign(confetti.size(), Flake{});
    for (std::size_t i = 0; i < confetti.size(); ++i) {
        engine::UIImage* image = confetti[i].get();
        if (image == nullptr) continue;
        image->gameObject().setActive(!still_ && !colours.empty());
        if (still_ || colours.empty()) continue;
        Flake& f = flakes_[i];
        // About 9 to 171 degrees, so every flake starts upwards, to either side.
        const float angle = draws_.range(0.15f, 2.99f);
        const float speed = draws_.range(700.0f, 1700.0f);
        f.at = throwFrom;
        f.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
        f.width = draws_.range(18.0f, 32.0f);
        f.flip = draws_.range(0.0f, 6.28f);
        f.flipRate = draws_.range(6.0f, 14.0f);
        image->color = colours[i % colours.size()];
    }
    // A zero step places and sizes the flakes now, before the first update moves them.
    moveConfetti(0.0f);
}

void SkinUnlockCelebration::moveConfetti(float dt) {
    const bool falling = since_ < confettiSeconds;
    for (std::size_t i = 0; i < confetti.size() && i < flakes_.size(); ++i) {
        engine::UIImage* image = confetti[i].get();
        if (image == nullptr || !image->gameObject().activeSelf()) continue;
        if (!falling) {
            image->gameObject().setActive(false);
            continue;
        }
        Flake& f = flakes_[i];
        f.velocity.y -= gravity * dt;
        // Exponential decay slows a flake equally however the time is cut into frames: about a
        // third of its speed is left after one second, gravity aside.
        f.velocity *= std::exp(-drag * dt);
        f.at += f.velocity * dt;
        f.flip += f.flipRate * dt;
        if (engine::RectTransform* rect = rectOf(*image)) {
            // The sway is added only to the drawn position, so it never builds up in f.at.
            rect->anchoredPosition = f.at + glm::vec2(18.0f * std::sin(f.flip * 0.5f), 0.0f);
            // Turning over as it falls: seen edge on, then face on.
            rect->sizeDelta = glm::vec2(f.width * (0.25f + 0.75f * std::abs(std::cos(f.flip))), flakeHeight);
        }
        // Fading out over the last half second.
        image->color.w = std::clamp((confettiSeconds - since_) / 0.5f, 0.0f, 1.0f);
    }
}

void SkinUnlockCelebration::update() {
    if (!showing()) return;
    // Unscaled time keeps the show running at its own pace if game time is slowed or stopped.
    const float dt = world().time().unscaledDeltaTime();
    since_ += dt;
    if (!fanfarePlayed_ && since_ >= fanfareDelay) {
        fanfarePlayed_ = true;
        GameAudio::play(sounds::unlock);
    }
    if (engine::GameObject* m = model_.get(); m != nullptr && !still_) {
        m->transform().setLocalScale(glm::vec3(modelScale * popIn(since_ / popSeconds)));
    }
    if (engine::UIImage* ring = burst.get(); ring != nullptr && ring->gameObject().activeSelf()) {
        // The ring grows from 300 to 1000 units while fading; halfway it is 650 across with alpha
        // 0.2. Once switched off it is skipped until the next celebration.
        const float t = std::min(since_ / burstSeconds, 1.0f);
        if (engine::RectTransform* rect = rectOf(*ring)) rect->sizeDelta = glm::vec2(300.0f + 700.0f * t);
        ring->color.w = 0.8f * (1.0f - t) * (1.0f - t);
        if (t >= 1.0f) ring->gameObject().setActive(false);
    }
    moveConfetti(dt);
}

void SkinUnlockCelebration::close() {
    if (engine::GameObject* m = model_.get()) world().destroy(*m);
    model_.reset();
    // The covered objects are switched back on only if the overlay was hiding them, so a repeated
    // close() leaves their state alone.
    if (!showing()) return;
    overlay->setActive(false);
    for (const auto& o : covered) {
        if (o) o->setActive(true);
    }
}

}  // namespace quorbel
