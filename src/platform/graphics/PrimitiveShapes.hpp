#pragma once
// Builders behind Primitives: each makes a fresh mesh from already-clamped settings.

#include "platform/core/Mesh.hpp"
#include "platform/graphics/PrimitiveSettings.hpp"

namespace engine::primitive_shapes {

Mesh makeCube(const CubeSettings& settings);
Mesh makeSphere(const SphereSettings& settings);
Mesh makeCylinder(const CylinderSettings& settings);
Mesh makeCapsule(const CapsuleSettings& settings);
Mesh makeCone(const ConeSettings& settings);
Mesh makeTorus(const TorusSettings& settings);

}  // namespace engine::primitive_shapes
