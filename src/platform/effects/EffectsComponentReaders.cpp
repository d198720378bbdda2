/*
 * Turns the JSON fields of a template entry into a MeshExplosion component on the object, handing
 * back an empty string on success or the error text otherwise.
 */
#include "platform/effects/EffectsComponentReaders.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/Resources.hpp"
#include "platform/effects/MeshExplosion.hpp"
#include "platform/effects/MeshShatter.hpp"
#include "platform/graphics/ReaderFields.hpp"

namespace engine {

namespace {

std::string readMeshExplosion(GameObject& object, const nlohmann::json& fields) {
    ReaderFields f(fields);
    MeshExplosionSettings settings;
    f.integer("maxFragments", settings.maxFragments, 1, MeshShatter::fragmentLimit);
    // A lifetime of 0 would remove the pieces before anyone saw them.
    f.number("lifetime", settings.lifetime, 0.05f, 60.0f);
    f.number("speed", settings.speed, 0.0f, 100.0f);
    // Checked before the component is added, so an entry with a bad field adds nothing to the
    // object.
    if (std::string error = f.finish(); !error.empty()) return error;
    object.addComponent<MeshExplosion>(settings);
    return {};
}

}  // namespace

void registerEffectsComponents(Resources& resources) { resources.registerComponent("MeshExplosion", readMeshExplosion); }

}  // namespace engine
