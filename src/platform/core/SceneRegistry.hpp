#pragma once
// Scene builders by name. A builder makes a scene's objects in a fresh world state (every
// object not kept across loads is gone). "Level" + number style families register a prefix.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class World;

/// What a builder reports: ok, or one line saying what is wrong (e.g. which file and why).
struct SceneResult {
    bool ok = true;
    std::string error;
    static SceneResult failure(std::string message) { return {false, std::move(message)}; }
};

class SceneRegistry {
public:
    /// Builds the scene called `name` (the full name is passed for prefix builders).
    using Builder = std::function<SceneResult(World&, std::string_view name)>;

    /// Registers the builder of the scene `name`.
    void add(std::string name, Builder builder);
    /// Registers a builder for every name that starts with `prefix` (exact names win).
    void addPrefix(std::string prefix, Builder builder);
    /// The builder for `name`, or nullopt when no scene of that name exists.
    std::optional<Builder> find(std::string_view name) const;

private:
    std::map<std::string, Builder, std::less<>> exact_;
    std::map<std::string, Builder, std::less<>> prefixes_;
};

}  // namespace engine
