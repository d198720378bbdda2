#pragma once

#include <glm/vec3.hpp>

namespace engine {

/// Options of a Rigidbody: `Rigidbody(RigidbodySettings{.mass = 0.2f, .continuousCollision = true})`.
struct RigidbodySettings {
    /// Mass in kg; must be positive for a dynamic body (a bad value is logged and taken as 1).
    float mass = 1.0f;
    /// Whether the world's gravity pulls this body.
    bool useGravity = true;
    /// A kinematic body follows its transform and pushes dynamic bodies, but nothing moves it.
    bool isKinematic = false;
    /// Per-axis multipliers of linear motion; 0 locks an axis.
    glm::vec3 linearFactor{1.0f};
    /// Per-axis multipliers of rotation; 0 locks an axis.
    glm::vec3 angularFactor{1.0f};
    /// Sweeps fast small bodies so they can't pass through thin surfaces between steps.
    bool continuousCollision = false;
    /// Keeps the body awake: bodies moved by game code every frame must never sleep.
    bool neverSleep = false;
    /// Fraction of linear velocity lost per second.
    float linearDamping = 0.0f;
    /// Fraction of angular velocity lost per second.
    float angularDamping = 0.05f;
    /// Keeps the physics body while the object is inactive, to come back into the world as it
    /// is (at the object's pose, at rest but for the velocities set meanwhile) instead of being
    /// built again: for bodies put away and brought back often, as a shatter's pieces are.
    bool keepBodyWhileInactive = false;
};

}  // namespace engine
