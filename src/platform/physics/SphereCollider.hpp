#pragma once

#include "platform/physics/Collider.hpp"

namespace engine {

/// A sphere collider. A non-uniform object scale uses its largest axis for the radius.
class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    /// A sphere of `radius` (a negative radius is logged when it joins the world and taken as 0).
    explicit SphereCollider(float radius = 0.5f, ColliderSettings settings = {});
    SphereCollider(const SphereCollider& other);

    /// Radius in the object's unscaled local space.
    float radius() const { return radius_; }
    /// Changes the radius; its physics body is rebuilt.
    void setRadius(float radius);

    ColliderShape shape() const override;

private:
    float radius_;
};

}  // namespace engine
