/*
 * Runs the body frame by frame: the pointer's state feeds the speed rule, the new speed advances a
 * distance along the path, and that distance sets the body's place on the ground and its heading.
 * The first frame measures the road from where the body stands, so the level object must have
 * placed it by then. Touching the finish, or having crossed it a frame earlier, ends the run and
 * turns later updates into a glide to rest.
 */
#include "level/PlayerMovement.hpp"

#include <algorithm>
#include <cmath>

#include "services/RunnerRule.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/effects/TrailRenderer.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "platform/physics/Collider.hpp"
#include "ghost/GhostRace.hpp"
#include "level/PathGenerate.hpp"
#include "run/LevelManager.hpp"
#include "services/Constant.hpp"
#include "services/GameManager.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

PlayerMovement::PlayerMovement()
    : playerColor{"#ffffff", "#92601E", "#DF0000", "#FFBF0F", "#AC292E", "#A8ADB4", "#5B84BE",
                  "#7D8774", "#774440", "#AC292E", "#D10000", "#753790", "#DF7D51"} {}

void PlayerMovement::awake() {
    if (!movement) movement = this;
}

void PlayerMovement::showTrail() {
    if (rander) rander->emitting = true;
}

void PlayerMovement::hideTrail() {
    if (rander) rander->emitting = false;
}

void PlayerMovement::start() {
    isPlaying = false;
    isGameOver = false;
    setUpFlashEffect();
    if (pathCreator) {
        // The handler holds a Ref instead of a bare pointer, so a path change after the body is
        // gone does nothing.
        pathCreator->pathChanged.attach([self = engine::Ref<PlayerMovement>(this)] {
            if (PlayerMovement* p = self.get()) p->OnPathChanged();
        });
        // The road is measured before placeAt moves the body, because the measurement starts from
        // the body's present position.
        measureRoad();
        findFinishLine();
        placeAt(distanceTravelled);
    }
    // With the defaults this is 0.5 × 4 × 0.5 = 1, half the edge of a block 2 units wide.
    cubesPivotDistance = cubeSize * static_cast<float>(cubesInRow) * 0.5f;
    cubesPivot = glm::vec3(cubesPivotDistance);
    buildPieces();
}

void PlayerMovement::setUpFlashEffect() {
    engine::GameObject* flash = gameObject().childOrNull(2);
    if (flash == nullptr) return;
    auto* effect = flash->getComponent<engine::ParticleEffect>();
    if (effect == nullptr) return;
    const GameManager* gm = GameManager::manager.get();
    const int skin = gm != nullptr ? gm->playerIndex : 0;
    // A skin number outside the table has no colour of its own: it fades from transparent black.
    const engine::Color skinColor = skin >= 0 && skin < static_cast<int>(playerColor.size())
                                        ? Constant::getColor(playerColor[static_cast<std::size_t>(skin)])
                                        : engine::transparentBlack;
    effect->colorOverLifetimeEnabled = true;
    // The colour runs from the skin's to black while the alpha falls from 1 to 0 over each
    // particle's life.
    effect->colorOverLifetime = engine::Gradient({{skinColor, 0.0f}, {engine::Color(0, 0, 0, 1), 1.0f}},
                                                 {{1.0f, 0.0f}, {0.0f, 1.0f}});
}

void PlayerMovement::measureRoad() {
    const engine::VertexPath& path = pathCreator->path();
    const PathGenerate* level = PathGenerate::pathGenerate.get();
    const glm::vec3 end = level != nullptr ? level->endPointPostion : path.point(path.vertexCount() - 1);
    const float startDistance = path.closestDistanceTo(transform().position());
    // Both distances are counted from the path's own start, so a body at 5 with an end at 205 has
    // 200 to go.
    endPointDistance = path.closestDistanceTo(end) - startDistance;
    // A road whose end comes back to its start measures 0 (or less) this way; the distance to
    // go is then the rest of the loop, so progress stays a finite fraction.
    if (!(endPointDistance > 1e-4f)) endPointDistance = path.length() - startDistance;
}

void PlayerMovement::findFinishLine() {
    engine::GameObject* finish = world().findWithTag("Finish");
    finishLine_ = finish;
    // This is a path distance like distanceTravelled, which lets travel() compare the two
    // directly. With no finish in the scene, finishLine_ stays empty and no crossing is looked
    // for.
    if (finish != nullptr) finishDistance_ = pathCreator->path().closestDistanceTo(finish->transform().position());
}

void PlayerMovement::placeAt(float d) {
    if (!pathCreator) return;
    const engine::VertexPath& path = pathCreator->path();
    const glm::vec3 point = path.pointAtDistance(d, endOfPathInstruction);
    const glm::quat along = path.rotationAtDistance(d, endOfPathInstruction);
    // The height comes from the body, not the road: taking the path's y here would undo what
    // physics did to it each frame.
    transform().setPosition(glm::vec3(point.x, transform().position().y, point.z));
    transform().setRotation(headingOf(along));
}

glm::quat PlayerMovement::headingOf(glm::quat along) {
    // Heading only: pitch and roll of the road are dropped.
    glm::quat heading(along.w, 0.0f, along.y, 0.0f);
    // Dropping two components shortens the quaternion, so it is scaled back to unit length. If
    // almost nothing is left there is no heading to recover, and the identity avoids a division by
    // zero.
    const float length = glm::length(heading);
    return length > 1e-6f ? heading / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PlayerMovement::update() {
    LevelManager* level = LevelManager::manager.get();
    if (level == nullptr || !level->isGameStart || level->isGamePaused) {
        // Nothing moves, but a release while paused still counts: after Resume the body must
        // not run as if the player were holding on.
        if (!world().input().pointerHeld()) isPlaying = false;
        return;
    }
    // This comes after the pause check, so the glide also stands still while the level is paused.
    if (isGameOver) {
        glide();
        return;
    }
    // The crossing was noted by the previous frame's travel(). If the trigger reported the finish
    // first, isGameOver is already set and this is not reached, so the finish counts once.
    if (crossedFinish_ && finishLine_) {
        touchFinish(*finishLine_);
        return;
    }
    const engine::Input& input = world().input();
    if (input.pointerDown()) {
        showTrail();
        isPlaying = true;
        level->isRunStarted = true;
    } else if (input.pointerUp()) {
        isPlaying = false;
    }
    // The speed is updated before the body travels, so a press already moves it in the same frame.
    // The race is told last, with the distance from before the move; paused, gliding and finishing
    // frames return earlier and are not recorded as steps.
    step(*level);
    const float before = distanceTravelled;
    if (pathCreator) travel(*level);
    if (GhostRace* race = GhostRace::race.get()) race->bodyStepped(isPlaying, before);
}

void PlayerMovement::glide() {
    // The clamp keeps a very long frame from carrying the body past its resting point. At 1/60 s
    // the factor is about 0.013, so each frame closes that share of the gap that is left.
    const float f = std::clamp(0.8f * world().time().deltaTime(), 0.0f, 1.0f);
    const glm::vec3 position = transform().position();
    transform().setPosition(position + (centerPoint - position) * f);
    transform().setRotation(glm::slerp(transform().rotation(), glm::normalize(centerRotation), f));
    setFlashEffectActive(false);
}

void PlayerMovement::step(LevelManager& level) {
    // The rule the autoplayer's model steps too (RunnerModel), on the level's meter.
    const float seconds = world().time().deltaTime();
    const RunnerRule::Frame frame = RunnerRule::step(Speed, maxSpeed, level.currentValue, level.isFlashed, isPlaying,
                                                     level.speed1 * seconds, level.speed2 * seconds);
    level.showMeter(frame);
    // The effect follows the flash state from before this step, and only while held; after a
    // release it stays as it was.
    if (isPlaying) setFlashEffectActive(frame.flashedBefore);
}

void PlayerMovement::travel(LevelManager& level) {
    const float before = distanceTravelled;
    distanceTravelled += Speed * world().time().deltaTime();
    // The test needs the old distance short of the line and the new one on or past it. At speed 17
    // and 1/60 s a step is about 0.28, so 99.9 to 100.18 crosses a finish at 100.
    if (finishLine_ && before < finishDistance_ && distanceTravelled >= finishDistance_) crossedFinish_ = true;
    // This equals distance travelled over road length: 50 of 200 gives 1 - 150/200 = 0.25. A
    // length of 0 reports 0 instead of dividing by it.
    level.setLevelProgress(endPointDistance > 0.0f ? 1.0f - (endPointDistance - distanceTravelled) / endPointDistance
                                                   : 0.0f);
    placeAt(distanceTravelled);
}

void PlayerMovement::setFlashEffectActive(bool active) {
    if (engine::GameObject* flash = gameObject().childOrNull(2)) flash->setActive(active);
}

void PlayerMovement::OnPathChanged() {
    // The body stays where it is and its distance is read again from the nearest point of the new
    // path, so the next step carries on from there.
    if (pathCreator) distanceTravelled = pathCreator->path().closestDistanceTo(transform().position());
}

void PlayerMovement::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& touched = other.gameObject();
    if (touched.compareTag("Obstacle")) {
        touchObstacle(touched);
    } else if (touched.compareTag("Finish")) {
        touchFinish(touched);
    }
}

void PlayerMovement::touchFinish(engine::GameObject& finish) {
    if (GameManager* gm = GameManager::manager.get()) gm->timeScale = 1.0f;
    // The finish's child 1 marks the resting pose; without one the body glides to the finish
    // object itself.
    if (engine::GameObject* rest = finish.childOrNull(1)) {
        centerPoint = rest->transform().position();
        centerRotation = rest->transform().rotation();
    } else {
        centerPoint = finish.transform().position();
        centerRotation = finish.transform().rotation();
    }
    // From here update() only glides, and the pending crossing is dropped because the finish has
    // now been handled.
    isGameOver = true;
    crossedFinish_ = false;
    GameAudio::play(sounds::finish);
    if (LevelManager* level = LevelManager::manager.get()) level->showDiamondMenu();
}

}  // namespace quorbel
