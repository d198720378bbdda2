#pragma once
// A collider gives its object a shape in the physics world while the collider is enabled and
// its object active; an inactive object has nothing in the world. Without a Rigidbody on the
// same object the collider is static: it follows its object when game code moves it (a
// teleport each frame it moved) but nothing pushes it. With an enabled Rigidbody, the first
// enabled solid box or sphere collider of the object becomes that body's shape; triggers,
// meshes and further colliders on the same object stay static followers of the object.
//
// A trigger collider never pushes anything; it reports touches with bodies (dynamic or
// kinematic) through onTriggerEnter on the behaviours of both objects. Triggers and static
// colliders never report touches with each other.
//
// The object's world scale is applied to the shape and to the centre offset.

#include <glm/vec3.hpp>

#include "platform/core/Component.hpp"
#include "platform/physics/ColliderSettings.hpp"
#include "platform/physics/ColliderShape.hpp"

namespace engine {

class Rigidbody;
class BulletScene;
struct PhysicsBody;

class Collider : public Component {
public:
    /// Whether this collider only reports touches.
    bool isTrigger() const { return settings_.isTrigger; }
    /// Makes the collider a trigger or a solid; its physics body is rebuilt.
    void setTrigger(bool trigger);
    /// Offset of the shape in the object's local space.
    glm::vec3 center() const { return settings_.center; }
    /// Moves the shape's offset; its physics body is rebuilt.
    void setCenter(glm::vec3 center);
    /// Everything this collider was configured with.
    const ColliderSettings& settings() const { return settings_; }

    /// The shape, in the object's unscaled local space.
    virtual ColliderShape shape() const = 0;
    /// The enabled Rigidbody moving this collider, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;
    /// World position of the shape's centre (object pose plus the scaled offset).
    glm::vec3 worldCenter() const;
    /// The point of the shape nearest to `point`, in world space; `point` itself when inside.
    /// Mesh colliders answer with their bounding box.
    glm::vec3 closestPoint(glm::vec3 point) const;
    /// True while the collider has a body in the physics world.
    bool inPhysicsWorld() const { return body_ != nullptr; }

    /// Engine internal: the physics world's record of this collider, or nullptr.
    PhysicsBody* physicsBody() const { return body_; }

protected:
    Collider() : Component(Kind::Collider) {}
    /// Sets the shared settings while constructing, and in clones (a clone never shares the
    /// original's physics body).
    void initSettings(const ColliderSettings& settings) { settings_ = settings; }
    /// Rebuilds this collider's physics body after its shape changed.
    void shapeChanged();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class BulletScene;

    ColliderSettings settings_;
    PhysicsBody* body_ = nullptr;
};

}  // namespace engine
