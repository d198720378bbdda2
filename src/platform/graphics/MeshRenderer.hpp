#pragma once
// Draws a mesh on its object with one material per submesh. Plain data: the renderer reads
// it each frame and headless code can inspect it. Copies (templates instantiated) share the
// mesh and the materials with the original — meshes are immutable and shared materials are
// how a theme recolours every copy at once.

#include <memory>
#include <vector>

#include "platform/core/Component.hpp"

namespace engine {

struct Mesh;
class Material;

class MeshRenderer : public Cloneable<MeshRenderer, Component> {
public:
    MeshRenderer() = default;
    /// A renderer of `mesh` with `material` on every submesh.
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);
    MeshRenderer(const MeshRenderer& other) = default;

    /// The first material, or nullptr when there is none.
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    /// The first material as shared ownership, or nullptr.
    std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    /// Replaces every material by `material` (one per submesh of the mesh, at least one).
    void setMaterial(std::shared_ptr<Material> material);
    /// The material of submesh `index`: the last material when there are fewer materials than
    /// submeshes, nullptr when there are none.
    Material* materialFor(std::size_t index) const;

    /// The mesh drawn; nullptr draws nothing.
    std::shared_ptr<const Mesh> mesh;
    /// One material per submesh, in submesh order.
    std::vector<std::shared_ptr<Material>> materials;
    /// Whether the object throws a shadow.
    bool castShadows = true;
    /// Decoration with no part in what is played (scenery): a renderer drawing at low
    /// quality leaves it out.
    bool detail = false;
};

}  // namespace engine
