/*
 * Makes materials on demand: get() tries find() first, so asking again for a name returns the
 * instance made earlier, while find() alone adds no entry.
 */
#include "platform/graphics/MaterialLibrary.hpp"

#include "platform/graphics/Material.hpp"

namespace engine {

std::shared_ptr<Material> MaterialLibrary::get(std::string_view name) {
    if (auto found = find(name)) return found;
    auto made = std::make_shared<Material>(std::string(name), defaultColor);
    // Stores the very pointer that is returned; a separate instance here would miss changes made
    // through it.
    materials_.emplace(std::string(name), made);
    return made;
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

std::vector<std::string> MaterialLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(materials_.size());
    for (const auto& entry : materials_) out.push_back(entry.first);
    return out;
}

}  // namespace engine
