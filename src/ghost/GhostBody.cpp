/*
 * Builds a ghost from a skin's root renderer alone, sharing its mesh but giving it faded material
 * copies, so the skin's own materials stay unchanged. The map of copies lasts for one build.
 */
#include "ghost/GhostBody.hpp"

#include <map>
#include <memory>

#include "platform/core/World.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"

namespace quorbel {

namespace {

using Faded = std::map<const engine::Material*, std::shared_ptr<engine::Material>>;

std::shared_ptr<engine::Material> faded(const std::shared_ptr<engine::Material>& original, Faded& made) {
    if (!original) return original;
    // A reference into the map, so filling it below also records the copy for other slots using
    // the same material.
    auto& copy = made[original.get()];
    if (!copy) {
        copy = std::make_shared<engine::Material>(*original);
        copy->setName("Ghost" + original->name());
        engine::Color c = copy->color();
        // Scales the existing alpha: 0.8 becomes 0.28.
        c.w *= GhostBody::opacity;
        copy->setColor(c);
        copy->additive = false;
    }
    return copy;
}

void copyShape(const engine::GameObject& from, engine::GameObject& to, Faded& made) {
    const auto* renderer = from.getComponent<engine::MeshRenderer>();
    if (renderer == nullptr) return;
    auto& shape = to.addComponent<engine::MeshRenderer>();
    shape.mesh = renderer->mesh;
    // Null materials are pushed too, keeping every slot at its original index.
    for (const auto& m : renderer->materials) shape.materials.push_back(faded(m, made));
    shape.castShadows = false;
}

}  // namespace

engine::GameObject& GhostBody::build(engine::World& world, const engine::GameObject& skin) {
    engine::GameObject& ghost = world.createObject("Ghost");
    Faded made;
    copyShape(skin, ghost, made);
    ghost.transform().setLocalScale(skin.transform().localScale() * scale);
    return ghost;
}

}  // namespace quorbel
