/*
 * Maps scene names to builders. An exact name beats any prefix, and adding the same key again
 * replaces its builder.
 */
#include "platform/core/SceneRegistry.hpp"

namespace engine {

void SceneRegistry::add(std::string name, Builder builder) { exact_[std::move(name)] = std::move(builder); }

void SceneRegistry::addPrefix(std::string prefix, Builder builder) {
    prefixes_[std::move(prefix)] = std::move(builder);
}

std::optional<SceneRegistry::Builder> SceneRegistry::find(std::string_view name) const {
    if (auto it = exact_.find(name); it != exact_.end()) return it->second;
    // Longest matching prefix wins, so "LevelSelect" could coexist with "Level".
    std::optional<Builder> best;
    std::size_t bestLength = 0;
    for (const auto& [prefix, builder] : prefixes_) {
        // Starting from length 0, `>=` lets an empty prefix match as a fallback; two different
        // matching prefixes cannot have equal length.
        if (name.starts_with(prefix) && prefix.size() >= bestLength) {
            best = builder;
            bestLength = prefix.size();
        }
    }
    return best;
}

}  // namespace engine
