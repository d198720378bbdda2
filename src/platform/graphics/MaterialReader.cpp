/*
 * Resolves an entry's material to the library's shared instance or a recoloured copy.
 */
#include "platform/graphics/MaterialReader.hpp"

#include <string>

#include "platform/core/ReaderFields.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MaterialLibrary.hpp"

namespace engine {

std::shared_ptr<Material> readMaterial(ReaderFields& f, MaterialLibrary& library, const char* fallback) {
    std::string name = fallback;
    f.text("material", name);
    Color own{0.0f};
    const bool hasColor = f.has("color");
    f.color("color", own);
    // Checked before library.get(), which would otherwise create a material for a failed entry.
    if (f.failed()) return nullptr;
    std::shared_ptr<Material> shared = library.get(name);
    if (!hasColor) return shared;
    // Copying keeps the shared material's other properties, such as unlit and striped.
    auto copy = std::make_shared<Material>(*shared);
    copy->setColor(own);
    return copy;
}

}  // namespace engine
