#pragma once
// The player body's behaviour: holding the pointer raises the speed by 1 a frame up to the top
// speed (17, or 30 in the flashed state), letting go lowers it by 1 a frame (RunnerRule); the
// body travels the level's path by distance, keeping the height physics gives it. It drives the flash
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

    /// The road to follow; set by the level controller.
    engine::Ref<engine::BezierPathComponent> pathCreator;
    /// What distances beyond the road's ends mean; nothing changes it, so the road loops.
    engine::EndOfPathInstruction endOfPathInstruction = engine::EndOfPathInstruction::Loop;
    /// The body's distance along the road.
    float distanceTravelled = 0.0f;
    // The shatter: cubesInRow³ pieces of edge cubeSize, thrown by an explosion of this force,
    // radius and upward lift at the block's centre (cubesPivotDistance from its corner).
    float cubeSize = 0.5f;
    int cubesInRow = 4;
    float explosionForce = 500.0f;
    float explosionRadius = 1.0f;
    float explosionUpward = 0.5f;
    float cubesPivotDistance = 0.0f;
    /// The player component of the current level; empty once its scene is gone.
    static inline engine::Ref<PlayerMovement> movement;
    /// The body's trail (on its child 0); set by the level controller.
    engine::Ref<engine::TrailRenderer> rander;
    /// The road distance from the body's start to the road's end, measured on the first frame.
    float endPointDistance = 0.0f;
    /// The finish has been touched: the body glides to its resting pose.
    bool isGameOver = false;
    /// The holder the shatter pieces are put under; set by the level controller.
    engine::Ref<engine::GameObject> expoldObjects;
    /// A press started holding and a release ended it: the pointer counts as held.
    bool isPlaying = false;
    /// The speed in units a second, and its cap in this frame (RunnerRule).
    float Speed = 0.0f;
    float maxSpeed = 0.0f;
    /// (d, d, d) for d = cubesPivotDistance: the block's centre from its corner piece.
    glm::vec3 cubesPivot{0.0f};
    /// The resting pose the body glides to after the finish.
    glm::vec3 centerPoint{0.0f};
    glm::quat centerRotation{0.0f, 0.0f, 0.0f, 0.0f};
    /// Skin colours by skin number.
    std::vector<std::string> playerColor;
    /// The obstacle parts a flashed body breaks at a touch (the touched group's parts).
    std::vector<engine::Ref<engine::GameObject>> objects1;

    /// The trail starts emitting at the first press and stops when the body shatters.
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
    /// The turn about the vertical of the road's rotation `along`: how a body on it faces.
    static glm::quat headingOf(glm::quat along);

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void setUpFlashEffect();
    void measureRoad();
    void glide();
    /// One frame of the runner's rule: speed, cap and the level's flash meter.
    void step(LevelManager& level);
    void travel(LevelManager& level);
    void OnPathChanged();
    void touchFinish(engine::GameObject& finish);
    void findFinishLine();
    void setFlashEffectActive(bool active);
    void touchObstacle(engine::GameObject& part);
    /// Where the pieces' grid starts for a body at `p`, so the block rests on the deck around it.
    glm::vec3 blockOrigin(glm::vec3 p) const;
    void shatterGroup(engine::GameObject& part);
    /// The shatter's pieces, built once, inactive, when the level starts: a hit only places,
    /// colours and wakes them (armPiece), and a continue puts them away again.
    void buildPieces();
    engine::GameObject& createPiece();
    void armPiece(engine::GameObject& piece, glm::vec3 position, const std::shared_ptr<engine::Material>& material);
    std::shared_ptr<engine::Material> pieceMaterial();
    std::vector<engine::Ref<engine::GameObject>> pieces_;
    // The finish and its path distance. A frame that carries a small body across the line
    // and out of its trigger again sees no contact: the crossing counts instead, one frame
    // later (when the contact would have come), so no run goes on past its finish.
    engine::Ref<engine::GameObject> finishLine_;
    float finishDistance_ = 0.0f;
    bool crossedFinish_ = false;
    static void AddDescendantsWithTag(engine::GameObject& parent, std::string_view tag,
                                      std::vector<engine::Ref<engine::GameObject>>& list);
};

}  // namespace quorbel
