/*
 * Turns one mesh into a set of flying pieces and hands their motion to ExplosionFragments. The
 * "Explode" message or a direct call leads to explode(), which has MeshShatter cut the mesh, makes
 * a root with one child per piece, and draws each piece's velocity and spin. Those draws share
 * random_, so their number and order decide how later pieces fly.
 */
#include "platform/effects/MeshExplosion.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/ExplosionFragments.hpp"
#include "platform/effects/MeshShatter.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"

namespace engine {

// The seed is read only here, so changing settings.seed afterwards does not restart the random
// source.
MeshExplosion::MeshExplosion(MeshExplosionSettings settings_) : settings(settings_), random_(settings_.seed) {}

// explodedFrame_ keeps its default, so a copy made in the frame its source exploded can still
// explode.
MeshExplosion::MeshExplosion(const MeshExplosion& other)
    : Cloneable(other), settings(other.settings), random_(other.settings.seed) {}

void MeshExplosion::awake() {
    answer("Explode", [this] { explode(); });
}

glm::vec3 MeshExplosion::randomDirection() {
    const float z = random_.range(-1.0f, 1.0f);
    const float angle = random_.range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // Rounding could take 1 - z * z just below zero, and sqrt would then give NaN.
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

glm::vec3 MeshExplosion::launchVelocity(glm::vec3 outward) {
    const float length = glm::length(outward);
    // A piece at the very centre has no outward direction of its own: any will do.
    const glm::vec3 dir = length > 1e-5f ? outward / length : randomDirection();
    const float speed = settings.speed * random_.range(0.6f, 1.0f);
    glm::vec3 v = dir * speed + glm::vec3(0.0f, settings.upwardSpeed * random_.range(0.5f, 1.0f), 0.0f) +
                  randomDirection() * (0.2f * settings.speed);
    // The upward push and the jitter must not send a piece back through the centre (a piece
    // under the middle would otherwise hop up into the others).
    const float radial = glm::dot(v, dir);
    // Tops the outward part up to half the launch speed: with speed 4 and radial 0.5 it adds 1.5
    // along dir, giving 2. Sideways motion is untouched.
    if (radial < 0.5f * speed) v += dir * (0.5f * speed - radial);
    return v;
}

GameObject* MeshExplosion::explode() {
    World& w = world();
    const std::uint64_t frame = w.time().frameCount();
    if (explodedFrame_ == frame) return nullptr;
    const MeshRenderer* renderer = gameObject().getComponent<MeshRenderer>();
    if (renderer == nullptr || renderer->mesh == nullptr) return nullptr;
    const Mesh& mesh = *renderer->mesh;
    const glm::mat4 toWorld = transform().localToWorld();
    const auto pieces = MeshShatter::shatter(mesh, toWorld, {.maxFragments = settings.maxFragments,
                                                             .thickness = settings.thickness});
    if (pieces.empty()) return nullptr;
    // Marked only once there are pieces, so an attempt that found nothing to shatter does not
    // block another in the same frame.
    explodedFrame_ = frame;

    const MeshBounds bounds = mesh.bounds();
    const glm::vec3 centre = glm::vec3(toWorld * glm::vec4((bounds.min + bounds.max) * 0.5f, 1.0f));
    GameObject& root = w.createObject(gameObject().name() + " fragments");
    // The root gets a position but no rotation or scale, because the pieces' vertices already
    // carry the object's. A child's local position is therefore a plain world-space difference.
    root.transform().setPosition(centre);
    auto& flight = root.addComponent<ExplosionFragments>(settings);

    const Material base = renderer->material() != nullptr ? *renderer->material() : Material("Fragment");
    const float spin = glm::radians(settings.spin);
    for (const MeshFragment& piece : pieces) {
        GameObject& object = w.createObject("Fragment", &root);
        object.transform().setLocalPosition(piece.centre - centre);
        // One copy per piece, since each piece fades its own material's alpha.
        auto material = std::make_shared<Material>(base);
        // Pieces in flight throw no blob: one stuck under each would trail it through the air.
        object.addComponent<MeshRenderer>(piece.mesh, material).castShadows = false;
        FragmentMotion motion;
        motion.velocity = launchVelocity(piece.centre - centre);
        motion.spinAxis = randomDirection();
        motion.spinSpeed = spin * random_.range(0.5f, 1.0f);
        motion.startAlpha = base.color().w;
        motion.material = std::move(material);
        flight.add(object, std::move(motion));
    }
    return &root;
}

}  // namespace engine
