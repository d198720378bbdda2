#pragma once
// The player body's behaviour: holding the pointer raises the speed by 1 a frame up to the top
// speed (17, or 30 in the flashed state), letting go lowers it by 1 a frame; the body travels
// the level's path by distance, keeping the height physics gives it. It drives the flash
// meter, reports progress, and on touching the finish glides to a resting pose.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/path/VertexPath.hpp"

namespace engine {
class BezierPathComponent;
class Material;
class TrailRenderer;
}  // namespace engine

namespace quorbel {

class LevelManager;

class PlayerMovement : public engine::Behaviour {
public:
    PlayerMovement();

    engine::Ref<engine::BezierPathComponent> pathCreator;
    engine::EndOfPathInstruction endOfPathInstruction = engine::EndOfPathInstruction::Loop;
    float distanceTravelled = 0.0f;
    float cubeSize = 0.5f;
    int cubesInRow = 4;
    float explosionForce = 500.0f;
    float explosionRadius = 1.0f;
    float explosionUpward = 0.5f;
    float cubesPivotDistance = 0.0f;
    /// The player component of the current level; empty once its scene is gone.
    static inline engine::Ref<PlayerMovement> movement;
    engine::Ref<engine::TrailRenderer> rander;
    float endPointDistance = 0.0f;
    bool isGameOver = false;
    engine::Ref<engine::GameObject> expoldObjects;
    bool isPlaying = false;
    float Speed = 0.0f;
    float maxSpeed = 0.0f;
    glm::vec3 cubesPivot{0.0f};
    glm::vec3 centerPoint{0.0f};
    glm::quat centerRotation{0.0f, 0.0f, 0.0f, 0.0f};
    /// Skin colours by skin number.
    std::vector<std::string> playerColor;
    std::vector<engine::Ref<engine::GameObject>> objects1;

    static constexpr float topSpeed = 17.0f;
    static constexpr float flashedTopSpeed = 30.0f;

    void showTrail();
    void hideTrail();
    /// Shatters the body into cubesInRow³ pieces thrown apart by an explosion.
    void explode();
    /// Resumes after a rewarded continue: pieces cleared, body 4 units back, at rest.
    void continueGame();
    /// The nearest ancestor of `childObject` (not itself) tagged `tag`, or nullptr.
    static engine::GameObject* FindParentWithTag(engine::GameObject& childObject, std::string_view tag);

    /// Puts the body at path distance `d`: path x and z, its own height, the path's heading.
    void placeAt(float d);

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void setUpFlashEffect();
    void measureRoad();
    void glide();
    void speedUp(LevelManager& level);
    void slowDown(LevelManager& level);
    void travel(LevelManager& level);
    void OnPathChanged();
    void touchFinish(engine::GameObject& finish);
    void setFlashEffectActive(bool active);
    void touchObstacle(engine::GameObject& part);
    void shatterGroup(engine::GameObject& part);
    engine::GameObject& createPiece(int x, int y, int z, glm::vec3 pos, const std::shared_ptr<engine::Material>& material);
    std::shared_ptr<engine::Material> pieceMaterial();
    static void AddDescendantsWithTag(engine::GameObject& parent, std::string_view tag,
                                      std::vector<engine::Ref<engine::GameObject>>& list);
};

}  // namespace quorbel
