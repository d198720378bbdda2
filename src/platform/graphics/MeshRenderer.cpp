/*
 * Keeps the material list in step with the mesh's submeshes when materials are set, and tolerates
 * a shorter list when they are read.
 */
#include "platform/graphics/MeshRenderer.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/Mesh.hpp"
#include "platform/graphics/Material.hpp"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh_, std::shared_ptr<Material> material)
    : mesh(std::move(mesh_)) {
    setMaterial(std::move(material));
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    const std::size_t count = std::max<std::size_t>(1, mesh ? mesh->submeshes.size() : 1);
    materials.assign(count, std::move(material));
}

Material* MeshRenderer::materialFor(std::size_t index) const {
    // Needed before the clamp below: on an empty list, size() - 1 would wrap around.
    if (materials.empty()) return nullptr;
    return materials[std::min(index, materials.size() - 1)].get();
}

}  // namespace engine
